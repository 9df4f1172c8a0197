/*
 * Turns centre-line elements into polylines fine enough for drawing and answers point queries from
 * them. Positions come from one integration step, Step, which carries a known point along its
 * element: SampleElement chains such steps from the element's start, and SampledElement::pointAt
 * takes one more from a stored sample. SampledLine caches the sampled elements of a table. Its
 * element, bounds and point queries call refresh() first, so a changed table revision leads to a
 * rebuild inside a const call.
 */
#include "core/line/sampledline.h"

#include "core/base/angles.h"
#include "core/line/geometry.h"
#include "core/base/numberformat.h"
#include "core/files/texttable.h"

#include <algorithm>
#include <cmath>

namespace survey {

namespace {

// Points one element may get: a 1 km element of radius 1 m at a millimetre
// tolerance would want 11,000; anything beyond that is no road.
constexpr int kMaxStepsPerElement = 20000;

// The curvature line of an element as the engine forms it.
struct Curvature {
    double a = 0;  // start azimuth, radians
    double rs = 0; // signed start radius (StraightRadius for 0)
    double c = 0;  // change of curvature per metre
    // The integral of the curvature 1/rs + c t from the element start: with rs = 500, c = 0 and t
    // = 50 the direction turns by 0.1 rad.
    double theta(double t) const { return a + t / rs + c * t * t / 2; }
};

Curvature CurvatureOf(const Tinput &e)
{
    const SignedRadii r = ElementRadii(e);
    const double length = e.endStation - e.startStation;
    // Curvature runs linearly between the ends: 100 m from radius 1000 to 500 gives c = (0.002 -
    // 0.001) / 100 = 0.00001. A zero length gets c = 0 instead of a division by zero.
    return {e.startAzimuth * kRadiansPerDegree, r.start, length != 0 ? (1 / r.end - 1 / r.start) / length : 0};
}

// The point at distance t1 from the element start, from the point at t0 by
// three-point Gauss-Legendre quadrature of (cos theta, sin theta).
SampledPoint Step(const Curvature &k, const SampledPoint &from, double t0, double t1, double startStation)
{
    static const double kNode = std::sqrt(3.0 / 5.0);
    constexpr double kOuterWeight = 5.0 / 9.0;
    constexpr double kMiddleWeight = 8.0 / 9.0;
    const double half = (t1 - t0) / 2;
    const double mid = (t0 + t1) / 2;
    double sx = 0;
    double sy = 0;
    for (const auto &[offset, weight] : {std::pair{-kNode, kOuterWeight}, std::pair{0.0, kMiddleWeight},
                                         std::pair{kNode, kOuterWeight}}) {
        const double th = k.theta(mid + offset * half);
        sx += weight * std::cos(th);
        sy += weight * std::sin(th);
    }
    // The weights add up to 2, so half scales the sums to the step length, negative when t1 lies
    // before t0. The azimuth comes straight from theta(t1), so only the coordinates gather error
    // from step to step.
    return {from.X + half * sx, from.Y + half * sy, startStation + t1, k.theta(t1) / kRadiansPerDegree};
}

} // namespace

ElementKind KindOf(const Tinput &e)
{
    if (e.startRadius == 0 && e.endRadius == 0)
        return ElementKind::Straight;
    return e.startRadius == e.endRadius ? ElementKind::Arc : ElementKind::Transition;
}

SampledPoint SampledElement::pointAt(double station) const
{
    const Curvature k = CurvatureOf(element);
    if (points.empty())
        return {element.startX, element.startY, station, element.startAzimuth};
    // The last sample at or before the station (the first one before the start).
    auto it = std::upper_bound(points.begin(), points.end(), station,
                               [](double s, const SampledPoint &p) { return s < p.station; });
    const SampledPoint &from = it == points.begin() ? points.front() : *(it - 1);
    const double t0 = from.station - element.startStation;
    // The station is not checked against the element's range: before the start the step runs
    // backwards from the first sample, past the end it runs on from the last.
    return Step(k, from, t0, station - element.startStation, element.startStation);
}

SampledElement SampleElement(const Tinput &e, int row, double chordTolerance)
{
    SampledElement out;
    out.row = row;
    out.shape = KindOf(e);
    out.element = e;
    const double length = e.endStation - e.startStation;
    const Curvature k = CurvatureOf(e);
    // Linear curvature has its largest magnitude at one of the two ends, so these two values
    // suffice.
    const double kMax = std::max(std::fabs(1 / k.rs), std::fabs(1 / k.rs + k.c * length));
    int steps = 1;
    if (out.shape != ElementKind::Straight && kMax > 0) {
        // The sagitta h^2 k / 8 solved for h: radius 500 and tolerance 0.001 give h = sqrt(0.008 /
        // 0.002) = 2 m, so 100 m takes 50 steps.
        const double h = std::sqrt(8 * chordTolerance / kMax);
        // Clamped while still a double, so that the cast to int cannot overflow. At the cap the
        // chords may exceed the tolerance.
        steps = static_cast<int>(std::clamp(std::ceil(length / h), 1.0, double(kMaxStepsPerElement)));
    }
    out.points.reserve(static_cast<size_t>(steps) + 1);
    SampledPoint p{e.startX, e.startY, e.startStation, e.startAzimuth};
    out.points.push_back(p);
    for (int i = 1; i <= steps; ++i) {
        const double t0 = length * (i - 1) / steps;
        const double t1 = i == steps ? length : length * i / steps;
        p = Step(k, p, t0, t1, e.startStation);
        out.points.push_back(p);
    }
    // Start station plus length can round to a neighbour of the end station, so the exact value is
    // written back.
    out.points.back().station = e.endStation;

    double minX = out.points.front().X, maxX = minX, minY = out.points.front().Y, maxY = minY;
    for (const SampledPoint &q : out.points) {
        minX = std::min(minX, q.X);
        maxX = std::max(maxX, q.X);
        minY = std::min(minY, q.Y);
        maxY = std::max(maxY, q.Y);
    }
    out.bounds = QRectF(QPointF(minY, minX), QPointF(maxY, maxX));
    return out;
}

void SampledLine::refresh() const
{
    // m_valid forces the first build whatever revision the table starts with.
    if (m_valid && m_revision == m_table->revision())
        return;
    m_elements.clear();
    m_bounds = QRectF();
    const int n = CountElements(*m_table);
    for (int row = 1; row <= n; ++row) {
        Tinput e;
        try {
            e = ReadElement(*m_table, row);
        } catch (const std::exception &) {
            continue; // the continuity check names the cell
        }
        // The negated comparison also drops a NaN station, which a plain <= would let through.
        if (!(e.endStation > e.startStation) || !std::isfinite(e.endStation - e.startStation))
            continue;
        m_elements.push_back(SampleElement(e, row, m_tolerance));
    }
    // By corners, not QRectF::united: a straight due north has a box of no width.
    if (!m_elements.empty()) {
        QRectF b = m_elements.front().bounds;
        double left = b.left(), right = b.right(), top = b.top(), bottom = b.bottom();
        for (const SampledElement &s : m_elements) {
            left = std::min(left, s.bounds.left());
            right = std::max(right, s.bounds.right());
            top = std::min(top, s.bounds.top());
            bottom = std::max(bottom, s.bounds.bottom());
        }
        m_bounds = QRectF(QPointF(left, top), QPointF(right, bottom));
    }
    m_valid = true;
    m_revision = m_table->revision();
    ++m_builds;
}

const std::vector<SampledElement> &SampledLine::elements() const
{
    refresh();
    // This refers to the cache itself, so a query after a table change invalidates references into
    // it.
    return m_elements;
}

QRectF SampledLine::bounds() const
{
    refresh();
    return m_bounds;
}

std::optional<SampledPoint> SampledLine::pointAt(double station) const
{
    refresh();
    // Searched from the back so that a shared station goes to the later row: with 0 to 100
    // followed by 100 to 250, station 100 is taken from the second.
    for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it)
        if (it->element.startStation <= station && station <= it->element.endStation)
            return it->pointAt(station);
    return std::nullopt;
}

} // namespace survey
