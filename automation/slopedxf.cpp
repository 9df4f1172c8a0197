#include "automation/slopedxf.h"

#include <algorithm>

namespace {

const automation::DxfLayer kCutLayer = {QStringLiteral("坡口线"), 1};  // red
const automation::DxfLayer kFillLayer = {QStringLiteral("坡脚线"), 3}; // green

} // namespace

automation::LayeredDrawing SlopeLinesDrawing(const std::vector<survey::SectionCatch> &sections)
{
    automation::LayeredDrawing d;
    d.layers = {kCutLayer, kFillLayer};
    // The lines run along the route: sections given out of station order are
    // joined by station (internal, so a long chain's passes stay apart), the
    // file's order kept between sections at one station.
    std::vector<const survey::SectionCatch *> byStation;
    for (const survey::SectionCatch &c : sections)
        byStation.push_back(&c);
    std::stable_sort(byStation.begin(), byStation.end(),
                     [](const survey::SectionCatch *a, const survey::SectionCatch *b) { return a->station < b->station; });
    for (survey::RoadSide side : {survey::RoadSide::Left, survey::RoadSide::Right}) {
        automation::LayeredDrawing::Polyline run;
        const auto close = [&] {
            if (run.vertices.size() >= 2)
                d.polylines.append(run);
            run.vertices.clear();
        };
        for (const survey::SectionCatch *c : byStation) {
            const survey::SideCatch &s = c->side(side);
            if (s.failure) {
                close();
                continue;
            }
            const QString layer = s.slope.kind == survey::SlopeKind::Cut ? kCutLayer.name : kFillLayer.name;
            if (run.layer != layer)
                close();
            run.layer = layer;
            const automation::CadPoint p{s.plane.y, s.plane.x, s.point.height};
            run.vertices.append(p);
            d.points.append({layer, p});
        }
        close();
    }
    return d;
}

void WriteSlopeDxf(const std::vector<survey::SectionCatch> &sections, const QString &path)
{
    automation::WriteLayeredDxf(SlopeLinesDrawing(sections), path);
}
