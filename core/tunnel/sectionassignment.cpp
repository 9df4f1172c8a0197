/*
 * Reads the assignment table into station ranges and answers which range holds a station.
 * ReadSectionAssignment counts the rows and passes each to ReadSectionRange, whose cell readers
 * turn a bad cell into a CalcError naming its row and heading. SectionAssignment keeps the ranges
 * in table order, because that order decides overlaps: the later row wins. UncoveredStretches and
 * HeldLengths study the same ranges as a whole, the first for holes, the second for the length
 * left to each row.
 */
#include "core/tunnel/sectionassignment.h"
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/files/texttable.h"
#include "core/stations/stationequations.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace survey {
namespace {

QString CellPlace(int row, int column)
{
    // The heading is looked up by column number, so the order of SectionAssignmentHeader must stay
    // that of AssignmentColumn or messages name the wrong cell.
    return QStringLiteral("断面分配表第%1行“%2”").arg(row).arg(SectionAssignmentHeader().value(column));
}

double ReadStationCell(const TextTable &table, int row, int column, const StationEquations &equations)
{
    const QString text = table.cell(row, column);
    if (IsBlankCell(text))
        throw CalcError(CellPlace(row, column) + QStringLiteral("为空"));
    try {
        // Two steps: the text becomes a displayed station, then an internal one. A failure in
        // either is rethrown below with the cell's place in front of its message.
        return equations.toInternal(equations.read(text));
    } catch (const CalcError &e) {
        throw CalcError(CellPlace(row, column) + QStringLiteral("：") + e.message());
    }
}

double ReadThicknessCell(const TextTable &table, int row, int column)
{
    const QString text = table.cell(row, column);
    if (IsBlankCell(text))
        throw CalcError(CellPlace(row, column) + QStringLiteral("为空"));
    double value = 0;
    // Finiteness has to be tested here: a NaN would pass both range checks below, since its
    // comparisons are false.
    if (!TryParseNumber(text, value) || !std::isfinite(value))
        throw CalcError(CellPlace(row, column) + QStringLiteral("：'%1' 不是数").arg(text));
    if (value < 0)
        throw CalcError(CellPlace(row, column) + QStringLiteral("：厚度不能为负"));
    // The limit itself is accepted: 2 reads as 2 m, while 45 is refused with a hint that the unit
    // is metres.
    if (value > MaxLiningThickness)
        throw CalcError(CellPlace(row, column) +
                        QStringLiteral("：%1 m 超过%2 m，厚度以米为单位填写").arg(text.trimmed()).arg(MaxLiningThickness));
    return value;
}

// An optional shift: blank is 0.
double ReadShiftCell(const TextTable &table, int row, int column)
{
    const QString text = table.cell(row, column);
    if (IsBlankCell(text) || text.trimmed().isEmpty())
        return 0;
    double value = 0;
    if (!TryParseNumber(text, value) || !std::isfinite(value))
        throw CalcError(CellPlace(row, column) + QStringLiteral("：'%1' 不是数").arg(text));
    // Tested on the magnitude, because a shift may go either way: -50 is accepted, -50.1 refused.
    if (std::fabs(value) > MaxSectionShift)
        throw CalcError(CellPlace(row, column) +
                        QStringLiteral("：%1 m 超过%2 m，以米为单位填写").arg(text.trimmed()).arg(MaxSectionShift));
    return value;
}

// "是" or "否", blank for no.
bool ReadYesCell(const TextTable &table, int row, int column)
{
    // Trimmed before comparing, so spaces around the answer do not matter; other words are refused
    // rather than taken for no.
    const QString text = table.cell(row, column).trimmed();
    if (IsBlankCell(text) || text.isEmpty() || text == QStringLiteral("否"))
        return false;
    if (text == QStringLiteral("是"))
        return true;
    throw CalcError(CellPlace(row, column) + QStringLiteral("：'%1' 应填“是”或“否”").arg(text));
}

// An end read through a station equation is the sum of two stations and
// lands a few units of the last place off its millimetre (200 + (256.001 -
// 250) is 206.000999…); the stations looked up are whole millimetres.
constexpr double kEndSlack = 1e-9; // metres

} // namespace

