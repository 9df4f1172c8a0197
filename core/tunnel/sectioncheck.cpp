/*
 * Judges one scan point against the section assigned at its station. CheckSectionPoint runs the
 * excavation calculation with a callback that picks the range, outline, shifts and rotation once
 * the station is known, then measures the result again from the requested layer and adds intrusion
 * and foot data. A CalcError on the way becomes a failure in the verdict instead of leaving the
 * function. PlaceOf and SectionPointTextsOf draw smaller records from a verdict, and the layer
 * functions translate between layers, names and offsets.
 */
#include "core/tunnel/sectioncheck.h"
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/line/geometry.h"
#include "core/tunnel/tunnel.h"

#include <cmath>

namespace survey {
namespace {

// Amounts are whole millimetres held in doubles; a thickness typed as 0.45 m
// and an amount of 0.45 m may differ in the last bits. Far below a millimetre.
constexpr double kLimitSlack = 1e-9; // metres

// Round3 of a distance, then its side's sign; never a negative zero.
double SignedRound3(double signedDistance)
{
    // Rounds the magnitude, so both sides round alike. -0.0004 becomes -0, and adding 0.0 turns
    // that into plain 0.
    const double v = signedDistance < 0 ? -Round3(-signedDistance) : Round3(signedDistance);
    return v + 0.0;
}

// The curvature of the outline at one of its stations, as SectionVerdict
// signs it: the engine's curvature turns right positive, and an outline
// running from the right foot over the crown turns left round its inside.
double OutwardCurvature(const Alignment &outline, double station)
{
    // Without an element at the station the outline is treated as straight there.
    const int row = outline.find(station);
    if (row == 0)
        return 0;
    const Tinput &e = outline.readElement(row);
    const SignedRadii radii = ElementRadii(e);
    const double length = e.endStation - e.startStation;
    // Fraction of the element passed, 0 to 1; an element of no length uses its start curvature
    // instead of dividing by zero.
    const double along = length > 0 ? (station - e.startStation) / length : 0;
    // The curvature, not the radius, varies linearly. Radii -10 and -5 give -0.15 halfway,
    // returned as 0.15.
    const double k = 1 / radii.start + (1 / radii.end - 1 / radii.start) * along;
    return -checkedFinite(k);
}

} // namespace

// ReadSectionLayer accepts these same texts as input, so changing one also changes what it reads.
QString SectionLayerText(SectionLayer layer)
{
    switch (layer) {
    case SectionLayer::Excavation: return QStringLiteral("开挖轮廓线");
    case SectionLayer::Support: return QStringLiteral("初支");
    case SectionLayer::Lining: return QStringLiteral("二衬");
    case SectionLayer::Inner: break;
    }
    return QStringLiteral("设计内轮廓");
}

QStringList SectionLayerTexts()
{
    QStringList texts;
    for (SectionLayer layer : {SectionLayer::Excavation, SectionLayer::Support, SectionLayer::Lining, SectionLayer::Inner})
        texts << SectionLayerText(layer);
    return texts;
}

bool ReadSectionLayer(const QString &text, SectionLayer &layer)
{
    // The Chinese names must match exactly, the English ones in any case. On failure the caller's
    // layer is left untouched.
    const QString t = text.trimmed();
    const struct { SectionLayer layer; const char *english; } names[] = {
        {SectionLayer::Excavation, "excavation"},
        {SectionLayer::Support, "support"},
        {SectionLayer::Lining, "lining"},
        {SectionLayer::Inner, "inner"},
    };
    for (const auto &n : names) {
        if (t == SectionLayerText(n.layer) || t.compare(QLatin1String(n.english), Qt::CaseInsensitive) == 0) {
            layer = n.layer;
            return true;
        }
    }
    return false;
}

double LayerOffset(const LayerThickness &t, SectionLayer layer)
{
    // A layer is measured at its inner face, so its own thickness counts only for what lies
    // outside it. Lining 0.45, reserve 0.10 and support 0.25 give 0.45 for the lining, 0.55 for
    // the support and 0.80 for the excavation.
    switch (layer) {
    case SectionLayer::Excavation: return t.lining + t.reserve + t.support;
    case SectionLayer::Support: return t.lining + t.reserve;
    case SectionLayer::Lining: return t.lining;
    case SectionLayer::Inner: break;
    }
    return 0;
}

QString IntrusionText(Intrusion intrusion)
{
    switch (intrusion) {
    case Intrusion::Lining: return QStringLiteral("侵入二衬");
    case Intrusion::Clearance: return QStringLiteral("侵入净空");
    case Intrusion::None: break;
    }
    return QString();
}

SectionPointPlace PlaceOf(const SectionVerdict &v)
{
    // Filled by position, so the order here must follow the fields of SectionPointPlace.
    return {v.range, v.noSection, v.intrusion, v.layerOffset, v.outlinePosition, v.footXn, v.footYn, v.curvature};
}

SectionPointTexts SectionPointTextsOf(const TunnelSections &sections, int range, Intrusion intrusion)
{
    // A negative range means no row was found, and all texts stay empty. Otherwise it must be an
    // index into this same assignment.
    if (range < 0)
        return {};
    const SectionRange &r = sections.assignment.ranges()[static_cast<size_t>(range)];
    return {r.outline, r.supportClass, IntrusionText(intrusion)};
}

SectionVerdict CheckSectionPoint(const CentreLine &route, const TextTable &profile, const TunnelSections &sections,
                                 SectionLayer layer, const ScanPoint &p)
{
    SectionVerdict v;
    try {
        // Set by the callback through its reference capture; it stays -1 if the calculation stops
        // before asking for a section.
        int range = -1;
        const SectionAtStation sectionAt = [&](double station) {
            range = sections.assignment.find(station);
            if (range < 0)
                return SectionPlace{};
            const SectionRange &assigned = sections.assignment.ranges()[static_cast<size_t>(range)];
            SectionPlace place{&sections.outline(range), assigned.axisOffset, assigned.originHeight};
            if (assigned.rotateWithRoad) {
                // Checked per point: a missing superelevation table fails only points in a range
                // that turns, while upright ranges work without it.
                if (!sections.roadTilt)
                    throw CalcError(QStringLiteral("断面分配表第%1行要求断面随超高旋转，但没有给出路基超高表").arg(assigned.row));
                // The road gives a slope and the section needs an angle in radians: 0.04 becomes
                // about 0.03999.
                place.rotation = std::atan(checkedFinite(sections.roadTilt(station)));
                place.pivotXn = assigned.pivotXn;
                place.pivotYn = assigned.pivotYn;
            }
            v.place = place;
            return place;
        };
        ExcavationResult r;
        // The coordinates as their general texts read back, as CheckScanPoint takes them.
        RunExcavationValues(r, route, profile, sectionAt, GeneralValue(p.x), GeneralValue(p.y), GeneralValue(p.z));
        v.scan = ScanResultOf(r);
        v.stopped = r.stopped != ExcavationStop::None;
        v.noSection = r.stopped == ExcavationStop::NoSection;
        v.elevation = r.elevation;
        v.routeSide = r.side;
        if (r.reached >= ExcavationStep::Transformed)
            v.routeStation = Round3(r.onRoute.station);
        // Stored before the early return, so a point that stopped after the lookup still names its
        // range.
        v.range = range;
        if (!v.scan.checked())
            return v;
        const SectionRange &assigned = sections.assignment.ranges()[static_cast<size_t>(range)];
        v.layerOffset = LayerOffset(assigned.layers, layer);
        // Keeps the distance from the inner outline before the amount is replaced below; the
        // intrusion tests need it whatever layer was asked for.
        v.baseAmount = v.scan.amount;
        // At offset 0 the calculation's own verdict stands. Otherwise the unrounded offset is
        // used, so rounding happens once: 0.85 against a layer at 0.80 gives 0.05, Over. Exactly
        // on the layer counts as Under.
        if (v.layerOffset > 0) {
            const double d = r.onSection.signedOffset - v.layerOffset;
            v.scan.verdict = d <= 0 ? ScanVerdict::Under : ScanVerdict::Over;
            v.scan.amount = SignedRound3(d);
        }
        // Clearance comes first, since a negative amount would also pass the lining test. With a
        // 0.45 lining, a support point at 0.30 intrudes on the lining and one at -0.02 on the
        // clearance. Points judged on the lining or inner outline are tested for clearance only.
        if (v.baseAmount < -kLimitSlack)
            v.intrusion = Intrusion::Clearance;
        else if ((layer == SectionLayer::Excavation || layer == SectionLayer::Support)
                 && v.baseAmount < assigned.layers.lining - kLimitSlack)
            v.intrusion = Intrusion::Lining;
        v.outlinePosition = r.onSection.station;
        v.footXn = r.onSection.footX;
        v.footYn = r.onSection.footY;
        v.curvature = OutwardCurvature(sections.outline(range), r.onSection.station);
    } catch (const CalcError &e) {
        // Clears any partly filled result, so no amount or verdict stands beside the failure
        // message.
        v.scan = ScanResult();
        v.scan.failure = e.message();
        v.stopped = true;
    }
    return v;
}

} // namespace survey
