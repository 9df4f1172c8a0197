#include "core/base/bearing.h"
#include "core/base/angles.h"

#include "core/base/calcerror.h"

#include <cmath>
#include <numbers>

namespace survey {

PlanePoint ComputePointB(double xa, double ya, double distance, double azimuth)
{
    const double r = azimuth * kRadiansPerDegree;
    return {RoundMillimetreHalfEven(checkedFinite(xa + distance * std::cos(r))),
            RoundMillimetreHalfEven(checkedFinite(ya + distance * std::sin(r)))};
}

std::optional<Bearing> ComputeBearing(double xa, double ya, double xb, double yb)
{
    const double dX = checkedFinite(xb - xa);
    const double dY = checkedFinite(yb - ya);
    const double s = checkedFinite(std::sqrt(dX * dX + dY * dY));
    if (s == 0)
        return std::nullopt;
    // arccos(c) as atan2(sqrt((1 + c)(1 - c)), c): exact at c = +-1 and in [0, pi].
    const double c = dX / s;
    double theta = std::atan2(std::sqrt((1 + c) * (1 - c)), c);
    if (!(dY >= 0))
        theta = 2 * std::numbers::pi - theta;

    Bearing b;
    b.distance = RoundMillimetreHalfEven(s);
    // Multiplied by 180 before the division by pi, not by kDegreesPerRadian:
    // the shown azimuth has 15 digits, and the other order moves its last one
    // for about one bearing in a hundred.
    b.azimuth = theta * 180.0 / std::numbers::pi;
    b.sketchDegrees = static_cast<int>(RoundHalfEven(b.azimuth));
    b.dms = DegreesToDms(b.azimuth);
    return b;
}

QList<QPoint> BearingSketchArc(int degrees, int clientHeight)
{
    QList<QPoint> arc;
    arc.reserve(degrees + 1);
    for (int a = 0; a <= degrees; ++a) {
        const double r = a * kRadiansPerDegree;
        const double x = kSketchInset + kSketchRadius * std::sin(r);
        const double y = clientHeight - kSketchInset - kSketchRadius * std::cos(r);
        arc.append(QPoint(static_cast<int>(RoundHalfEven(x)), static_cast<int>(RoundHalfEven(y))));
    }
    return arc;
}

} // namespace survey
