/*
 * Places both side stakes by polar offsets from one centre point.
 */
#include "core/line/stakeout.h"
#include "core/base/angles.h"
#include "core/base/calcerror.h"

#include <cmath>

namespace survey {

SideStakes ComputeSideStakes(const StakePoint &p, double dL, double dR, double theta)
{
    // X takes the cosine and Y the sine: azimuth 0, theta 90 and dR = 5 move Y by +5.
    const double right = (p.azimuth + theta) * kRadiansPerDegree;
    const double left = (p.azimuth + theta + 180.0) * kRadiansPerDegree;
    SideStakes s;
    s.right.X = checkedFinite(p.X + dR * std::cos(right));
    s.right.Y = checkedFinite(p.Y + dR * std::sin(right));
    s.left.X = checkedFinite(p.X + dL * std::cos(left));
    s.left.Y = checkedFinite(p.Y + dL * std::sin(left));
    return s;
}

} // namespace survey
