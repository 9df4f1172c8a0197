/*
 * Describes the rows of a station run as a short list of pieces and computes a row when asked,
 * instead of storing each station. The constructor walks the segments in line order, adding a
 * one-row piece for a break and a piece for the regular stations that follow. at() finds the piece
 * that holds a row and works out its station. The factor k counts intervals from the displayed
 * start and is not restarted at a break.
 */
#include "core/stations/stationbatch.h"
#include "core/base/calcerror.h"
#include "core/base/stationcount.h"

#include <algorithm>
#include <iterator>

namespace survey {

StationBatch::StationBatch(const StationEquations &equations, double from, double to, double interval)
    : m_equations(equations), m_interval(interval)
{
    // The negated tests here and below also refuse NaN.
    if (!(interval > 0))
        throw CalcError(QStringLiteral("间距须大于0"));
    if (!(from <= to))
        throw CalcError(QStringLiteral("终点里程在起点里程之前"));
    const DisplayedStation start = equations.toDisplayed(from);
    const DisplayedStation end = equations.toDisplayed(to);
    m_first = start.value;

    // A segment too short to hold a regular station adds nothing. Each piece starts at the current
    // row count, so the pieces are sorted and without gaps, as the search in at() requires.
    auto addRun = [this](int segment, long long firstK, long long lastK) {
        if (lastK < firstK)
            return;
        m_pieces.push_back({m_count, segment, -1, firstK, lastK - firstK + 1});
        m_count += lastK - firstK + 1;
    };
    for (int s = start.segment; s <= end.segment; ++s) {
        // A break inside the run, or the run's start itself on a break, is a
        // row of its own; the visited stations at its two ends give way to it.
        const bool opensOnBreak = s > 0 && (s > start.segment || from == equations.breakAt(s - 1));
        if (opensOnBreak) {
            m_pieces.push_back({m_count, s, s - 1, 0, 1});
            ++m_count;
        }
        const bool closesOnBreak = s < end.segment;
        const double low = s == start.segment ? start.value : equations.equations()[static_cast<size_t>(s - 1)].ahead;
        const double high = closesOnBreak ? equations.equations()[static_cast<size_t>(s)].back : end.value;
        // The last k with first + k * interval <= high by the count's own
        // rule, and the first k at or above low (the same rule mirrored).
        long long lastK = StationCount(m_first, high, interval) - 1;
        // k may be negative when the displayed station jumps back. With first 1000, interval 20
        // and low 950, three stations fit from 950 to 1000, so firstK is 1 - 3 = -2, which is
        // station 960.
        long long firstK = s == start.segment ? 0 : 1 - StationCount(low, m_first, interval);
        // The break's own row already shows this point; without the step it would appear twice.
        // With low 960 in the example, k moves on from -2 to -1.
        if (opensOnBreak && StationAt(m_first, interval, firstK) <= low)
            ++firstK;
        if (closesOnBreak && StationAt(m_first, interval, lastK) >= high)
            --lastK;
        addRun(s, firstK, lastK);
    }
}

BatchStation StationBatch::at(long long k) const
{
    // Finds the first piece starting after row k and steps back one. With pieces starting at 0, 6
    // and 7, row 6 gives the second. A negative k would step before the first piece, so k must be
    // a valid row.
    const auto piece = std::prev(std::upper_bound(m_pieces.begin(), m_pieces.end(), k,
                                                  [](long long row, const Piece &p) { return row < p.firstRow; }));
    if (piece->equation >= 0) {
        const int j = piece->equation;
        // A break is shown by its ahead station on the segment after it; the equation's index goes
        // along so that the text and remark can describe the break.
        return {m_equations.breakAt(j), {m_equations.equations()[static_cast<size_t>(j)].ahead, j + 1}, j};
    }
    const DisplayedStation displayed{StationAt(m_first, m_interval, piece->firstK + (k - piece->firstRow)),
                                     piece->segment};
    return {m_equations.toInternal(displayed), displayed, -1};
}

QString BatchStationText(const StationEquations &equations, const BatchStation &s, StationNotation notation)
{
    return s.isBreak() ? equations.formatBreak(s.equation, notation) : equations.format(s.displayed, notation);
}

QString BatchStationRemark(const StationEquations &equations, const BatchStation &s)
{
    return s.isBreak() ? EquationNote(equations.equations()[static_cast<std::size_t>(s.equation)]) : QString();
}

} // namespace survey
