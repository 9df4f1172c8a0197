#pragma once
// Side stakes of a centre-line point: both on one line through the point,
// turned by theta (degrees) from the forward tangent towards increasing
// azimuth; the right stake at distance dR along azimuth + theta, the left at dL
// along azimuth + theta + 180. A distance of 0 gives the centre point itself.
#include "core/line/geometry.h"
#include "core/base/planepoint.h"

namespace survey {

struct SideStakes {
    PlanePoint left;
    PlanePoint right;
};

SideStakes ComputeSideStakes(const StakePoint &centre, double dL, double dR, double theta);

} // namespace survey
