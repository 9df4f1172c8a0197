/*
 * Turns a place on the road into its design height, starting from a station and signed offset or
 * from measured X, Y, H. Both routes read the profile at the station, hang the cross-section from
 * that height, and let RoadPointOf find the part under the offset. A measured point first gets its
 * station and offset from the inverse search. A step without an answer throws CalcError rather
 * than return a partial point.
 */
#include "core/road/roadpoint.h"
#include "core/base/angles.h"
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/base/stationrange.h"
#include "core/line/alignment.h"
#include "core/profile/profile.h"
#include "core/road/roaddesign.h"

#include <cmath>

namespace survey {

RoadPoint RoadPointOf(const RoadSectionAt &section, double offset, const RoadDesign &road)
{
    RoadPoint p;
    p.side = offset > 0 ? RoadSide::Right : RoadSide::Left;
    p.offset = offset;
    const SideAt &side = section.side(p.side);
    const double d = std::fabs(offset);
    for (size_t k = 0; k < side.parts.size(); ++k) {
        const PartAt &part = side.parts[k];
        // Parts are tried from the centre outwards, so the first whose outer edge reaches d holds
        // the point: with edges at 3.5 and 4.25, d = 3.5 stays in the first.
        if (d > part.outer)
            continue;
        p.part = static_cast<int>(k);
        p.partName = part.name;
        p.crossFall = part.crossFall;
        // An inner height of 100 at 0 with a fall of -2 gives 99.94 at d = 3.
        p.designHeight = checkedFinite(part.innerHeight + (d - part.inner) * part.crossFall / 100);
        double top = p.designHeight;
        p.layerTops.push_back(top);
        // Thicknesses come off one after another: 99.94 with layers 0.04 and 0.06 gives 99.94,
        // 99.90, 99.84.
        for (double t : part.layers)
            p.layerTops.push_back(top -= t);
        return p;
    }
    throw CalcError(QStringLiteral("里程%1处距中线%2米，超出%3侧路基边缘（半宽%4米）")
                        .arg(road.stationText(section.station), FormatGeneral(Round3(d)), RoadSideText(p.side),
                             FormatGeneral(Round3(side.halfWidth()))));
}

double ProfileHeightAt(const TextTable &profile, double station)
{
    const ElevationResult h = ElevationAtStation(profile, station);
    if (!h.ok)
        throw CalcError(h.error);
    // A result can be ok and still lie off the profile; its value must not pass as a height.
    if (h.outsideProfile)
        throw CalcError(StationOutsideProfileText);
    return h.value;
}

OffsetPlanePoint OffsetFromCentre(const StakePoint &centre, double offset)
{
    // Perpendicular to the tangent, to the right for a positive offset.
    const double a = (centre.azimuth + 90) * kRadiansPerDegree;
    // For a line heading azimuth 0, an offset of 3 adds 3 to Y and nothing to X.
    return {checkedFinite(centre.X + offset * std::cos(a)), checkedFinite(centre.Y + offset * std::sin(a))};
}

RoadStationPoint RoadPointAt(const Alignment &line, const TextTable &profile, const RoadDesign &road,
                             double station, double offset)
{
    const std::optional<StakePoint> c = line.pointAt(station);
    if (!c)
        throw CalcError(StationOutsideLineText);
    RoadStationPoint r;
    r.station = station;
    r.azimuth = c->azimuth;
    const OffsetPlanePoint p = OffsetFromCentre(*c, offset);
    r.x = p.x;
    r.y = p.y;
    r.section = SectionAt(road, ProfileHeightAt(profile, station), station);
    r.point = RoadPointOf(r.section, offset, road);
    return r;
}

double CheckedMeasuredHeight(double h)
{
    // The negated comparison refuses NaN too, which a plain > would let through.
    if (!(std::fabs(h) <= MaxCoordinate))
        throw CalcError(QStringLiteral("实测高程 %1 超出范围（绝对值不大于 %2 米）")
                            .arg(FormatGeneral(h), FormatGeneral(MaxCoordinate)));
    return h;
}

MeasuredRoadPoint MeasureRoadPoint(const CentreLine &line, const TextTable &profile, const RoadDesign &road,
                                   double x, double y, double h)
{
    MeasuredRoadPoint m;
    m.measuredHeight = CheckedMeasuredHeight(h);
    m.inverse = InverseStationValues(line, x, y);
    if (m.inverse.emptyTable)
        throw CalcError(EmptyElementTableText);
    if (m.inverse.side == LineSide::Outside)
        throw CalcError(OutsideLineText);
    m.section = SectionAt(road, ProfileHeightAt(profile, m.inverse.station), m.inverse.station);
    m.point = RoadPointOf(m.section, m.inverse.signedOffset, road);
    m.fill = checkedFinite(m.point.designHeight - h);
    return m;
}

QString CutFillText(double fill)
{
    // Rounded before the sign is read, so -0.0004 gives "0" and not a cut of zero.
    const double mm = Round3(fill);
    if (mm == 0)
        return QStringLiteral("0");
    return (mm > 0 ? QStringLiteral("填") : QStringLiteral("挖")) + FormatGeneral(std::fabs(mm));
}

} // namespace survey
