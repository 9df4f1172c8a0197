/*
 * Computes points along a curve element by summing small steps in the direction of its tangent.
 * ElementPoint() prepares the row: zero radii become very large ones, a left turn makes both radii
 * negative, and the start coordinates are added to the offsets that IntegrateElement() returns.
 */
#include "core/geometry.h"
#include "core/calcerror.h"

#include "core/angles.h"

#include <cmath>

namespace survey {

ElementOffset IntegrateElement(double a, double l, double L, double Re, double Rs)
{
    const double C = checkedDivide(checkedDivide(1.0, Re) - checkedDivide(1.0, Rs), L);
    const double a0 = a * kRadiansPerDegree;
    auto theta = [&](double t) { return a0 + t / Rs + C * t * t / 2.0; };

    double px = 0;
    double py = 0;
    double sx = 0;
    double sy = 0;
    bool settled = false;
    for (int k = 1; k <= MaxIntegrationAttempts; ++k) {
        const int n = k * k;
        const double h = l / n;
        sx = 0;
        sy = 0;
        for (int i = 1; i <= n; ++i) {
            const double th = theta(i * h - h / 2.0);
            sx += h * std::cos(th);
            sy += h * std::sin(th);
        }
        if (!std::isfinite(sx) || !std::isfinite(sy))
            throw ArithmeticError::invalidOperation();
        // The first attempt is compared with (0, 0), so it settles at once just when the point
        // practically coincides with the start.
        if (std::fabs(sx - px) <= IntegrationTolerance && std::fabs(sy - py) <= IntegrationTolerance) {
            settled = true;
            break;
        }
        px = sx;
        py = sy;
    }
    if (!settled)
        throw ConvergenceError(QStringLiteral("曲线积分未收敛：曲线元素过长或曲率过大"));

    // One correction each way: 370 becomes 10 and -30 becomes 330, while exactly 360 stays.
    double alpha = checkedFinite(a + (l / Rs + C * l * l / 2.0) * kDegreesPerRadian);
    if (!(alpha >= 0))
        alpha += 360.0;
    if (alpha > 360.0)
        alpha -= 360.0;
    return {sx, sy, alpha};
}

StakePoint ElementPoint(const Tinput &e, double station)
{
    double rs = e.startRadius == 0.0 ? StraightRadius : e.startRadius;
    double re = e.endRadius == 0.0 ? StraightRadius : e.endRadius;
    if (e.turn == QStringLiteral("左")) {
        rs = -rs;
        re = -re;
    }
    // A station before the start gives a negative l, and the sum then runs backwards along the
    // extended element.
    const double l = checkedFinite(station - e.startStation);
    const double L = checkedFinite(e.endStation - e.startStation);
    const ElementOffset o = IntegrateElement(e.startAzimuth, l, L, re, rs);
    StakePoint p;
    p.X = checkedFinite(e.startX + o.dx);
    p.Y = checkedFinite(e.startY + o.dy);
    p.station = station;
    p.azimuth = o.azimuth;
    return p;
}

} // namespace survey