QStringList SectionAssignmentHeader()
{
    // One text per AssignmentColumn value, in the same order; a new column needs its place in
    // both.
    return {QStringLiteral("起点里程"),    QStringLiteral("终点里程"),    QStringLiteral("断面轮廓"),
            QStringLiteral("衬砌类型"),    QStringLiteral("二衬厚度(m)"), QStringLiteral("初支厚度(m)"),
            QStringLiteral("预留变形量(m)"), QStringLiteral("轴线偏距(m)"), QStringLiteral("原点高差(m)"),
            QStringLiteral("超高旋转"),    QStringLiteral("旋转中心Xn(m)"), QStringLiteral("旋转中心Yn(m)")};
}

std::unique_ptr<TextTable> MakeSectionAssignmentTable()
{
    auto table = std::make_unique<TextTable>(AssignmentColumn::Count, 1);
    table->setRowTexts(0, SectionAssignmentHeader());
    return table;
}

void CheckAssignmentRowCount(int rows)
{
    if (rows > MaxAssignmentRows)
        throw CalcError(QStringLiteral("断面分配表有%1行，超过%2行的上限").arg(rows).arg(MaxAssignmentRows));
}

std::vector<SectionRange> ReadSectionAssignment(const TextTable &table, const StationEquations &equations)
{
    // Counting stops at the first blank start station, so rows below a blank one are not read. The
    // count is checked before memory is reserved or a cell is parsed.
    const int n = CountRowsUntilBlank(table, AssignmentColumn::From);
    CheckAssignmentRowCount(n);
    std::vector<SectionRange> ranges;
    ranges.reserve(static_cast<size_t>(n));
    for (int row = 1; row <= n; ++row)
        ranges.push_back(ReadSectionRange(table, row, equations));
    return ranges;
}

SectionRange ReadSectionRange(const TextTable &table, int row, const StationEquations &equations, int *failingColumn)
{
    // Tracks the cell being read for the handler below. It must move on before each read that can
    // throw, or the caller is pointed at the previous column. The support class is free text and
    // cannot fail, so it skips this step.
    int column = AssignmentColumn::From;
    try {
        SectionRange r;
        r.row = row;
        r.from = ReadStationCell(table, row, column, equations);
        column = AssignmentColumn::To;
        r.to = ReadStationCell(table, row, column, equations);
        // Equal ends pass: a range of no length is valid and can hold its single station. The
        // error is charged to the end station's column.
        if (r.to < r.from)
            throw CalcError(CellPlace(row, column) + QStringLiteral("：终点里程在起点里程之前"));
        r.fromText = table.cell(row, AssignmentColumn::From).trimmed();
        r.toText = table.cell(row, AssignmentColumn::To).trimmed();
        column = AssignmentColumn::Outline;
        r.outline = table.cell(row, column).trimmed();
        if (r.outline.isEmpty())
            throw CalcError(CellPlace(row, column) + QStringLiteral("为空"));
        r.supportClass = table.cell(row, AssignmentColumn::SupportClass).trimmed();
        column = AssignmentColumn::Lining;
        r.layers.lining = ReadThicknessCell(table, row, column);
        column = AssignmentColumn::Support;
        r.layers.support = ReadThicknessCell(table, row, column);
        column = AssignmentColumn::Reserve;
        r.layers.reserve = ReadThicknessCell(table, row, column);
        column = AssignmentColumn::AxisOffset;
        r.axisOffset = ReadShiftCell(table, row, column);
        column = AssignmentColumn::OriginHeight;
        r.originHeight = ReadShiftCell(table, row, column);
        column = AssignmentColumn::RotateWithRoad;
        r.rotateWithRoad = ReadYesCell(table, row, column);
        column = AssignmentColumn::PivotXn;
        r.pivotXn = ReadShiftCell(table, row, column);
        column = AssignmentColumn::PivotYn;
        r.pivotYn = ReadShiftCell(table, row, column);
        return r;
    } catch (const CalcError &) {
        // Written only on failure; after a successful read the caller's variable is as it was.
        if (failingColumn)
            *failingColumn = column;
        throw;
    }
}

