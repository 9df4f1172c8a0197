#include "core/line/trialscan.h"
#include "core/line/attemptplan.h"
#include "core/base/calcerror.h"
#include "core/files/texttable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace survey {
namespace {

constexpr double kEps = std::numeric_limits<double>::epsilon();
constexpr double kSqrt2 = std::numbers::sqrt2;
// Widest tangent angle, radians, and largest coordinate or distance, metres,
// for which the bounds below are worked out; an element beyond them gets every
// trial evaluated.
constexpr double kMaxAngle = 1e6;
constexpr double kMaxLength = 1e150;
// A distance this short, metres, may be accepted at the first attempt (both
// one-part sums within the tolerance of zero); anything longer needs two.
constexpr double kFirstAttemptReach = 2 * IntegrationTolerance;
// Trials a block of the scan is split down to before they are bounded one by one.
constexpr long long kLeafTrials = 4;
// Steps from a predicted foot point to the next when seeding a pass.
constexpr int kSeedSteps = 4;
constexpr int kMaxParts = MaxIntegrationAttempts * MaxIntegrationAttempts;

double Distance(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

double Pow4(double v)
{
    return v * v * v * v;
}

// |curvature| at t, 1/m.
double Kappa(const ElementShape &sh, double t)
{
    return std::fabs(1.0 / sh.rs + sh.C * t);
}

// Largest |tangent angle| within lmax of the start, radians.
double AngleReach(const ElementShape &sh, double lmax)
{
    return std::fabs(sh.a0) + lmax / std::fabs(sh.rs) + std::fabs(sh.C) * lmax * lmax / 2.0;
}

// Midpoint rule error of one component with n = 1 part over [0, l], metres:
// |l|^3 max|f''| / 24 with |f''| <= theta'^2 + |theta''|; n parts divide it by n^2.
double MidpointError(const ElementShape &sh, double lmax, double kappa)
{
    return lmax * lmax * lmax * (kappa * kappa + std::fabs(sh.C)) / 24.0;
}

// Bound of the second derivative of g(s) = d/ds [s u(theta(l s))] over s in
// [0, 1], whose midpoint sums are the derivatives of the sums with respect to
// l (a = |l| max|theta'|, b = l^2 |theta''|).
double SlopeCurvature(double a, double b)
{
    return 3 * a * b + a * a * a + 3 * b + 3 * a * a;
}

// Stretches a run of Alignment::stretchRuns() holds, at most.
constexpr size_t kRunStretches = 16;

// Every station with l in [l1, l2] of the row evaluates without a failure,
// and the bounds hold there.
bool Tame(const Alignment &alignment, int row, double l1, double l2)
{
    const ElementShape &sh = alignment.shape(row);
    if (!sh.integrable)
        return false;
    const Tinput &e = alignment.readElement(row);
    const double lmax = std::max(std::fabs(l1), std::fabs(l2));
    const double angle = AngleReach(sh, lmax);
    if (!(angle < kMaxAngle && lmax < kMaxLength && std::fabs(e.startX) < kMaxLength
          && std::fabs(e.startY) < kMaxLength))
        return false;
    // The last attempt allowed is provably accepted, whatever came before it.
    const double kappa = std::max({Kappa(sh, 0), Kappa(sh, l1), Kappa(sh, l2)});
    const double err = MidpointError(sh, lmax, kappa);
    const double last = MaxIntegrationAttempts;
    const double change = err / Pow4(last) + err / Pow4(last - 1) + 2 * SumRounding(kMaxParts, lmax, angle);
    return change <= IntegrationTolerance / 2;
}

} // namespace

std::vector<Alignment::StretchRun> StretchRunsOf(const Alignment &alignment,
                                                 const std::vector<Alignment::Stretch> &stretches)
{
    std::vector<Alignment::StretchRun> runs;
    struct Reach {
        double x, y;      // the element's start point
        double reach;     // the farthest a computed point lies from it
        double magnitude;
    };
    std::vector<Reach> reaches;
    for (size_t first = 0; first < stretches.size(); first += kRunStretches) {
        Alignment::StretchRun run{first, std::min(first + kRunStretches, stretches.size()), 0, 0, 0, 0, true};
        reaches.clear();
        for (size_t i = run.first; i < run.end; ++i) {
            const Alignment::Stretch &st = stretches[i];
            if (st.row == 0)
                continue; // a gap: no trial falls there
            const Tinput &e = alignment.readElement(st.row);
            const ElementShape &sh = alignment.shape(st.row);
            const double l1 = st.from - e.startStation;
            const double l2 = st.to - e.startStation;
            if (!Tame(alignment, st.row, l1, l2)) {
                run.tame = false;
                break;
            }
            // As TrialScan::coarseBound takes it for any trials of the stretch:
            // the exact line stays within |l| of the start, the computed one
            // within the integration's error of it (one attempt at the least).
            const double lmax = std::max(std::fabs(l1), std::fabs(l2));
            const double kappa = std::max({Kappa(sh, 0), Kappa(sh, l1), Kappa(sh, l2)});
            const double err = kSqrt2 * (MidpointError(sh, lmax, kappa) + SumRounding(kMaxParts, lmax, AngleReach(sh, lmax)));
            reaches.push_back({e.startX, e.startY, lmax + err, std::fabs(e.startX) + std::fabs(e.startY) + 2 * lmax});
        }
        if (run.tame && !reaches.empty()) {
            double lox = reaches.front().x, hix = lox, loy = reaches.front().y, hiy = loy;
            for (const Reach &r : reaches) {
                lox = std::min(lox, r.x);
                hix = std::max(hix, r.x);
                loy = std::min(loy, r.y);
                hiy = std::max(hiy, r.y);
            }
            run.cx = (lox + hix) / 2;
            run.cy = (loy + hiy) / 2;
            for (const Reach &r : reaches) {
                const double toStart = Distance(run.cx, run.cy, r.x, r.y);
                run.radius = std::max(run.radius, toStart + r.reach);
                run.magnitude = std::max(run.magnitude, r.magnitude + toStart + 1.0);
            }
            // The sums above and the distance to the centre are rounded too.
            run.radius += 16.0 * kEps * (std::fabs(run.cx) + std::fabs(run.cy) + run.radius);
            run.tame = std::isfinite(run.radius) && std::isfinite(run.magnitude);
        }
        runs.push_back(run);
    }
    return runs;
}

TrialScan::TrialScan(const Alignment &alignment, double x, double y, PointCache *cache)
    : m_alignment(alignment), m_cache(cache), m_x(x), m_y(y)
{
    if (m_cache)
        m_cache->bind(alignment.table().revision());
}

double TrialScan::station(long long k) const
{
    // Exactly the trial station of the plain scan.
    double s = m_pass.lo + m_pass.step * static_cast<double>(k);
    if (s > m_pass.hi)
        s = m_pass.hi;
    return s;
}

double TrialScan::along(int row, long long k) const
{
    return station(k) - m_alignment.readElement(row).startStation;
}

// The first trial whose station is >= s (> s when strictly); count + 1 when none.
// Trial stations never decrease with k.
long long TrialScan::firstAtLeast(double s, bool strictly) const
{
    const long long end = m_pass.count + 1;
    auto meets = [&](long long k) { return k >= end || (strictly ? station(k) > s : station(k) >= s); };
    const double guess = std::floor((s - m_pass.lo) / m_pass.step);
    long long k = !(guess > 0) ? 0 : guess >= static_cast<double>(end) ? end : static_cast<long long>(guess);
    long long below; // a trial that does not meet, or -1
    long long above; // a trial that meets
    if (meets(k)) {
        above = k;
        long long stride = 1;
        for (;;) {
            const long long c = above - stride;
            if (c < 0) {
                below = -1;
                break;
            }
            if (!meets(c)) {
                below = c;
                break;
            }
            above = c;
            stride *= 2;
        }
    } else {
        below = k;
        long long stride = 1;
        for (;;) {
            const long long c = below + stride;
            if (c >= end) {
                above = end;
                break;
            }
            if (meets(c)) {
                above = c;
                break;
            }
            below = c;
            stride *= 2;
        }
    }
    while (above - below > 1) {
        const long long mid = below + (above - below) / 2;
        if (meets(mid))
            above = mid;
        else
            below = mid;
    }
    return above;
}

bool TrialScan::tame(int row, double l1, double l2) const
{
    return Tame(m_alignment, row, l1, l2);
}

// A lower bound of the distance every trial with l in [l1, l2] of the row
// computes, from what is known at the anchor a of the same row.
double TrialScan::lowerBound(const Anchor &a, int row, double l1, double l2) const
{
    const ElementShape &sh = m_alignment.shape(row);
    const Tinput &e = m_alignment.readElement(row);
    const double d1 = l1 - a.l;
    const double d2 = l2 - a.l;
    const double reach = std::max(std::fabs(d1), std::fabs(d2));
    const double lmax = std::max({std::fabs(a.l), std::fabs(l1), std::fabs(l2)});
    const double kappaNear = std::max({Kappa(sh, a.l), Kappa(sh, l1), Kappa(sh, l2)});
    const double kappa = std::max(kappaNear, Kappa(sh, 0));
    const double angle = AngleReach(sh, lmax);

    // Distance from the point to the anchor's tangent over [d1, d2].
    const double vx = m_x - a.x;
    const double vy = m_y - a.y;
    const double q = std::clamp(vx * a.tx + vy * a.ty, std::min(d1, d2), std::max(d1, d2));
    const double line = std::hypot(vx - q * a.tx, vy - q * a.ty);

    // The exact line leaves the tangent by at most kappa d^2 / 2; the computed
    // tangent is off by a few units of the last place of its angle.
    double off = kappaNear * reach * reach / 2.0 + 2.0 * reach * kEps * (6.0 * angle + 2.0);

    const double slopeA = lmax * kappa;
    const double slopeB = lmax * lmax * std::fabs(sh.C);
    const double g2 = SlopeCurvature(slopeA, slopeB);
    const double midpoint = MidpointError(sh, lmax, kappa);
    int lowest = (l1 > kFirstAttemptReach || l2 < -kFirstAttemptReach) ? 2 : 1;
    bool sameAttempt = false;
    if (a.attempts > 0) {
        const double *change = &m_changes[a.changes] - 1; // change[1 .. attempts]
        auto slope = [&](int j) {
            return j == 1 ? 1.0 + slopeA : g2 / 24.0 * (1.0 / Pow4(j) + 1.0 / Pow4(j - 1));
        };
        // A difference of attempt j at l is the one at the anchor, moved by at
        // most slope(j) per metre, each computed to within 2 Rounding (two sums).
        int proven = 1; // attempts below this one are rejected all over [l1, l2]
        for (int j = 1; j < a.attempts; ++j) {
            if (change[j] - 4 * SumRounding(double(j) * j, lmax, angle) - slope(j) * reach > IntegrationTolerance)
                proven = j + 1;
            else
                break;
        }
        const int k = a.attempts;
        sameAttempt = proven == k
            && change[k] + 4 * SumRounding(double(k) * k, lmax, angle) + slope(k) * reach <= IntegrationTolerance;
        lowest = std::max(lowest, proven);
        if (sameAttempt) // the sums move with l as smoothly as the line itself
            off += reach * kSqrt2 * g2 / (24.0 * Pow4(k)) + 2 * kSqrt2 * SumRounding(double(k) * k, lmax, angle);
    }
    if (!sameAttempt)
        off += a.err + kSqrt2 * (midpoint / Pow4(lowest) + SumRounding(kMaxParts, lmax, angle));

    // Coordinates are rounded when the start point is added and when the distance is formed.
    const double coordinates = 16.0 * kEps
        * (std::fabs(e.startX) + std::fabs(e.startY) + std::fabs(m_x) + std::fabs(m_y) + 2 * lmax
           + std::fabs(vx) + std::fabs(vy) + reach + 1.0);
    return line - off - coordinates;
}

// Whether the largest of the lower bounds from the row's start and from each
// of its anchors exceeds `distance`: true as soon as one does. The latest
// anchors lie nearest the trials looked at, so they are tried first. A bound
// from the start that is no number makes the largest one none either.
bool TrialScan::provablyFarther(int row, double l1, double l2, double distance) const
{
    const ElementShape &sh = m_alignment.shape(row);
    const Tinput &e = m_alignment.readElement(row);
    const Anchor start{row, 0.0, e.startX, e.startY, sh.tx, sh.ty, 0.0, 0, 0};
    if (!tangentNearer(start, l1, l2, distance)) {
        const double fromStart = lowerBound(start, row, l1, l2);
        if (std::isnan(fromStart))
            return false;
        if (fromStart > distance)
            return true;
    }
    for (auto a = m_anchors.rbegin(); a != m_anchors.rend(); ++a)
        if (a->row == row && !tangentNearer(*a, l1, l2, distance) && lowerBound(*a, row, l1, l2) > distance)
            return true;
    return false;
}

// The bound from an anchor is the distance from the point to the anchor's
// tangent over [l1, l2] less amounts that are never negative: a tangent that
// comes nearer than `distance` (by far more than its rounding) keeps the bound
// below it, and the rest need not be worked out. Only for tame rows, whose
// bounds are numbers.
bool TrialScan::tangentNearer(const Anchor &a, double l1, double l2, double distance) const
{
    constexpr double kClearlyNearer = 0.999999; // of the squared distance
    const double d1 = l1 - a.l;
    const double d2 = l2 - a.l;
    const double vx = m_x - a.x;
    const double vy = m_y - a.y;
    const double q = std::clamp(vx * a.tx + vy * a.ty, std::min(d1, d2), std::max(d1, d2));
    const double ex = vx - q * a.tx;
    const double ey = vy - q * a.ty;
    return ex * ex + ey * ey < kClearlyNearer * distance * distance;
}

// A cheap lower bound for a whole stretch: the exact line stays within |l| of
// the element start.
double TrialScan::coarseBound(const Span &span) const
{
    const ElementShape &sh = m_alignment.shape(span.row);
    const Tinput &e = m_alignment.readElement(span.row);
    const double l1 = along(span.row, span.first);
    const double l2 = along(span.row, span.last);
    const double lmax = std::max(std::fabs(l1), std::fabs(l2));
    const double kappa = std::max({Kappa(sh, 0), Kappa(sh, l1), Kappa(sh, l2)});
    const int lowest = (l1 > kFirstAttemptReach || l2 < -kFirstAttemptReach) ? 2 : 1;
    const double err = kSqrt2 * (MidpointError(sh, lmax, kappa) / Pow4(lowest)
                                 + SumRounding(kMaxParts, lmax, AngleReach(sh, lmax)));
    const double toStart = Distance(e.startX, e.startY, m_x, m_y);
    const double coordinates = 16.0 * kEps
        * (std::fabs(e.startX) + std::fabs(e.startY) + std::fabs(m_x) + std::fabs(m_y) + 2 * lmax + toStart + 1.0);
    return toStart - lmax - err - coordinates;
}

// A lower bound of the distance any trial of the run computes: the run's disk,
// less the rounding of the coordinates as coarseBound counts it.
double TrialScan::runLowerBound(const Alignment::StretchRun &run) const
{
    const double toCentre = Distance(run.cx, run.cy, m_x, m_y);
    const double coordinates = 16.0 * kEps * (run.magnitude + std::fabs(m_x) + std::fabs(m_y) + toCentre);
    const double rounding = 16.0 * kEps * (std::fabs(run.cx) + std::fabs(run.cy) + std::fabs(m_x) + std::fabs(m_y));
    return toCentre - run.radius - coordinates - rounding;
}

void TrialScan::evaluate(int row, long long k)
{
    const Tinput &e = m_alignment.readElement(row);
    const ElementShape &sh = m_alignment.shape(row);
    const double s = station(k);
    // The engine's point and the differences of its attempts, from an earlier
    // search or integrated here.
    StakePoint p;
    int attempts = 0;
    const double *change = nullptr; // change[0 .. attempts - 1] of attempts 1 .. attempts
    const PointCache::Entry *kept = m_cache ? m_cache->find(row, s) : nullptr;
    IntegrationTrace &trace = m_trace;
    if (kept) {
        p = kept->point;
        attempts = kept->attempts;
        change = kept->change;
    } else {
        p = ElementPointTraced(e, s, trace);
        if (m_cache)
            m_cache->store(row, s, p, trace);
        attempts = trace.attempts;
        change = trace.change + 1;
    }
    ++m_evaluations;
    // Attempt k sums k^2 parts: 1 + 4 + ... + n^2 in all; a kept point counts
    // as integrated again, so the search stops where it would.
    const long long n = attempts;
    m_parts += n * (n + 1) * (2 * n + 1) / 6;
    if (m_parts > MaxSearchParts)
        throw CalcError(SearchTooCostlyText);
    const double d = Distance(p.X, p.Y, m_x, m_y);

    Anchor a;
    a.row = row;
    a.l = s - e.startStation;
    a.x = p.X;
    a.y = p.Y;
    const double theta = sh.a0 + a.l / sh.rs + sh.C * a.l * a.l / 2.0;
    a.tx = std::cos(theta);
    a.ty = std::sin(theta);
    a.attempts = attempts;
    const double lmax = std::fabs(a.l);
    const double kappa = std::max(Kappa(sh, 0), Kappa(sh, a.l));
    a.err = kSqrt2
        * (MidpointError(sh, lmax, kappa) / Pow4(a.attempts)
           + SumRounding(double(a.attempts) * a.attempts, lmax, AngleReach(sh, lmax)));
    a.changes = m_changes.size();
    m_changes.insert(m_changes.end(), change, change + a.attempts);
    m_anchors.push_back(a);

    m_pass.done.push_back(k);
    if (d < m_pass.bound)
        m_pass.bound = d;
    if (d < m_pass.winnerDistance || (d == m_pass.winnerDistance && m_pass.winner >= 0 && k < m_pass.winner)) {
        m_pass.winnerDistance = d;
        m_pass.winner = k;
        m_pass.winnerPoint = p;
    }
}

void TrialScan::visit(const Span &span, long long first, long long last)
{
    const double l1 = along(span.row, first);
    const double l2 = along(span.row, last);
    if (provablyFarther(span.row, l1, l2, m_pass.bound))
        return;
    if (last - first < kLeafTrials) {
        for (long long k = first; k <= last; ++k) {
            if (std::find(m_pass.done.begin(), m_pass.done.end(), k) != m_pass.done.end())
                continue;
            const double l = along(span.row, k);
            if (provablyFarther(span.row, l, l, m_pass.bound))
                continue;
            evaluate(span.row, k);
        }
        return;
    }
    // Not ruled out: evaluate first where the foot point is predicted, so that
    // the bound is as small as it gets before the halves are looked at.
    seed(span, first, last);
    const long long mid = first + (last - first) / 2;
    visit(span, first, mid);
    visit(span, mid + 1, last);
}

// Evaluates the trials of first .. last nearest the foot point predicted from
// the row's nearest anchor, and from each one evaluated the next.
void TrialScan::seed(const Span &span, long long first, long long last)
{
    const Tinput &e = m_alignment.readElement(span.row);
    const ElementShape &sh = m_alignment.shape(span.row);
    Anchor from{span.row, 0.0, e.startX, e.startY, sh.tx, sh.ty, 0.0, 0, 0};
    double nearest = Distance(from.x, from.y, m_x, m_y);
    for (const Anchor &a : m_anchors)
        if (a.row == span.row && Distance(a.x, a.y, m_x, m_y) < nearest) {
            from = a;
            nearest = Distance(a.x, a.y, m_x, m_y);
        }
    for (int step = 0; step < kSeedSteps; ++step) {
        const double foot = e.startStation + from.l + (m_x - from.x) * from.tx + (m_y - from.y) * from.ty;
        const double guess = std::round((foot - m_pass.lo) / m_pass.step);
        const long long k = std::clamp(static_cast<long long>(std::clamp(guess, -1.0, 9e18)), first, last);
        if (std::find(m_pass.done.begin(), m_pass.done.end(), k) != m_pass.done.end())
            return;
        evaluate(span.row, k);
        from = m_anchors.back();
    }
}

void TrialScan::pass(double lo, double hi, double step, long long count, double &best, double &bestStation)
{
    m_pass = Pass{lo, hi, step, count, best, -1, std::numeric_limits<double>::infinity(), {}, {}};
    const auto &stretches = m_alignment.stretches();
    if (count < 0 || stretches.empty())
        return;
    const double first = station(0);
    const double last = station(count);

    // The stretches the trials fall into, a run of them at a time. A run that
    // lies farther than the best distance known is passed over: every one of
    // its stretches would be, as its coarse bound is never below the run's.
    const auto it = std::lower_bound(stretches.begin(), stretches.end(), first,
                                     [](const Alignment::Stretch &st, double s) { return st.to < s; });
    const size_t begin = static_cast<size_t>(it - stretches.begin());
    if (begin == stretches.size())
        return;
    const auto &runs = m_alignment.stretchRuns();
    const size_t firstRun = begin / kRunStretches;
    size_t endRun = firstRun;
    while (endRun < runs.size() && stretches[std::max(begin, runs[endRun].first)].from <= last)
        ++endRun;
    std::vector<double> runBounds;
    for (size_t r = firstRun; r < endRun; ++r)
        runBounds.push_back(runs[r].tame ? runLowerBound(runs[r]) : -std::numeric_limits<double>::infinity());

    struct Found {
        Span span;
        bool tame;
        double coarse;
    };
    auto spansOf = [&](size_t r) {
        std::vector<Found> found;
        for (size_t i = std::max(begin, runs[r].first); i < runs[r].end && stretches[i].from <= last; ++i) {
            const Alignment::Stretch &st = stretches[i];
            if (st.row == 0)
                continue;
            const bool single = st.from == st.to;
            const long long k1 = firstAtLeast(st.from, !single);
            const long long k2 = single ? firstAtLeast(st.to, true) : firstAtLeast(st.to, false);
            if (k1 >= k2)
                continue;
            const Span span{st.row, k1, k2 - 1};
            const bool isTame = tame(span.row, along(span.row, span.first), along(span.row, span.last));
            found.push_back({span, isTame, isTame ? coarseBound(span) : -std::numeric_limits<double>::infinity()});
        }
        return found;
    };

    // Seed from the tame stretch that may come nearest, in the tame run that may.
    size_t seedRun = endRun;
    for (size_t r = firstRun; r < endRun; ++r)
        if (runs[r].tame && (seedRun == endRun || runBounds[r - firstRun] < runBounds[seedRun - firstRun]))
            seedRun = r;
    std::vector<Found> seedSpans;
    if (seedRun < endRun) {
        seedSpans = spansOf(seedRun);
        const Found *nearest = nullptr;
        for (const Found &f : seedSpans)
            if (f.tame && (!nearest || f.coarse < nearest->coarse))
                nearest = &f;
        if (nearest)
            seed(nearest->span, nearest->span.first, nearest->span.last);
    }

    // Sweep in station order. A stretch whose evaluation might fail gets every
    // trial evaluated in order, as the plain scan does.
    for (size_t r = firstRun; r < endRun; ++r) {
        if (runs[r].tame && runBounds[r - firstRun] > m_pass.bound)
            continue;
        const std::vector<Found> found = r == seedRun ? seedSpans : spansOf(r);
        for (const Found &f : found) {
            if (!f.tame) {
                for (long long k = f.span.first; k <= f.span.last; ++k)
                    evaluate(f.span.row, k);
                continue;
            }
            if (f.coarse > m_pass.bound)
                continue;
            visit(f.span, f.span.first, f.span.last);
        }
    }

    if (m_pass.winner >= 0 && m_pass.winnerDistance < best) {
        best = m_pass.winnerDistance;
        bestStation = station(m_pass.winner);
        m_found = m_pass.winnerPoint;
    }
}

} // namespace survey
