#include "core/tunnel/tunnel.h"
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"

#include <cmath>

namespace survey {

SectionPoint TransformToSection(double x0, double y0, double z0, double xa, double ya, double za, bool leftSide)
{
    const double dz = checkedFinite(za - z0);
    const double dy = checkedFinite(ya - y0);
    const double dx = checkedFinite(xa - x0);
    const double d = checkedSqrt(checkedFinite(dz * dz + dy * dy + dx * dx));
    // D^2 - dz^2 can come out a few units of the last place below zero for a
    // point straight above the base point; that is a horizontal distance of 0.
    double h = checkedSqrt(std::max(0.0, checkedFinite(d * d - dz * dz)));
    if (leftSide)
        h = -h;
    return {RoundMillimetreHalfEven(dz), RoundMillimetreHalfEven(h)};
}

SectionTexts TransformToSectionTexts(const QString &x0, const QString &y0, const QString &z0, const QString &xa,
                                     const QString &ya, const QString &za, const QString &side)
{
    const double vx0 = ParseNumber(x0);
    const double vy0 = ParseNumber(y0);
    const double vz0 = ParseNumber(z0);
    const double vxa = ParseNumber(xa);
    const double vya = ParseNumber(ya);
    const double vza = ParseNumber(za);
    const SectionPoint p = TransformToSection(vx0, vy0, vz0, vxa, vya, vza, side == LeftSideText);
    return {FormatGeneral(p.Xn), FormatGeneral(p.Yn), p};
}

QString SideText(LineSide side, const QString &currentSide)
{
    switch (side) {
    case LineSide::Left:
        return LeftSideText;
    case LineSide::Right:
        return RightSideText;
    case LineSide::Outside:
        break;
    }
    return currentSide;
}

QString ExcavationVerdict(const InverseResult &onSection)
{
    // Left of the outline's running direction is inside the section.
    return SidedDistanceText(onSection.side, std::abs(onSection.signedOffset), QStringLiteral("欠挖"),
                             QStringLiteral("超挖"));
}

void RunExcavationInto(ExcavationResult &r, const CentreLine &route, const TextTable &profile,
                       const CentreLine &section, const QString &xa, const QString &ya, const QString &za,
                       const InverseHooks &routeHooks, const InverseHooks &sectionHooks)
{
    auto stop = [&r](ExcavationStop step, const QString &failure) {
        r.stopped = step;
        r.failure = failure;
    };
    InverseHooks hooks = routeHooks;
    if (!hooks.elevation)
        hooks.elevation = [&profile](double s) { return ElevationAtStation(profile, s); };
    r.onRoute = InverseStation(route, xa, ya, hooks);
    r.reached = ExcavationStep::RouteSearched;
    if (r.onRoute.emptyTable)
        return stop(ExcavationStop::RouteTableEmpty, EmptyElementTableText);
    r.elevation = r.onRoute.elevation;
    r.X0 = r.onRoute.texts.footX;
    r.Y0 = r.onRoute.texts.footY;
    r.Z0 = r.onRoute.texts.elevation;
    r.side = r.onRoute.side;
    if (r.side == LineSide::Outside)
        return stop(ExcavationStop::OffTheRoute, OutsideLineText);
    try {
        r.section = TransformToSectionTexts(r.X0, r.Y0, r.Z0, xa, ya, za, SideText(r.side, RightSideText));
    } catch (const CalcError &e) {
        return stop(ExcavationStop::TransformFailed, e.message());
    }
    r.reached = ExcavationStep::Transformed;
    r.routeOffset = r.onRoute.texts.offset;
    r.routeStation = r.onRoute.texts.station;

    r.onSection = InverseStation(section, r.section.Xn, r.section.Yn, sectionHooks);
    r.reached = ExcavationStep::SectionSearched;
    if (r.onSection.emptyTable)
        return stop(ExcavationStop::SectionTableEmpty, EmptyElementTableText);
    r.verdict = ExcavationVerdict(r.onSection);
    if (r.onSection.side == LineSide::Outside) {
        r.routeOffset = OutsideLineText;
        r.routeStation = OutsideLineText;
        r.values.outsideSection = true;
        return;
    }
    // Rounded like the texts: Round3 of the distance, then its side's sign.
    const auto signedRound3 = [](double signedDistance) {
        return signedDistance < 0 ? -Round3(-signedDistance) : Round3(signedDistance);
    };
    r.values.station = Round3(r.onRoute.station);
    r.values.routeOffset = signedRound3(r.onRoute.signedOffset);
    r.values.underBreak = r.onSection.side == LineSide::Left;
    r.values.amount = signedRound3(r.onSection.signedOffset);
}

ExcavationResult RunExcavation(const CentreLine &route, const TextTable &profile, const CentreLine &section,
                               const QString &xa, const QString &ya, const QString &za,
                               const InverseHooks &routeHooks, const InverseHooks &sectionHooks)
{
    ExcavationResult r;
    RunExcavationInto(r, route, profile, section, xa, ya, za, routeHooks, sectionHooks);
    return r;
}

} // namespace survey
