/*
 * Measures how far a surveyed point lies outside or inside a tunnel section. RunChain does the
 * work on plain numbers: it projects the point onto the route, takes the base point from there,
 * turns the point into section coordinates, shifts and turns these to suit the section at that
 * station, then projects them onto the outline. The run functions differ only in how they take
 * their input and whether texts are wanted. ExcavationTexts runs after the chain and uses the step
 * it reached to decide which texts can be made. TurnedWithSection and TurnedOutlineTable turn the
 * outline itself, the opposite way to the chain's turn of the point.
 */
#include "core/tunnel/tunnel.h"
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/base/angles.h"
#include "core/files/texttable.h"
#include "core/line/elementtable.h"

#include <cmath>
#include <optional>

namespace survey {

// The height difference is Xn, and the horizontal distance, recovered from the slope distance, is
// Yn. Differences of 3, 4 and 12 (dx, dy, dz) give d = 13 and h = sqrt(169 - 144) = 5, so the
// result is (12, 5), or (12, -5) on the left.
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
    // Read in separate statements because C++ leaves the order of evaluating call arguments open;
    // this way the first unreadable text in this order is the one reported.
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

namespace {

SectionAtStation OneSection(const CentreLine &section)
{
    // Holds the outline by reference, so the function must not outlive it. The offsets and the
    // rotation stay 0, which makes the chain skip both placing steps.
    return [&section](double) { return SectionPlace{&section}; };
}

// The chain on numbers; za is empty when its text does not read, a failure
// of the transform step (zText names it).
void RunChain(ExcavationResult &r, const CentreLine &route, const TextTable &profile, const SectionAtStation &sectionAt,
              double xa, double ya, std::optional<double> za, const QString &zText, const InverseHooks &routeHooks,
              const InverseHooks &sectionHooks)
{
    // Leaves r.reached alone, so the result still tells which steps have values.
    auto stop = [&r](ExcavationStop step, const QString &failure) {
        r.stopped = step;
        r.failure = failure;
    };
    InverseHooks hooks = routeHooks;
    // A caller's own elevation hook takes precedence over the profile.
    if (!hooks.elevation)
        hooks.elevation = [&profile](double s) { return ElevationAtStation(profile, s); };
    InverseResult onRoute = InverseStationValues(route, xa, ya, hooks);
    // The base point as its texts read back; the elevation's text is made
    // even off the route, so one that gives none fails here as it does there.
    ExcavationResult::BasePoint base;
    if (!onRoute.emptyTable) {
        base.Z0 = GeneralValue(onRoute.elevation.value);
        if (onRoute.side != LineSide::Outside) {
            base.X0 = GeneralValue(Round3(onRoute.footX));
            base.Y0 = GeneralValue(Round3(onRoute.footY));
        }
    }
    // Nothing in r is touched before this line: if the search or the reading back throws, a fresh
    // r still stands at Started and ExcavationTexts makes nothing of it.
    r.onRoute = std::move(onRoute);
    r.reached = ExcavationStep::RouteSearched;
    if (r.onRoute.emptyTable)
        return stop(ExcavationStop::RouteTableEmpty, EmptyElementTableText);
    r.elevation = r.onRoute.elevation;
    r.side = r.onRoute.side;
    if (r.side == LineSide::Outside)
        return stop(ExcavationStop::OffTheRoute, OutsideLineText);
    r.base = base;
    // Tested only after the route search, so a point off the route is reported as that even when
    // its height is unreadable too. The error object just supplies the message; it is not thrown.
    if (!za)
        return stop(ExcavationStop::TransformFailed, ConversionError(zText).message());
    double xn = 0;
    double yn = 0;
    // The reading back is guarded as well: if it fails, the point is cleared and the step does not
    // count as reached.
    try {
        r.section.point = TransformToSection(base.X0, base.Y0, base.Z0, xa, ya, *za, r.side == LineSide::Left);
        xn = GeneralValue(r.section.point.Xn);
        yn = GeneralValue(r.section.point.Yn);
    } catch (const CalcError &e) {
        r.section.point = {};
        return stop(ExcavationStop::TransformFailed, e.message());
    }
    // Set before the section is looked up, so a station without a section still gets its
    // coordinates, route offset and route station as texts.
    r.reached = ExcavationStep::Transformed;

    const SectionPlace place = sectionAt(Round3(r.onRoute.station));
    if (!place.outline)
        return stop(ExcavationStop::NoSection, NoSectionText);
    // Moves the origin from the base point to the section's own. With originHeight 1.2 and
    // axisOffset 0.5, (5.2, 3.1) becomes (4.0, 2.6). This has to come before the turn, whose pivot
    // is given in the section's system.
    if (place.axisOffset != 0 || place.originHeight != 0) {
        try {
            r.section.point = {RoundMillimetreHalfEven(checkedFinite(r.section.point.Xn - place.originHeight)),
                               RoundMillimetreHalfEven(checkedFinite(r.section.point.Yn - place.axisOffset))};
        } catch (const CalcError &e) {
            return stop(ExcavationStop::TransformFailed, e.message());
        }
        xn = GeneralValue(r.section.point.Xn);
        yn = GeneralValue(r.section.point.Yn);
    }
    // The inverse of TurnedWithSection; change the signs in both or neither. For a quarter turn
    // about (0, 0), the measured point (2, 0) comes back to (0, 2).
    if (place.rotation != 0) {
        // The outline turned by the rotation: the point turned back instead.
        const double c = std::cos(place.rotation);
        const double s = std::sin(place.rotation);
        const double u = yn - place.pivotYn;
        const double v = xn - place.pivotXn;
        try {
            r.section.point = {RoundMillimetreHalfEven(checkedFinite(place.pivotXn - u * s + v * c)),
                               RoundMillimetreHalfEven(checkedFinite(place.pivotYn + u * c + v * s))};
        } catch (const CalcError &e) {
            return stop(ExcavationStop::TransformFailed, e.message());
        }
        xn = GeneralValue(r.section.point.Xn);
        yn = GeneralValue(r.section.point.Yn);
    }
    // The outline is searched like a route, with Xn as its X and Yn as its Y.
    r.onSection = InverseStationValues(*place.outline, xn, yn, sectionHooks);
    r.reached = ExcavationStep::SectionSearched;
    if (r.onSection.emptyTable)
        return stop(ExcavationStop::SectionTableEmpty, EmptyElementTableText);
    // Counts as a finished run: stopped stays None and the numbers are not filled in.
    if (r.onSection.side == LineSide::Outside) {
        r.values.outsideSection = true;
        return;
    }
    // Rounded like the texts: Round3 of the distance, then its side's sign.
    const auto signedRound3 = [](double signedDistance) {
        return signedDistance < 0 ? -Round3(-signedDistance) : Round3(signedDistance);
    };
    r.values.station = Round3(r.onRoute.station);
    r.values.routeOffset = signedRound3(r.onRoute.signedOffset);
    // Taken from the side, not from the rounded amount: a point 0.0004 inside has an amount of 0
    // but is still under-break.
    r.values.underBreak = r.onSection.side == LineSide::Left;
    r.values.amount = signedRound3(r.onSection.signedOffset);
}

} // namespace

void ExcavationTexts(ExcavationResult &r)
{
    // Each return below matches a step of RunChain, so no text is made from fields that the chain
    // did not fill.
    if (r.reached == ExcavationStep::Started)
        return;
    r.onRoute.texts = InverseTextsOf(r.onRoute);
    if (r.onRoute.emptyTable)
        return;
    r.X0 = r.onRoute.texts.footX;
    r.Y0 = r.onRoute.texts.footY;
    r.Z0 = r.onRoute.texts.elevation;
    if (r.reached == ExcavationStep::RouteSearched)
        return;
    // Formats the point as last placed, after any shift and turn.
    r.section.Xn = FormatGeneral(r.section.point.Xn);
    r.section.Yn = FormatGeneral(r.section.point.Yn);
    r.routeOffset = r.onRoute.texts.offset;
    r.routeStation = r.onRoute.texts.station;
    if (r.reached == ExcavationStep::Transformed)
        return;
    r.onSection.texts = InverseTextsOf(r.onSection);
    if (r.onSection.emptyTable)
        return;
    r.verdict = ExcavationVerdict(r.onSection);
    // Overwrites the route texts set above, so that they agree with the verdict.
    if (r.onSection.side == LineSide::Outside) {
        r.routeOffset = OutsideLineText;
        r.routeStation = OutsideLineText;
    }
}

void RunExcavationValues(ExcavationResult &r, const CentreLine &route, const TextTable &profile,
                         const CentreLine &section, double xa, double ya, double za, const InverseHooks &routeHooks,
                         const InverseHooks &sectionHooks)
{
    // The height is already a number, so the empty text, meant for naming an unreadable one, is
    // not used.
    RunChain(r, route, profile, OneSection(section), xa, ya, za, QString(), routeHooks, sectionHooks);
}

void RunExcavationValues(ExcavationResult &r, const CentreLine &route, const TextTable &profile,
                         const SectionAtStation &sectionAt, double xa, double ya, double za,
                         const InverseHooks &routeHooks, const InverseHooks &sectionHooks)
{
    RunChain(r, route, profile, sectionAt, xa, ya, za, QString(), routeHooks, sectionHooks);
}

void RunExcavationInto(ExcavationResult &r, const CentreLine &route, const TextTable &profile,
                       const CentreLine &section, const QString &xa, const QString &ya, const QString &za,
                       const InverseHooks &routeHooks, const InverseHooks &sectionHooks)
{
    // X and Y are read before anything else; Z by the transform step.
    const double x = ParseNumber(xa);
    const double y = ParseNumber(ya);
    double z = 0;
    // Does not throw on a bad height, so the route search still runs and its values are kept.
    const bool zRead = TryParseNumber(za, z);
    try {
        RunChain(r, route, profile, OneSection(section), x, y, zRead ? std::optional<double>(z) : std::nullopt, za, routeHooks,
                 sectionHooks);
    } catch (const CalcError &) {
        // Makes the texts of the steps reached before the failure goes on to the caller.
        ExcavationTexts(r);
        throw;
    }
    ExcavationTexts(r);
}

ExcavationResult RunExcavation(const CentreLine &route, const TextTable &profile, const CentreLine &section,
                               const QString &xa, const QString &ya, const QString &za,
                               const InverseHooks &routeHooks, const InverseHooks &sectionHooks)
{
    // Local, so a throw loses the steps reached; a caller that needs them must use
    // RunExcavationInto.
    ExcavationResult r;
    RunExcavationInto(r, route, profile, section, xa, ya, za, routeHooks, sectionHooks);
    return r;
}

// Unlike the chain's turn, this does not round. For a quarter turn about (0, 0), the point (0, 2)
// on the right goes to (2, 0), straight above the pivot.
SectionPoint TurnedWithSection(const SectionPlace &place, double xn, double yn)
{
    const double c = std::cos(place.rotation);
    const double s = std::sin(place.rotation);
    const double u = yn - place.pivotYn; // across, right positive
    const double v = xn - place.pivotXn; // up
    return {checkedFinite(place.pivotXn + u * s + v * c), checkedFinite(place.pivotYn + u * c - v * s)};
}

std::unique_ptr<TextTable> TurnedOutlineTable(const TextTable &outline, const SectionPlace &place)
{
    // Starts as a copy of all texts; only the start point and azimuth of readable elements are
    // overwritten.
    auto turned = std::make_unique<TextTable>(outline.columns(), 0);
    turned->setTexts(outline.texts());
    turned->setFixedRows(outline.fixedRows());
    const int count = CountElements(outline);
    for (int row = 1; row <= count; ++row) {
        Tinput e;
        // Guards the reading alone: a value that overflows in the turn below ends the function
        // with its exception.
        try {
            e = ReadElement(outline, row);
        } catch (const CalcError &) {
            continue;
        }
        // StartX holds Xn and StartY holds Yn. The azimuth is written without being brought into a
        // full circle: 30 degrees less a quarter turn gives -60.
        const SectionPoint start = TurnedWithSection(place, e.startX, e.startY);
        turned->setCell(row, ElementColumn::StartX, FormatGeneral(start.Xn));
        turned->setCell(row, ElementColumn::StartY, FormatGeneral(start.Yn));
        // An azimuth runs clockwise from Xn towards Yn: a counter-clockwise turn takes it back.
        turned->setCell(row, ElementColumn::StartAzimuth,
                        FormatGeneral(checkedFinite(e.startAzimuth - place.rotation * kDegreesPerRadian)));
    }
    return turned;
}

} // namespace survey
