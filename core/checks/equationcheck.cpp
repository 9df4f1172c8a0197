/*
 * Turns the rows of an equation table into findings in three stages, each relying on the one
 * before. All rows are read first, and a single failure ends the check, because the later stages
 * reckon each row from its predecessor. One pass then compares neighbouring rows and accumulates
 * the internal station of every break. If that pass finds the rows in order, the breaks and the
 * line's extent, when known, are used to lay out the chain segments and look for stretches held
 * more than twice.
 */
#include "core/checks/equationcheck.h"

#include "core/base/calcerror.h"
#include "core/base/kstation.h"
#include "core/files/texttable.h"
#include "core/line/elementtable.h"
#include "core/stations/equationtable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace survey {
namespace {

// Stretches of displayed stations shorter than this (metres) are a K-text's
// rounding, not a stretch passed again.
constexpr double kOverlapNoise = 0.0005;

ContinuityFinding Finding(FindingKind kind, int row, int column, double amount)
{
    ContinuityFinding f;
    f.kind = kind;
    f.row = row;
    f.column = column;
    f.amount = amount;
    return f;
}

// The line's first start and last end station, when every counted row reads.
std::optional<LineExtent> ExtentOf(const TextTable *elements)
{
    if (!elements)
        return std::nullopt;
    const int n = CountElements(*elements);
    if (n == 0)
        return std::nullopt;
    try {
        // Starting from +infinity and -infinity lets the first row set both ends; taking the
        // minimum and maximum means the rows need not be in station order.
        double start = std::numeric_limits<double>::infinity();
        double end = -start;
        for (int row = 1; row <= n; ++row) {
            const Tinput t = ReadElement(*elements, row);
            start = std::min(start, t.startStation);
            end = std::max(end, t.endStation);
        }
        return LineExtent{start, end};
    } catch (const CalcError &) {
        return std::nullopt; // the element check reports the row
    }
}

// The column of the first cell of a row that does not read on its own.
int BadColumn(const TextTable &table, int row)
{
    // Called after the row has already been refused. A station that parses but carries a pass
    // number counts as bad too; when both stations are good, the prefix column is left by
    // elimination.
    for (int column : {EquationColumn::Back, EquationColumn::Ahead}) {
        StationText s;
        if (!TryParseStationText(table.cell(row, column), s) || s.pass > 0)
            return column;
    }
    return EquationColumn::Prefix;
}

// Displayed stretches that more than two chain segments of one prefix hold.
// Segment s runs from the ahead station of equation s-1 (the line's start for
// s = 0) to the back station of equation s (the displayed end for the last).
// The stretch between two neighbouring segment ends is judged at its middle.
void FindRepeatedRanges(const std::vector<StationEquation> &rows, const std::vector<double> &breaks,
                        std::optional<LineExtent> line, ContinuityFindings &out)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const size_t segments = rows.size() + 1;
    std::vector<double> low(segments), high(segments);
    std::vector<QString> prefix(segments, QStringLiteral("K"));
    std::vector<double> ends;
    for (size_t s = 0; s < segments; ++s) {
        low[s] = s == 0 ? (line ? line->start : -inf) : rows[s - 1].ahead;
        if (s + 1 < segments)
            high[s] = rows[s].back;
        else if (line)
            high[s] = s == 0 ? line->end : rows[s - 1].ahead + (line->end - breaks[s - 1]);
        else
            high[s] = inf;
        // An equation without a prefix keeps that of the segment before it, so a prefix carries on
        // until another row changes it.
        if (s > 0)
            prefix[s] = rows[s - 1].prefix.isEmpty() ? prefix[s - 1] : rows[s - 1].prefix;
        // Without a line the outer ends are infinite; they are left out because no middle can be
        // taken from them.
        for (double v : {low[s], high[s]})
            if (std::isfinite(v))
                ends.push_back(v);
    }
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    for (size_t i = 0; i + 1 < ends.size(); ++i) {
        if (!(ends[i + 1] - ends[i] > kOverlapNoise))
            continue;
        const double middle = (ends[i] + ends[i + 1]) / 2;
        // Each segment holding the middle is tried as the latest pass, counting only itself and
        // those before it. In the example above, 450..500 has its middle at 475, which all three
        // segments hold, so the third gives a finding with amount 3.
        for (size_t last = 0; last < segments; ++last) {
            if (!(low[last] <= middle && middle <= high[last]))
                continue;
            std::vector<size_t> holding;
            for (size_t s = 0; s <= last; ++s)
                if (prefix[s] == prefix[last] && low[s] <= middle && middle <= high[s])
                    holding.push_back(s);
            // Going on with at least three holders also guarantees that last is 2 or more, so the
            // index last - 1 below is valid.
            if (holding.size() <= 2)
                continue;
            // One finding for a run of stretches held by the same segments.
            const int row = rows[last - 1].row;
            const int firstRow = holding.front() == 0 ? 0 : rows[holding.front() - 1].row;
            // Exact comparison of the doubles works here, since high was copied from this same
            // list of ends.
            if (!out.isEmpty() && out.back().kind == FindingKind::RepeatedRange && out.back().row == row &&
                out.back().otherRow == firstRow && out.back().high == ends[i]) {
                out.back().high = ends[i + 1];
                continue;
            }
            ContinuityFinding f = Finding(FindingKind::RepeatedRange, row, EquationColumn::Ahead,
                                          static_cast<double>(holding.size()));
            f.otherRow = firstRow;
            f.low = ends[i];
            f.high = ends[i + 1];
            out.append(f);
        }
    }
}

} // namespace

