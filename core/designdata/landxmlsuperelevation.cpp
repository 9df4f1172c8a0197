// LandXML <Superelevation> into the superelevation table (landxmlroad.h
// tells the rules).
#include "core/base/numberformat.h"
#include "core/designdata/landxmlnumbers.h"
#include "core/designdata/landxmlraw.h"
#include "core/designdata/landxmlroad.h"
#include "core/line/elementtable.h"
#include "core/road/superelevationtable.h"

#include <cmath>

namespace survey {
namespace {

using namespace landxml;

// The most decimals a superelevation rate is written with.
constexpr int kRateDecimals = 6;

// A value of a <Superelevation>: its child element of the name, or its
// attribute of the name (first letter either case).
std::optional<double> SeValue(const LandXmlRawSuperelevation &se, const QString &name)
{
    // The label goes into each read below, so an error over a bad number can name the field. It
    // keeps the name as passed in, even when the lower-case attribute is the one found.
    const QString what = QStringLiteral("<Superelevation> 的 %1").arg(name);
    // A child element wins over an attribute of the same name, and its own line is passed on for
    // messages. An attribute has only the line of the <Superelevation> itself.
    if (se.children.contains(name))
        return Position(se.children.value(name), what, se.childLines.value(name));
    // FullSuperSta is also looked up as fullSuperSta. A name that already starts in lower case,
    // such as staStart, gives the same string twice, which does no harm.
    const QString lower = name.left(1).toLower() + name.mid(1);
    for (const QString &n : {name, lower})
        if (se.attrs.hasAttribute(n))
            return Position(se.attrs.value(n).toString(), what, se.line);
    // Empty means the file doesn't give the value, which callers must keep apart from a station or
    // rate of 0.
    return std::nullopt;
}

// The turn of the curve the stretch from a to b lies on: the element row
// holding its middle, or else the first curve row it overlaps.
std::optional<QString> CurveTurn(const QList<QStringList> &elements, double a, double b)
{
    // One non-zero end radius is enough, so a transition that starts from a straight (radius 0)
    // counts as a curve; a row with 0 at both ends is a straight.
    auto curve = [](const QStringList &row) {
        return ParseNumber(row[ElementColumn::StartRadius], QLatin1Char('.')) != 0 ||
               ParseNumber(row[ElementColumn::EndRadius], QLatin1Char('.')) != 0;
    };
    // The middle decides first, because a full stretch may reach a little into neighbouring
    // elements at its ends.
    const double middle = (a + b) / 2;
    for (const QStringList &row : elements) {
        const double s0 = ParseNumber(row[ElementColumn::StartStation], QLatin1Char('.'));
        const double s1 = ParseNumber(row[ElementColumn::EndStation], QLatin1Char('.'));
        // Both ends are inclusive, so a middle exactly on a joint matches either row; if one of
        // them is a straight, the curve test passes over it and the search goes on.
        if (s0 <= middle && middle <= s1 && curve(row))
            return row[ElementColumn::Turn];
    }
    // Reached when the middle lies on no curve. For a stretch from 100 to 200 with a straight up
    // to 160 and a curve from 160 to 300, the middle 150 misses, but 160 < 200 and 100 < 300 pick
    // the curve.
    for (const QStringList &row : elements) {
        const double s0 = ParseNumber(row[ElementColumn::StartStation], QLatin1Char('.'));
        const double s1 = ParseNumber(row[ElementColumn::EndStation], QLatin1Char('.'));
        // Strict comparisons: a curve that merely touches an end of the stretch doesn't overlap
        // it.
        if (s0 < b && a < s1 && curve(row))
            return row[ElementColumn::Turn];
    }
    return std::nullopt;
}

} // namespace

// Reads each superelevation's stations and rate, checks them on internal stations, takes the sense
// from the curve under the full stretch, and appends one row with displayed stations. A bad entry
// throws at once, so rows and warnings of earlier entries are already in out by then.
void ImportLandXmlSuperelevation(const LandXmlRawAlignment &a, const QList<QStringList> &elements,
                                 const StationEquations &equations, LandXmlRoadImport &out)
{
    // Numbers the rows SE1, SE2 and so on in file order, starting again with each call.
    int number = 0;
    for (const LandXmlRawSuperelevation &se : a.superelevations) {
        ++number;
        const std::optional<double> runout = SeValue(se, QStringLiteral("BeginRunoutSta"));
        const std::optional<double> level = SeValue(se, QStringLiteral("BeginRunoffSta"));
        const std::optional<double> full = SeValue(se, QStringLiteral("FullSuperSta"));
        const std::optional<double> fullEnd = SeValue(se, QStringLiteral("RunoffSta"));
        const std::optional<double> levelOut = SeValue(se, QStringLiteral("StartofRunoutSta"));
        const std::optional<double> runoutEnd = SeValue(se, QStringLiteral("EndofRunoutSta"));
        const std::optional<double> rate = SeValue(se, QStringLiteral("FullSuperelev"));
        const std::optional<double> start = SeValue(se, QStringLiteral("staStart"));
        const std::optional<double> end = SeValue(se, QStringLiteral("staEnd"));
        if (!full || !fullEnd || !rate)
            throw LandXmlError(QStringLiteral("%1：<Superelevation> 缺少 FullSuperSta、RunoffSta 或 FullSuperelev")
                                   .arg(AtLine(se.line)));
        // The start of the run-in falls back from the runout station to the level station, then
        // staStart, and last to the full station itself, which gives a run-in of no length.
        const double in = runout ? *runout : level ? *level : start.value_or(*full);
        const double outEnd = runoutEnd ? *runoutEnd : levelOut ? *levelOut : end.value_or(*fullEnd);
        // Equal neighbours pass, so a run-in or full stretch may have no length. The check uses
        // internal stations, since displayed ones can jump or repeat at a station equation.
        if (!(in <= *full && *full <= *fullEnd && *fullEnd <= outEnd))
            throw LandXmlError(QStringLiteral("%1：<Superelevation> 的里程 %2、%3、%4、%5 不是依次不减")
                                   .arg(AtLine(se.line), FormatGeneral(in), FormatGeneral(*full), FormatGeneral(*fullEnd),
                                        FormatGeneral(outEnd)));
        // Only the full stretch is looked up; the run-in and run-out may lie on straights, which
        // have no turn.
        const std::optional<QString> turn = CurveTurn(elements, *full, *fullEnd);
        if (!turn)
            throw LandXmlError(QStringLiteral("%1：<Superelevation> 的全超高段 %2 至 %3 不在曲线上")
                                   .arg(AtLine(se.line), FormatGeneral(*full), FormatGeneral(*fullEnd)));
        // The sign in the file is dropped, as the turn alone decides which side rises.
        double e = std::fabs(*rate);
        // 0.06 becomes 6, while 1 stays 1 percent and 0 stays 0. This must come before the limit
        // check, which compares percent.
        if (e < 1)
            e *= 100; // a ratio
        if (e > MaxSuperelevation)
            throw LandXmlError(QStringLiteral("%1：<Superelevation> 的 FullSuperelev %2 超过 %3%")
                                   .arg(AtLine(se.line), FormatGeneral(*rate), FormatGeneral(MaxSuperelevation)));
        const bool left = *turn == QStringLiteral("左");
        // Two stages need an outer side; a rate of 0 has none.
        const bool twoStage = e > 0 && ((runout && level && *runout < *level) || (levelOut && runoutEnd && *levelOut < *runoutEnd));
        // Conversion comes last, just before writing, so everything above compares plain internal
        // numbers.
        const auto station = [&](double internal) {
            return equations.format(equations.toDisplayed(internal), StationNotation::Metres);
        };
        // Made at the full column count so that cells can be set by column index.
        QStringList row(SuperelevationColumn::Count);
        row[SuperelevationColumn::Name] = QStringLiteral("SE%1").arg(number);
        row[SuperelevationColumn::RunIn] = station(in);
        row[SuperelevationColumn::FullFrom] = station(*full);
        row[SuperelevationColumn::FullTo] = station(*fullEnd);
        row[SuperelevationColumn::RunOut] = station(outEnd);
        // The outer side rises outwards: the left on a curve to the right.
        row[SuperelevationColumn::LeftFull] = FormatGeneral(RoundDigits(left ? -e : e, kRateDecimals));
        // The two sides are equal and opposite: a rate of 6 on a left turn gives -6 on the left
        // and 6 on the right.
        row[SuperelevationColumn::RightFull] = FormatGeneral(RoundDigits(left ? e : -e, kRateDecimals));
        row[SuperelevationColumn::Axis] = QStringLiteral("绕中线");
        row[SuperelevationColumn::Form] = twoStage ? QStringLiteral("两段") : QStringLiteral("线性");
        out.superelevationRows.append(row);
        // The row has no cell for the level stations, so one lying strictly inside the run-in or
        // run-out is reported. With a runout at 100 and a level at 120, 120 > 100 warns; where the
        // level station itself served as the start, the two are equal and nothing is said.
        if ((level && *level > in) || (levelOut && *levelOut < outEnd)) {
            LandXmlWarning w;
            w.kind = LandXmlWarningKind::SuperelevationLevel;
            w.line = se.line;
            w.element = QStringLiteral("Superelevation");
            w.declared = level.value_or(0);
            w.derived = levelOut.value_or(0);
            out.warnings << w;
        }
    }
}

} // namespace survey
