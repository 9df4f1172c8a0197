#pragma once
// The design height of any point of the road, and the cut or fill of a
// measured one.
//
//   station (internal) + signed offset -> RoadPointAt -> X, Y, the part the
//     point falls on, its design height, cross-fall and layer tops
//   measured X, Y, H -> MeasureRoadPoint -> the inverse search's station and
//     offset -> the same, and the cut or fill
//
// Offsets are signed, left negative (the inverse search's convention);
// metres; cross-falls in percent rising outwards positive. A point exactly on
// the centre line is taken on the left side, as the inverse search takes it.
#include "core/line/geometry.h"
#include "core/line/inverse.h"
#include "core/road/crosssection.h"

#include <vector>

namespace survey {

class Alignment;
class TextTable;

struct RoadPoint {
    RoadSide side = RoadSide::Left;
    double offset = 0;   // signed
    int part = 0;        // index into the side's parts
    QString partName;
    double designHeight = 0;
    double crossFall = 0; // % of the part, in effect
    // The tops of the part's pavement layers, the surface first, then the
    // bottom of the last layer: one more height than the part has layers.
    std::vector<double> layerTops;
};

// The point at a signed offset of a section. A point on the edge between two
// parts belongs to the inner one. Throws CalcError when the offset lies
// beyond the side's outer edge.
RoadPoint RoadPointOf(const RoadSectionAt &section, double offset, const RoadDesign &road);

// The profile's height at an internal station; throws CalcError with the
// profile's failure, or StationOutsideProfileText.
double ProfileHeightAt(const TextTable &profile, double station);

struct RoadStationPoint {
    double station = 0; // internal
    double x = 0;       // plane coordinates of the point
    double y = 0;
    double azimuth = 0; // of the centre line, degrees
    RoadPoint point;
    RoadSectionAt section;
};

// The plane point at a signed offset on the normal through a centre-line
// point (to the right of increasing stations for a positive offset).
struct OffsetPlanePoint {
    double x = 0;
    double y = 0;
};
OffsetPlanePoint OffsetFromCentre(const StakePoint &centre, double offset);

// The point at an internal station and a signed offset. Throws CalcError
// (StationOutsideLineText where no element holds the station).
RoadStationPoint RoadPointAt(const Alignment &line, const TextTable &profile, const RoadDesign &road,
                             double station, double offset);

// Cut or fill: the design height less the measured one. Positive: the point
// lies below the design, fill (填); negative: above it, cut (挖).
struct MeasuredRoadPoint {
    InverseResult inverse; // station, side, offset, foot point
    RoadPoint point;
    RoadSectionAt section;
    double measuredHeight = 0;
    double fill = 0;
};

// A measured height, refused with CalcError beyond MaxCoordinate either
// sign (a typing slip: the cut or fill against it would be nonsense).
double CheckedMeasuredHeight(double h);

// Throws CalcError for a point off the line's ends (OutsideLineText), an
// empty element table, beyond the road's edge, or a height CheckedMeasuredHeight
// refuses, and the failures of the tables.
MeasuredRoadPoint MeasureRoadPoint(const CentreLine &line, const TextTable &profile, const RoadDesign &road,
                                   double x, double y, double h);

// "填0.123", "挖0.045", "0": the amount rounded to the millimetre.
QString CutFillText(double fill);

} // namespace survey
