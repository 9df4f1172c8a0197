/*
 * Turns rows of the element table into Tinput records and finds the row whose station range holds
 * a given station. Row 0 is passed over, and rows count only down to the first blank start
 * station, so a gap there hides everything below it.
 */
#include "core/elementtable.h"
#include "core/numberformat.h"
#include "core/texttable.h"

namespace survey {

Tinput ReadElement(const TextTable &t, int row)
{
    Tinput e;
    e.name = t.cell(row, ElementColumn::Name);
    e.startStation = ParseNumber(t.cell(row, ElementColumn::StartStation));
    e.endStation = ParseNumber(t.cell(row, ElementColumn::EndStation));
    e.startX = ParseNumber(t.cell(row, ElementColumn::StartX));
    e.startY = ParseNumber(t.cell(row, ElementColumn::StartY));
    e.startAzimuth = ParseNumber(t.cell(row, ElementColumn::StartAzimuth));
    e.turn = t.cell(row, ElementColumn::Turn);
    e.startRadius = ParseNumber(t.cell(row, ElementColumn::StartRadius));
    e.endRadius = ParseNumber(t.cell(row, ElementColumn::EndRadius));
    return e;
}

// Counting starts at row 1, so the result is also the index of the last usable row.
int CountRowsUntilBlank(const TextTable &t, int keyColumn)
{
    int count = 0;
    for (int row = 1; row < t.rows(); ++row) {
        if (IsBlankCell(t.cell(row, keyColumn)))
            break;
        ++count;
    }
    return count;
}

int CountElements(const TextTable &t) { return CountRowsUntilBlank(t, ElementColumn::StartStation); }

// Both ends are inclusive and the last match wins: with rows 0–100 and 100–250, station 100 gives
// row 2. Returns 0 when no row matches.
int FindElement(const TextTable &t, double station)
{
    const int n = CountElements(t);
    int result = 0;
    for (int i = 1; i <= n; ++i) {
        const Tinput e = ReadElement(t, i);
        if (e.startStation <= station && station <= e.endStation)
            result = i;
    }
    return result;
}

} // namespace survey
