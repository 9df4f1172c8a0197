#include "core/profile/profileview.h"
#include "core/files/texttable.h"

#include <algorithm>
#include <numeric>

namespace survey {
namespace {

// Open bounds of the first approach grade and of the final grade, metres.
constexpr double kProfileLowerBound = -9999999999.0;
constexpr double kProfileUpperBound = 9999999999.0;

} // namespace

ProfileView::ProfileView(const TextTable &t)
{
    const int n = CountProfileRows(t);
    std::vector<Interval> intervals;
    try {
        m_rows.reserve(static_cast<size_t>(n));
        intervals.reserve(static_cast<size_t>(2 * n + 1));
        double b = kProfileLowerBound;
        for (int i = 1; i <= n; ++i) {
            m_rows.push_back(ReadProfileRow(t, i));
            const int at = i - 1;
            const auto [bc, ec] = CurveExtent(m_rows.back());
            intervals.push_back({b, bc, Kind::ApproachGrade, at});
            intervals.push_back({bc, ec, Kind::Curve, at});
            b = ec;
        }
        if (n == 0) {
            // The final grade of an empty table is row 0's: read, and failing,
            // only when a station falls on it.
            try {
                m_rows.push_back(ReadProfileRow(t, 0));
            } catch (...) {
                m_finalRowError = std::current_exception();
                m_rows.push_back({});
            }
        }
        intervals.push_back({b, kProfileUpperBound, Kind::FinalGrade, static_cast<int>(m_rows.size()) - 1});
    } catch (...) {
        m_error = std::current_exception();
        return;
    }
    build(intervals);
}

void ProfileView::build(const std::vector<Interval> &intervals)
{
    m_intervals = intervals;
    for (const Interval &iv : intervals) {
        m_points.push_back(iv.low);
        m_points.push_back(iv.high);
    }
    std::sort(m_points.begin(), m_points.end());
    m_points.erase(std::unique(m_points.begin(), m_points.end()), m_points.end());

    // Slot 2k is the point k, slot 2k+1 the open gap after it. The intervals
    // paint the slots they cover from the last to the first, each slot once:
    // the first to paint it is the last that holds it. `next` skips the slots
    // already painted, so the whole is near linear in the intervals.
    const size_t slots = 2 * m_points.size();
    std::vector<int> winner(slots, -1);
    std::vector<size_t> next(slots + 1);
    std::iota(next.begin(), next.end(), size_t{0});
    const auto unpainted = [&next](size_t s) {
        size_t root = s;
        while (next[root] != root)
            root = next[root];
        while (next[s] != root) { // shorten the path for the next look
            const size_t up = next[s];
            next[s] = root;
            s = up;
        }
        return root;
    };
    const auto indexOf = [this](double v) {
        return static_cast<size_t>(std::lower_bound(m_points.begin(), m_points.end(), v) - m_points.begin());
    };
    for (size_t k = intervals.size(); k-- > 0;) {
        const Interval &iv = intervals[k];
        if (!(iv.low <= iv.high))
            continue;
        const size_t last = 2 * indexOf(iv.high);
        for (size_t s = unpainted(2 * indexOf(iv.low)); s <= last; s = unpainted(s + 1)) {
            winner[s] = static_cast<int>(k);
            next[s] = s + 1;
        }
    }
    m_atPoint.resize(m_points.size());
    m_afterPoint.resize(m_points.size());
    for (size_t i = 0; i < m_points.size(); ++i) {
        m_atPoint[i] = winner[2 * i];
        m_afterPoint[i] = winner[2 * i + 1];
    }
}

std::optional<double> ProfileView::elevationIfHeld(double x) const
{
    if (m_error)
        std::rethrow_exception(m_error);
    const auto above = std::upper_bound(m_points.begin(), m_points.end(), x);
    if (above == m_points.begin())
        return std::nullopt;
    const size_t i = static_cast<size_t>(above - m_points.begin()) - 1;
    const int k = m_points[i] == x ? m_atPoint[i] : m_afterPoint[i];
    if (k < 0)
        return std::nullopt;
    const Interval &iv = m_intervals[static_cast<size_t>(k)];
    if (iv.kind == Kind::FinalGrade && m_finalRowError)
        std::rethrow_exception(m_finalRowError);
    const Tnewinput &r = m_rows[static_cast<size_t>(iv.row)];
    switch (iv.kind) {
    case Kind::ApproachGrade:
        return GradeElevation(x, r.gradeIn, r.elevation, r.station);
    case Kind::Curve:
        return CurveElevation(r, x);
    case Kind::FinalGrade:
        break;
    }
    return GradeElevation(x, r.gradeOut, r.elevation, r.station);
}

std::optional<double> ElevationByScan(const TextTable &t, double x)
{
    const int n = CountProfileRows(t);
    struct ScanInterval {
        double low;
        double high;
        int kind; // 0 approach grade, 1 curve, 2 final grade
        int row;
    };
    std::vector<ScanInterval> intervals;
    intervals.reserve(static_cast<size_t>(2 * n + 1));
    double b = kProfileLowerBound;
    for (int i = 1; i <= n; ++i) {
        const auto [bc, ec] = CurveExtent(ReadProfileRow(t, i));
        intervals.push_back({b, bc, 0, i});
        intervals.push_back({bc, ec, 1, i});
        b = ec;
    }
    intervals.push_back({b, kProfileUpperBound, 2, n});

    const ScanInterval *winner = nullptr;
    for (const ScanInterval &iv : intervals)
        if (iv.low <= x && x <= iv.high)
            winner = &iv;
    if (!winner)
        return std::nullopt;

    const Tnewinput r = ReadProfileRow(t, winner->row);
    if (winner->kind == 0)
        return GradeElevation(x, r.gradeIn, r.elevation, r.station);
    if (winner->kind == 1)
        return CurveElevation(r, x);
    return GradeElevation(x, r.gradeOut, r.elevation, r.station);
}

} // namespace survey
