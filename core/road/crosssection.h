#pragma once
// The design cross-section at one station: the parts of both sides with their
// widths (widening included), the cross-falls in effect (superelevation
// included) and the design heights of their edges.
//
// Distances from the centre line and widths in metres, cross-falls in percent
// rising outwards positive, heights in the profile's metres.
//
// How a section is built:
// - the template of each side (a range of the standard cross-section table,
//   or the linear transition between two); widening adds to the named part;
// - the normal section hangs from the design line: the profile's height lies
//   at the outer edge of the part marked 设计线 on a side (on the side itself,
//   or else on the other side, through the centre), or at the centre line;
// - within a superelevation row the rotating parts of each side take that
//   side's superelevated cross-fall, which starts from the normal fall of the
//   innermost of them; a part beyond them falls at least as
//   steeply as they do where they fall outwards, and differs from them by no
//   more than the rollover limit; parts nearer the centre keep their fall;
// - the whole section then moves up or down so that the rotation axis (the
//   centre line, or the inner or outer rotating edge before widening) keeps
//   the height it has in the normal section.
#include "core/road/roadside.h"

#include <QString>
#include <vector>

namespace survey {

struct RoadDesign;

struct PartAt {
    QString name;
    double width = 0;      // widening included
    double widening = 0;   // of it
    double crossFall = 0;  // % in effect
    double normalFall = 0; // % of the template
    bool rotates = false;  // takes the superelevation
    std::vector<double> layers; // pavement thicknesses, top first
    double inner = 0;       // distance of its inner edge from the centre line
    double outer = 0;       // and of its outer edge
    double innerHeight = 0; // design heights of the two edges
    double outerHeight = 0;
};

struct SideAt {
    RoadSide side = RoadSide::Left;
    std::vector<PartAt> parts; // from the centre outwards
    double centreHeight = 0;   // the side's height at the centre line
    double halfWidth() const { return parts.empty() ? 0 : parts.back().outer; }
};

struct RoadSectionAt {
    double station = 0;       // internal
    double profileHeight = 0; // the profile's height at the station
    SideAt left;
    SideAt right;
    int superelevationRow = 0;  // the superelevation table row in effect; 0 none
    double runoffProgress = 0;  // of that row, 0 to 1 (1 on the full stretch)

    const SideAt &side(RoadSide s) const { return s == RoadSide::Left ? left : right; }
};

// The section at an internal station, the profile's height there given.
// Throws CalcError when no template holds the station, when a widening names
// a part the template lacks, when a side has no part that a superelevation
// row holding the station rotates, or when a height overflows.
RoadSectionAt SectionAt(const RoadDesign &road, double profileHeight, double station);

// The cross-fall the rotating parts of each side take at a fraction p (0 to 1)
// of a superelevation row's transition: normal falls nLeft, nRight, full
// falls of the row, and the distances of each side's rotating edge from the
// centre line (before widening), which set where a two-stage transition turns
// from the first stage to the second.
struct SideFalls {
    double left = 0;
    double right = 0;
};
struct SuperelevationRow;
SideFalls SuperelevatedFalls(const SuperelevationRow &row, double p, SideFalls normal, SideFalls edges);

// The fraction of a two-stage transition at which the outer side has turned
// to continue the inner side's plane (the end of the first stage), and the
// one at which it passes level; both 0 when the transition has one stage.
struct TwoStagePoints {
    double plane = 0;
    double level = 0;
};
TwoStagePoints TwoStageTurn(const SuperelevationRow &row, SideFalls normal, SideFalls edges);

} // namespace survey