ContinuityFindings CheckEquationTable(const TextTable &equations, const TextTable *elements)
{
    ContinuityFindings out;
    const int n = CountRowsUntilBlank(equations, EquationColumn::Back);
    // A table over the limit gets this one finding, and none of its rows is read.
    if (n > MaxEquations) {
        ContinuityFinding f = Finding(FindingKind::EquationUnreadable, MaxEquations + 1, EquationColumn::Back, 0);
        f.text = QStringLiteral("断链表有%1行，超过%2行的上限").arg(n).arg(MaxEquations);
        out.append(f);
        return out;
    }
    std::vector<StationEquation> rows;
    for (int row = 1; row <= n; ++row) {
        try {
            rows.push_back(ReadEquationRow(equations, row));
        } catch (const CalcError &e) {
            ContinuityFinding f = Finding(FindingKind::EquationUnreadable, row, BadColumn(equations, row), 0);
            f.text = e.message();
            out.append(f);
        }
    }
    try {
        CheckEquationTableEnd(equations, n);
    } catch (const CalcError &e) {
        ContinuityFinding f = Finding(FindingKind::EquationUnreadable, n + 1, EquationColumn::Back, 0);
        f.text = e.message();
        out.append(f);
    }
    // From here on, rows holds every counted row without holes, so rows[j - 1] really is the
    // table's preceding equation.
    if (!out.isEmpty() || rows.empty())
        return out;

    const std::optional<LineExtent> line = ExtentOf(elements);
    std::vector<double> breaks;
    bool ordered = true;
    for (size_t j = 0; j < rows.size(); ++j) {
        const StationEquation &e = rows[j];
        if (e.back == e.ahead) {
            out.append(Finding(FindingKind::EquationNoChain, e.row, EquationColumn::Ahead, e.ahead));
            ordered = false;
        }
        // Equality is refused as well, since the segment between the two breaks would have no
        // length; the amount is then 0. A back station of 1350 after an ahead station of 1400
        // gives 50.
        if (j > 0 && !(e.back > rows[j - 1].ahead)) {
            ContinuityFinding f = Finding(FindingKind::EquationOutOfOrder, e.row, EquationColumn::Back,
                                          rows[j - 1].ahead - e.back);
            f.otherRow = rows[j - 1].row;
            out.append(f);
            ordered = false;
        }
        // Internal stations ignore the jumps: the distance from the last break is this back
        // station minus the previous ahead station. After 500 = 400, a back station of 600 lies at
        // 500 + 200 = 700.
        const double at = j == 0 ? e.back : breaks.back() + (e.back - rows[j - 1].ahead);
        breaks.push_back(at);
        // A break exactly on either end counts as off the line. This leaves ordered set, so the
        // search below still runs; a last segment whose high falls below its low simply holds no
        // middle.
        if (line && (!(at > line->start) || !(at < line->end))) {
            ContinuityFinding f = Finding(FindingKind::EquationOffLine, e.row, EquationColumn::Back, e.back);
            f.station = at;
            f.low = line->start;
            f.high = line->end;
            out.append(f);
        }
    }
    if (ordered)
        FindRepeatedRanges(rows, breaks, line, out);
    return out;
}

} // namespace survey
