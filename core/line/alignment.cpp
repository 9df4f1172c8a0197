/*
 * Answers which table row holds a station, and the point there, from a cached parse of the table.
 * Public queries defined here first call refresh(), which rebuilds the cache when the table's
 * revision has moved; lookups are then binary searches over sorted end points. The cached members
 * are mutable and filled by const methods without a lock, so concurrent first calls would race.
 */
#include "core/line/alignment.h"
#include "core/base/calcerror.h"
#include "core/files/texttable.h"
#include "core/line/trialscan.h"

#include <algorithm>
#include <queue>

namespace survey {

void Alignment::refresh() const
{
    if (m_valid && m_revision == m_table->revision())
        return;
    const int n = CountElements(*m_table);
    m_rows.assign(static_cast<size_t>(n), RowEntry{});
    m_firstBadRow = 0;
    for (int row = 1; row <= n; ++row) {
        RowEntry &entry = m_rows[static_cast<size_t>(row - 1)];
        try {
            entry.element = ReadElement(*m_table, row);
        } catch (const CalcError &) {
            // The failure is kept, not thrown, so element() can still serve the rows that do read.
            entry.error = std::current_exception();
            if (m_firstBadRow == 0)
                m_firstBadRow = row;
        }
    }

    // Sweep the closed intervals [start, end] in order of their start, keeping
    // the rows that have begun in a heap by row number; a row whose end lies
    // before the point asked about is dropped when it reaches the top.
    struct Interval {
        double start;
        double end;
        int row;
    };
    std::vector<Interval> intervals;
    m_points.clear();
    for (int row = 1; row <= n && m_firstBadRow == 0; ++row) {
        const Tinput &e = *m_rows[static_cast<size_t>(row - 1)].element;
        // Reversed rows hold no station, and NaN ends fail the comparison too, which keeps both
        // sorts well ordered.
        if (e.startStation <= e.endStation) {
            intervals.push_back({e.startStation, e.endStation, row});
            m_points.push_back(e.startStation);
            m_points.push_back(e.endStation);
        }
    }
    std::sort(m_points.begin(), m_points.end());
    m_points.erase(std::unique(m_points.begin(), m_points.end()), m_points.end());
    std::sort(intervals.begin(), intervals.end(),
              [](const Interval &a, const Interval &b) { return a.start < b.start; });

    auto byRow = [](const Interval &a, const Interval &b) { return a.row < b.row; };
    // Rows [0, 100] and [50, 80] give points 0, 50, 80, 100, with winners 1, 2, 2, 1 at the points
    // and 1, 2, 1 between them.
    std::priority_queue<Interval, std::vector<Interval>, decltype(byRow)> active(byRow);
    const size_t m = m_points.size();
    m_atPoint.assign(m, 0);
    m_afterPoint.assign(m, 0);
    size_t next = 0;
    for (size_t j = 0; j < m; ++j) {
        const double p = m_points[j];
        while (next < intervals.size() && intervals[next].start <= p)
            active.push(intervals[next++]);
        // Strictly less, because a row still holds its own end station. Expired rows below the top
        // are harmless: the top outranks them.
        while (!active.empty() && active.top().end < p)
            active.pop();
        m_atPoint[j] = active.empty() ? 0 : active.top().row;
        if (j + 1 < m) {
            const double q = m_points[j + 1];
            // No end point lies between p and q, so a row reaching q covers the whole gap.
            while (!active.empty() && active.top().end < q)
                active.pop();
            m_afterPoint[j] = active.empty() ? 0 : active.top().row;
        }
    }
    m_stretches.clear();
    for (size_t j = 0; j < m; ++j) {
        m_stretches.push_back({m_points[j], m_points[j], m_atPoint[j]});
        if (j + 1 < m)
            m_stretches.push_back({m_points[j], m_points[j + 1], m_afterPoint[j]});
    }
    m_shapes.clear();
    if (m_firstBadRow == 0)
        for (const RowEntry &entry : m_rows)
            m_shapes.push_back(ShapeOf(*entry.element));
    // The revision is not recorded yet, so a refreshing method called on this object from here
    // would recurse; readElement() and shape() do not refresh.
    m_runs = m_firstBadRow == 0 ? StretchRunsOf(*this, m_stretches) : std::vector<StretchRun>{};
    m_revision = m_table->revision();
    m_valid = true;
}

void Alignment::throwRowError(const RowEntry &entry) const
{
    std::rethrow_exception(entry.error);
}

int Alignment::count() const
{
    refresh();
    return static_cast<int>(m_rows.size());
}

Tinput Alignment::element(int row) const
{
    refresh();
    if (row < 1 || row > static_cast<int>(m_rows.size()))
        return ReadElement(*m_table, row);
    const RowEntry &entry = m_rows[static_cast<size_t>(row - 1)];
    if (!entry.element)
        throwRowError(entry);
    return *entry.element;
}

int Alignment::find(double station) const
{
    refresh();
    if (m_firstBadRow != 0)
        throwRowError(m_rows[static_cast<size_t>(m_firstBadRow - 1)]);
    // The negated comparison also turns away NaN.
    if (m_points.empty() || !(station >= m_points.front()) || station > m_points.back())
        return 0;
    const auto it = std::lower_bound(m_points.begin(), m_points.end(), station);
    const size_t j = static_cast<size_t>(it - m_points.begin());
    if (*it == station)
        return m_atPoint[j];
    // Here station lies strictly between two points, so j is at least 1.
    return m_afterPoint[j - 1];
}

const std::vector<Alignment::Stretch> &Alignment::stretches() const
{
    // The returned reference shows new contents after a later rebuild.
    refresh();
    return m_stretches;
}

const std::vector<Alignment::StretchRun> &Alignment::stretchRuns() const
{
    refresh();
    return m_runs;
}

std::optional<StakePoint> Alignment::pointAt(double station) const
{
    const int row = find(station);
    if (row == 0)
        return std::nullopt;
    return ElementPoint(*m_rows[static_cast<size_t>(row - 1)].element, station);
}

} // namespace survey
