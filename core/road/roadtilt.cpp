#include "core/road/roadtilt.h"
#include "core/road/crosssection.h"
#include "core/road/roaddesign.h"

namespace survey {
namespace {

constexpr double kPercent = 100.0;

// The fall of a side's first rotating part, % rising outwards (SectionAt
// refuses a row that rotates no part of a side); its first part's else.
double RotatingFall(const SideAt &side)
{
    for (const PartAt &p : side.parts)
        if (p.rotates)
            return p.crossFall;
    return side.parts.empty() ? 0 : side.parts.front().crossFall;
}

} // namespace

double RoadTiltAt(const RoadDesign &road, double station)
{
    // The tilt does not depend on the height the section hangs from.
    const RoadSectionAt s = SectionAt(road, 0, station);
    if (s.superelevationRow == 0)
        return 0;
    return (RotatingFall(s.right) - RotatingFall(s.left)) / (2 * kPercent);
}

} // namespace survey
