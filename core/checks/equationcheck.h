#pragma once
// The equation table (断链表) against its line: the faults for which every
// command would refuse it, and one it would take but that makes stations
// mean more places than the table says.
//
//   equation table + element table -> findings (row, column, kind, amount)
//     -> the check command's lines
//
// Each counted row that does not read, and a station typed below the blank
// back station that ends the table (EquationUnreadable); then, when all
// read, along the rows: back and ahead equal (EquationNoChain), a back
// station not beyond the ahead station before it (EquationOutOfOrder), and,
// when the element table gives the line's ends, a break at or beyond them
// (EquationOffLine: the break's internal station is reckoned from the
// equations before it). Last, when the rows are in order: a stretch of
// displayed stations that more than two chain segments of one prefix hold
// (RepeatedRange). A long chain makes a stretch read twice, as "K1+060" and
// "K1+060(2)" or under two prefixes; a third pass comes from a long chain
// running back past the one before it, almost always a mistyped station, and
// such stations read only with a "(3)" nobody on site writes.
#include "core/checks/continuity.h"

namespace survey {

class TextTable;

// elements may be null, or hold no readable row: then the line's ends are
// not checked.
ContinuityFindings CheckEquationTable(const TextTable &equations, const TextTable *elements);

} // namespace survey
