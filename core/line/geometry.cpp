#include "core/line/geometry.h"
#include "core/line/attemptplan.h"
#include "core/base/calcerror.h"

#include "core/base/angles.h"

#include <algorithm>
#include <cmath>

namespace survey {
namespace {

// Attempt k of the integration: the midpoint sums of k^2 parts. Every
// caller sums through this one body, so an attempt gives the same bits
// whichever attempts were summed before it.
void SumAttempt(int k, double a0, double l, double Rs, double C, double &sx, double &sy)
{
    const int n = k * k;
    const double h = l / n;
    sx = 0;
    sy = 0;
    for (int i = 1; i <= n; ++i) {
        const double t = i * h - h / 2.0;
        const double th = a0 + t / Rs + C * t * t / 2.0;
        sx += h * std::cos(th);
        sy += h * std::sin(th);
    }
    if (!std::isfinite(sx) || !std::isfinite(sy))
        throw ArithmeticError::invalidOperation();
}

// The one body of IntegrateElement and its traced and plain forms. With
// `plan`, the attempts PlanAttempts proves rejected are not summed, nor any
// before the accepted one when it is proven; the sums returned and the
// attempt accepted are those of summing every attempt in turn, which
// IntegrateElementPlain still does.
ElementOffset Integrate(double a, double l, double L, double Re, double Rs, IntegrationTrace *trace, bool plan)
{
    const double C = checkedDivide(checkedDivide(1.0, Re) - checkedDivide(1.0, Rs), L);
    // The tangent's start direction taken within one turn: at an azimuth such
    // as 1.8e17 degrees the angle's own rounding (half a radian) would swallow
    // the turning along the element and leave the integration to its attempt
    // cap.
    const double a0 = WithinOneTurn(a) * kRadiansPerDegree;

    double *change = trace ? trace->change : nullptr;
    const AttemptPlan proven = plan ? PlanAttempts(a0, l, Rs, C, change) : AttemptPlan{};

    double px = 0;
    double py = 0;
    double sx = 0;
    double sy = 0;
    bool settled = false;
    if (proven.accepted) {
        SumAttempt(proven.first, a0, l, Rs, C, sx, sy);
        if (trace)
            trace->attempts = proven.first;
        settled = true;
    } else {
        if (proven.first > 1)
            SumAttempt(proven.first - 1, a0, l, Rs, C, px, py);
        for (int k = proven.first; k <= MaxIntegrationAttempts; ++k) {
            SumAttempt(k, a0, l, Rs, C, sx, sy);
            if (trace) {
                trace->change[k] = std::max(std::fabs(sx - px), std::fabs(sy - py));
                trace->attempts = k;
            }
            if (std::fabs(sx - px) <= IntegrationTolerance && std::fabs(sy - py) <= IntegrationTolerance) {
                settled = true;
                break;
            }
            px = sx;
            py = sy;
        }
    }
    if (!settled)
        throw ConvergenceError(QStringLiteral("曲线积分未收敛：曲线元素过长或曲率过大"));

    double alpha = checkedFinite(a + (l / Rs + C * l * l / 2.0) * kDegreesPerRadian);
    if (!(alpha >= 0))
        alpha += 360.0;
    if (alpha > 360.0)
        alpha -= 360.0;
    return {sx, sy, alpha};
}

StakePoint Point(const Tinput &e, double station, IntegrationTrace *trace)
{
    const SignedRadii r = ElementRadii(e);
    const double l = checkedFinite(station - e.startStation);
    const double L = checkedFinite(e.endStation - e.startStation);
    const ElementOffset o = Integrate(e.startAzimuth, l, L, r.end, r.start, trace, true);
    StakePoint p;
    p.X = checkedFinite(e.startX + o.dx);
    p.Y = checkedFinite(e.startY + o.dy);
    p.station = station;
    p.azimuth = o.azimuth;
    return p;
}

} // namespace

ElementOffset IntegrateElement(double a, double l, double L, double Re, double Rs)
{
    return Integrate(a, l, L, Re, Rs, nullptr, true);
}

ElementOffset IntegrateElementPlain(double a, double l, double L, double Re, double Rs, IntegrationTrace &trace)
{
    return Integrate(a, l, L, Re, Rs, &trace, false);
}

ElementOffset IntegrateElementTraced(double a, double l, double L, double Re, double Rs, IntegrationTrace &trace)
{
    return Integrate(a, l, L, Re, Rs, &trace, true);
}

SignedRadii ElementRadii(const Tinput &e)
{
    SignedRadii r{e.startRadius == 0.0 ? StraightRadius : e.startRadius,
                  e.endRadius == 0.0 ? StraightRadius : e.endRadius};
    // Negated after the zero test, so a straight marked left gets a huge negative radius and still
    // bends negligibly.
    if (e.turn == TurnDirection::Left) {
        r.start = -r.start;
        r.end = -r.end;
    }
    return r;
}

ElementShape ShapeOf(const Tinput &e)
{
    ElementShape shape;
    const SignedRadii r = ElementRadii(e);
    shape.rs = r.start;
    shape.a0 = WithinOneTurn(e.startAzimuth) * kRadiansPerDegree; // as Integrate takes it
    shape.tx = std::cos(shape.a0);
    shape.ty = std::sin(shape.a0);
    // A length of 0 is recorded here instead of thrown, leaving C at 0, so integrable must be
    // checked before C is used.
    try {
        const double L = checkedFinite(e.endStation - e.startStation);
        shape.C = checkedDivide(checkedDivide(1.0, r.end) - checkedDivide(1.0, r.start), L);
        shape.integrable = std::isfinite(shape.a0);
    } catch (const CalcError &) {
        shape.integrable = false;
    }
    return shape;
}

StakePoint ElementPoint(const Tinput &e, double station)
{
    return Point(e, station, nullptr);
}

StakePoint ElementPointTraced(const Tinput &e, double station, IntegrationTrace &trace)
{
    return Point(e, station, &trace);
}

} // namespace survey
