/*
 * Judges a measured point against a tunnel outline. RunExcavation finds the point's foot on the
 * route, moves the point into the section's system with that foot as origin, then searches the
 * outline with the same inverse routine, taking height as X and horizontal distance as Y. The
 * steps hand on written texts, so each works on the figures shown, and the first character of an
 * offset text decides the side.
 */
#include "core/tunnel.h"
#include "core/calcerror.h"
#include "core/numberformat.h"

#include <cmath>

namespace survey {

// From base (0, 0, 10) to point (3, 4, 12), dz = 2 and d * d = 29, so h = sqrt(29 - 4) = 5, or -5
// on the left side.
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
    // Separate statements fix the reading order, and so which bad text is reported first; C++
    // leaves the order of call arguments open.
    const double vx0 = ParseNumber(x0);
    const double vy0 = ParseNumber(y0);
    const double vz0 = ParseNumber(z0);
    const double vxa = ParseNumber(xa);
    const double vya = ParseNumber(ya);
    const double vza = ParseNumber(za);
    const SectionPoint p = TransformToSection(vx0, vy0, vz0, vxa, vya, vza, side == LeftSideText);
    return {FormatGeneral(p.Xn), FormatGeneral(p.Yn), p};
}

QString SideFromOffsetText(const QString &offsetText, const QString &currentSide)
{
    if (offsetText.startsWith(QStringLiteral("左")))
        return LeftSideText;
    if (offsetText.startsWith(QStringLiteral("右")))
        return RightSideText;
    return currentSide;
}

// The four characters dropped are those of "左边距=": "左边距=0.050" becomes "欠挖0.050".
QString ExcavationVerdict(const QString &t)
{
    QString verdict;
    if (t.startsWith(QStringLiteral("左")))
        verdict = QStringLiteral("欠挖");
    else if (t.startsWith(QStringLiteral("右")))
        verdict = QStringLiteral("超挖");
    return verdict + (t.size() > 4 ? t.mid(4) : QString());
}

ExcavationResult RunExcavation(const CentreLine &route, const TextTable &profile, const CentreLine &section,
                               const QString &xa, const QString &ya, const QString &za,
                               const InverseHooks &routeHooks, const InverseHooks &sectionHooks)
{
    InverseHooks hooks = routeHooks;
    // The profile only fills in where the caller gave no elevation hook. It is held by reference,
    // which suffices because the hooks copy ends with this call.
    if (!hooks.elevation)
        hooks.elevation = [&profile](double s) { return ElevationAtStation(profile, s); };
    const InverseResult onRoute = InverseStation(route, xa, ya, hooks);
    if (onRoute.emptyTable)
        throw CalcError(EmptyElementTableText);

    ExcavationResult r;
    r.elevation = onRoute.elevation;
    r.X0 = onRoute.texts.footX;
    r.Y0 = onRoute.texts.footY;
    r.Z0 = onRoute.texts.elevation;
    // An offset text pointing to neither side counts as right.
    r.side = SideFromOffsetText(onRoute.texts.offset, RightSideText);
    r.section = TransformToSectionTexts(r.X0, r.Y0, r.Z0, xa, ya, za, r.side);
    r.routeOffset = onRoute.texts.offset;
    r.routeStation = onRoute.texts.station;

    const InverseResult onSection = InverseStation(section, r.section.Xn, r.section.Yn, sectionHooks);
    if (onSection.emptyTable)
        throw CalcError(EmptyElementTableText);
    const QString t = onSection.texts.offset;
    r.verdict = ExcavationVerdict(t);
    r.values.station = Round3(onRoute.station);
    r.values.routeOffset = r.side == LeftSideText ? -Round3(onRoute.offset) : Round3(onRoute.offset);
    // Taken from the text and not from the sign of amount, which cannot tell the sides apart at 0.
    r.values.underBreak = t.startsWith(QStringLiteral("左"));
    r.values.amount = r.values.underBreak ? -Round3(onSection.offset) : Round3(onSection.offset);
    // This comes last because it wipes the numbers filled in above. The base point, side and
    // section coordinates stay as computed.
    if (t == OutsideLineText) {
        r.values = {};
        r.values.outsideSection = true;
        r.verdict = OutsideLineText;
        r.routeOffset = OutsideLineText;
        r.routeStation = OutsideLineText;
    }
    return r;
}

} // namespace survey
