/*
 * Derives the quantities of a single curve in dependency order, so an overflow stops the work
 * before later values use it.
 */
#include "core/profile/verticalcurve.h"
#include "core/base/calcerror.h"

#include <cmath>

namespace survey {

VerticalCurveParameters CurveParameters(const Tnewinput &curve)
{
    VerticalCurveParameters p;
    p.omega = checkedFinite(curve.gradeIn - curve.gradeOut);
    p.length = checkedFinite(std::fabs(p.omega * curve.radius));
    p.tangent = p.length / 2.0;
    // With T = 20 and radius 800 this is 400 / 1600 = 0.25 m.
    p.external = checkedDivide(p.tangent * p.tangent, 2.0 * curve.radius);
    p.start = checkedFinite(curve.station - p.tangent);
    p.end = checkedFinite(curve.station + p.tangent);
    return p;
}

} // namespace survey
