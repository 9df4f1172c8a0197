#pragma once
// The height a measured point is judged against: the finished surface, the
// top of a pavement layer below it, or the formation (路床, the bottom of
// the last layer), at the point's part.
//
//   "3" -> ReadRoadLayer -> RoadLayer{3} -> LayerHeightAt(point) -> the top of
//   the third layer there (the surface is the top of the first)
#include <QString>
#include <optional>

namespace survey {

struct RoadPoint;
struct MeasuredRoadPoint;
struct RoadDesign;

struct RoadLayer {
    int top = 1;            // the top of this layer, counted from the surface (1: the surface)
    bool formation = false; // the bottom of the part's last layer, whichever count it has
};

// The most layers a --layer number names: no pavement has this many.
constexpr int MaxRoadLayer = 100;

// "1" .. "100", or "路床"; throws CalcError saying what it takes.
RoadLayer ReadRoadLayer(const QString &text);

// "路面", "第2层顶", "路床顶".
QString RoadLayerText(const RoadLayer &layer);

// The layer's design height at the point; throws CalcError naming the part
// when it has fewer layers.
double LayerHeightAt(const RoadPoint &point, const RoadLayer &layer);

// What a measured point is judged against, and how far it lies from it.
struct LayerCutFill {
    double design = 0; // the design height judged against
    double fill = 0;   // that less the measured height: positive fill (填), negative cut (挖)
};

// Against the finished surface without a layer (the measured point's own
// design height and fill), else against the layer's height there
// (LayerHeightAt, and its failures).
LayerCutFill CutFillAgainst(const MeasuredRoadPoint &m, const std::optional<RoadLayer> &layer);

// The most pavement layers a part of the road has, in any template; 0 for a
// road without pavement.
int MostRoadLayers(const RoadDesign &road);

} // namespace survey
