#pragma once
// The edge stakes of the road at a station (逐桩边桩坐标、高程表): the centre
// line and the outer edge of every part of both sides, each with its offset,
// plane coordinates and design height, one row a station.
//
//   RoadDesign -> EdgeStakeLayoutOf: the columns, from the left edge in to
//     the centre and out to the right edge (the parts matched by their place
//     from the centre, as the transitions between templates match them)
//   station (internal) -> EdgeStakesAt -> one EdgeStakeRow
//
// An edge lies on the normal to the centre line through its station, at its
// signed offset (left negative); its height is the section's (superelevation
// and widening included). The centre's height is the left side's, as a point
// on the centre line is taken on the left. A place a station's section lacks
// (fewer parts there than elsewhere along the road) is absent in its row.
#include "core/road/roadside.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace survey {

class Alignment;
class TextTable;
struct RoadDesign;

// The parts of one side a column set covers, from the centre outwards: each
// place's name, or its names joined by "/" where the templates disagree.
struct EdgeStakeLayout {
    QStringList left;
    QStringList right;
};

EdgeStakeLayout EdgeStakeLayoutOf(const RoadDesign &road);

struct EdgeStake {
    bool present = false;
    double offset = 0; // signed
    double x = 0;
    double y = 0;
    double height = 0;
};

struct EdgeStakeRow {
    double station = 0; // internal
    EdgeStake centre;
    std::vector<EdgeStake> left;  // by the layout's places, from the centre outwards
    std::vector<EdgeStake> right;
};

// Throws CalcError where no element holds the station (StationOutsideLineText),
// the profile fails, and the section's failures (SectionAt).
EdgeStakeRow EdgeStakesAt(const Alignment &line, const TextTable &profile, const RoadDesign &road,
                          const EdgeStakeLayout &layout, double station);

// The header after the station column: four columns for each edge
// ("左土路肩外边偏距", "…X", "…Y", "…高程"), the left edge first, then 中桩X,
// 中桩Y, 中桩设计高程, then the right side's edges outwards.
QStringList EdgeStakeHeader(const EdgeStakeLayout &layout);
// The cells after the station column, in the header's order: offsets,
// coordinates and heights rounded to the millimetre; an absent edge's cells
// are null texts.
QStringList EdgeStakeTexts(const EdgeStakeRow &row);

} // namespace survey