// Returns a position in ranges(), not a table row number. With rows 100 to 200 and 200 to 300,
// station 200 gives 1, the second row.
int SectionAssignment::find(double station) const
{
    // A handful to a few hundred rows: a scan from the end finds the last
    // matching row first, at a cost far below the point's inverse search.
    for (size_t i = m_ranges.size(); i-- > 0;) {
        // Both ends are inclusive and widened by kEndSlack, so a station of 206.001 still matches
        // an end stored as 206.000999….
        const SectionRange &r = m_ranges[i];
        if (r.from - kEndSlack <= station && station <= r.to + kEndSlack)
            return static_cast<int>(i);
    }
    return -1;
}

bool SectionAssignment::turnsWithRoad() const
{
    // Looks at the flags alone, so a range wholly covered by later rows counts too.
    return std::any_of(m_ranges.begin(), m_ranges.end(), [](const SectionRange &r) { return r.rotateWithRoad; });
}

std::vector<AssignmentGap> UncoveredStretches(const SectionAssignment &assignment)
{
    // Works on a sorted copy: rows may stand in any station order, and the assignment's own order
    // must survive because find() depends on it.
    std::vector<SectionRange> sorted = assignment.ranges();
    std::sort(sorted.begin(), sorted.end(), [](const SectionRange &a, const SectionRange &b) { return a.from < b.from; });
    std::vector<AssignmentGap> gaps;
    if (sorted.empty())
        return gaps;
    // The furthest station covered so far. Starting at the first range's end keeps that range from
    // opening a gap.
    double reached = sorted.front().to;
    for (const SectionRange &r : sorted) {
        if (r.from > reached)
            gaps.push_back({reached, r.from});
        // The maximum matters for nested ranges. With 0 to 100, 50 to 80 and 120 to 200, it stays
        // at 100 after the second and yields the gap 100 to 120; taking 80 would report a covered
        // stretch.
        reached = std::max(reached, r.to);
    }
    return gaps;
}

std::vector<double> HeldLengths(const SectionAssignment &assignment)
{
    // A sweep over the ends: between two neighbouring ends the same ranges
    // are open, and the last of them holds the stretch.
    const std::vector<SectionRange> &ranges = assignment.ranges();
    // The sign tells opening from closing, and the added 1 gives index 0 a sign as well.
    std::vector<std::pair<double, int>> ends; // (station, range + 1 opening at it, -(range + 1) closing)
    ends.reserve(2 * ranges.size());
    for (int i = 0; i < static_cast<int>(ranges.size()); ++i) {
        ends.emplace_back(ranges[static_cast<size_t>(i)].from, i + 1);
        ends.emplace_back(ranges[static_cast<size_t>(i)].to, -(i + 1));
    }
    // At a shared station the openings come first, so that a range of no
    // length opens and closes there.
    std::sort(ends.begin(), ends.end(), [](const auto &a, const auto &b) {
        // Descending second values put positive openings before negative closings. Were a range of
        // no length closed first, the erase would find nothing and the range would stay open to
        // the end of the sweep.
        return a.first < b.first || (a.first == b.first && a.second > b.second);
    });
    std::vector<double> held(ranges.size(), 0.0);
    std::set<int> open;
    for (size_t k = 0; k < ends.size(); ++k) {
        if (ends[k].second > 0)
            open.insert(ends[k].second - 1);
        else
            open.erase(-ends[k].second - 1);
        // The set is ordered, so its last element is the latest open row, matching find(). With
        // rows 0 to 100 and 40 to 60, the first gets 40 + 40 = 80 and the second 20. Nothing is
        // added while no range is open, nor after the last end, which has no successor.
        if (k + 1 < ends.size() && !open.empty())
            held[static_cast<size_t>(*open.rbegin())] += ends[k + 1].first - ends[k].first;
    }
    return held;
}

} // namespace survey
