#pragma once
// The equation table (断链表): one station equation per row.
//
// Columns: 0 back station (断链前里程), 1 ahead station (断链后里程), both
// displayed stations in metres or K-texts; 2 prefix (冠号) of the stations
// after the equation, optional ("AK", "DK"; a K-text ahead station with a
// letter before its K gives it too); 3 remark (备注). Row 0 is the header;
// rows count from row 1 up to the first blank back station. Its file is a
// parameter file like the element and profile tables (core/files/gridfile.h),
// empty by default. Kind (短链 / 长链) and amount follow from the two
// stations (StationEquation::kind, amount).
#include "core/stations/stationequations.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace survey {

class TextTable;

namespace EquationColumn {
enum : int { Back, Ahead, Prefix, Remark, Count };
}

// The most equations a table may hold. A long road has a few dozen; every
// station read or written looks at each segment, so a table of thousands is
// a file read by mistake, not a line.
constexpr int MaxEquations = 1000;

QStringList EquationTableHeader();
// The header and no equation: the table every window starts with.
std::unique_ptr<TextTable> MakeEquationTable();

// One counted row (1 = first) as an equation, its cells read as
// ReadEquationRows reads them; throws the same CalcError.
StationEquation ReadEquationRow(const TextTable &table, int row);
// The table ends at its first blank back station, after `counted` rows.
// Throws CalcError naming that blank cell when a station is typed in its row
// or in a row below it.
void CheckEquationTableEnd(const TextTable &table, int counted);
// The counted rows as equations. Throws CalcError naming the row and the
// column of a cell that does not read ("断链表第2行“断链后里程”：…"), and
// a prefix that is no kilometre mark, a station in or below the row that ends
// the table (its back station blank); and a table of more than MaxEquations
// rows before reading any.
std::vector<StationEquation> ReadEquationRows(const TextTable &table);
// ReadEquationRows, checked as StationEquations checks them (order, the
// line's ends when given).
StationEquations ReadStationEquations(const TextTable &table, std::optional<LineExtent> line = {});

} // namespace survey
