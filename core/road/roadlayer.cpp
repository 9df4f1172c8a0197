#include "core/road/roadlayer.h"
#include "core/base/calcerror.h"
#include "core/road/roaddesign.h"
#include "core/road/roadpoint.h"

#include <algorithm>

namespace survey {

RoadLayer ReadRoadLayer(const QString &text)
{
    const QString t = text.trimmed();
    if (t == QStringLiteral("路床"))
        return {1, true};
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n < 1 || n > MaxRoadLayer)
        throw CalcError(QStringLiteral("结构层 '%1' 应为1至%2的层号（1为路面）或“路床”").arg(t).arg(MaxRoadLayer));
    return {n, false};
}

QString RoadLayerText(const RoadLayer &layer)
{
    if (layer.formation)
        return QStringLiteral("路床顶");
    if (layer.top == 1)
        return QStringLiteral("路面");
    return QStringLiteral("第%1层顶").arg(layer.top);
}

double LayerHeightAt(const RoadPoint &point, const RoadLayer &layer)
{
    // layerTops holds the surface and each layer's bottom in turn: the top of
    // layer k is its entry k - 1, for k up to the part's layers; the surface
    // is there on a part without any.
    const int layers = static_cast<int>(point.layerTops.size()) - 1;
    if (layer.formation)
        return point.layerTops.back();
    if (layer.top != 1 && layer.top > layers)
        throw CalcError(QStringLiteral("%1侧%2只有%3层结构层，没有%4")
                            .arg(RoadSideText(point.side), point.partName)
                            .arg(layers)
                            .arg(RoadLayerText(layer)));
    return point.layerTops[static_cast<size_t>(layer.top - 1)];
}

LayerCutFill CutFillAgainst(const MeasuredRoadPoint &m, const std::optional<RoadLayer> &layer)
{
    if (!layer)
        return {m.point.designHeight, m.fill};
    const double design = LayerHeightAt(m.point, *layer);
    return {design, checkedFinite(design - m.measuredHeight)};
}

int MostRoadLayers(const RoadDesign &road)
{
    size_t most = 0;
    for (const SectionTemplate &t : road.templates)
        for (const SectionPart &p : t.parts)
            most = std::max(most, p.layers.size());
    return static_cast<int>(most);
}

} // namespace survey
