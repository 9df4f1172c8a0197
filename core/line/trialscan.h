#pragma once
// The passes of the inverse search without evaluating every trial station.
//
// A pass visits the trial stations lo + step k (k = 0 .. count, clamped to hi)
// and keeps the strictly nearest, the first met on ties. Its answer is the
// first trial of least distance, so a trial that provably lies farther than a
// distance already found cannot change it and is skipped. The proof is a
// rigorous lower bound of the distance a trial would compute:
//
//   - the exact centre line moves at most |l - la| from the point at la, and
//     departs from the tangent there by at most kappa_max (l - la)^2 / 2;
//   - a computed point differs from the exact one by the midpoint rule's error
//     |l|^3 max|f''| / (24 n^2) for the n = k^2 parts of the accepted attempt
//     k, plus the rounding of the sums; the attempts an evaluated station
//     rejected prove, through a bound on how fast their differences change
//     with l, that nearby stations reject them too (a lower bound of k), and
//     often that they accept the same attempt, whose sums then move smoothly
//     with l and the integration error drops out of the comparison.
//
// Stations are evaluated with the engine itself (bit for bit the sums of
// PointAtStation), so every distance compared is the one the plain scan would
// compute. Elements whose evaluation could fail (a length of 0, sizes far
// beyond road geometry where the attempts might not settle) get every trial
// evaluated, in order, so that the same failure is raised at the same trial.
#include "core/line/alignment.h"
#include "core/line/geometry.h"
#include "core/line/pointcache.h"

#include <optional>
#include <vector>

namespace survey {

// The most integration parts one search may sum: the parts of every attempt of
// every trial it evaluates, counted as if each attempt were summed (most are
// proven rejected and skipped), so that a search stops where it always did;
// about a second's work at the most. The steepest real element
// tried, a 500 m transition into a 60 m radius (it turns 239 degrees), needs
// under 2e7 for its worst point. An element far beyond road geometry that the
// bounds cannot prune (a 318 km transition, found by fuzzing) would need 3e9,
// minutes a point; its search stops here instead.
constexpr long long MaxSearchParts = 30'000'000;
inline const QString SearchTooCostlyText =
    QStringLiteral("反算计算量过大：曲线元素过长或曲率过大，请检查线路要素");

// The runs of Alignment::stretchRuns(), worked out from the table's elements
// (called by the alignment as it parses its table).
std::vector<Alignment::StretchRun> StretchRunsOf(const Alignment &alignment,
                                                 const std::vector<Alignment::Stretch> &stretches);

class TrialScan {
public:
    // cache: points computed by earlier searches on the same line, or nullptr.
    TrialScan(const Alignment &alignment, double x, double y, PointCache *cache = nullptr);

    // One pass: best and bestStation end as the plain loop would leave them.
    void pass(double lo, double hi, double step, long long count, double &best, double &bestStation);

    // The point the last pass found nearest, when that pass found one and
    // its station is `station`: the engine's point there, as pointAt gives it.
    std::optional<StakePoint> found(double station) const
    {
        if (m_found && m_found->station == station)
            return m_found;
        return std::nullopt;
    }

    // Stations evaluated so far (for the benchmarks).
    long long evaluations() const { return m_evaluations; }
    // Integration parts summed so far; a trial that would pass MaxSearchParts
    // throws CalcError(SearchTooCostlyText) after it.
    long long parts() const { return m_parts; }

private:
    struct Anchor {
        int row;
        double l;          // distance from the element start
        double x, y;       // the computed point
        double tx, ty;     // tangent at l
        double err;        // bound of |computed - exact| at l, without the coordinate rounding
        int attempts;      // the accepted attempt, 0 for an element's start
        size_t changes;    // index of change[1] in m_changes
    };
    struct Pass {
        double lo, hi, step;
        long long count;
        double bound;      // the nearest distance known: prior best or an evaluated trial
        long long winner;  // the first evaluated trial of least distance, -1 for none yet
        double winnerDistance;
        StakePoint winnerPoint;
        std::vector<long long> done;
    };
    struct Span { // the trials of one stretch: k = first .. last
        int row;
        long long first, last;
    };

    double station(long long k) const;
    double along(int row, long long k) const;
    long long firstAtLeast(double s, bool strictly) const;
    bool tame(int row, double l1, double l2) const;
    double lowerBound(const Anchor &a, int row, double l1, double l2) const;
    bool provablyFarther(int row, double l1, double l2, double distance) const;
    bool tangentNearer(const Anchor &a, double l1, double l2, double distance) const;
    double coarseBound(const Span &span) const;
    double runLowerBound(const Alignment::StretchRun &run) const;
    void visit(const Span &span, long long first, long long last);
    void evaluate(int row, long long k);
    void seed(const Span &span, long long first, long long last);
    const Anchor &startAnchor(int row);

    const Alignment &m_alignment;
    PointCache *m_cache;
    double m_x;
    double m_y;
    Pass m_pass{};
    std::vector<Anchor> m_anchors;
    std::vector<double> m_changes;
    std::optional<StakePoint> m_found;
    IntegrationTrace m_trace; // of the last station integrated
    long long m_evaluations = 0;
    long long m_parts = 0;
};

} // namespace survey
