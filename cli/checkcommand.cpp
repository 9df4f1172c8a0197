// surveycalc-cli check: continuity of the element, profile and section tables.
//
// One line on standard output for each finding:
//   element file 'gap.txt', line 4, field 4 (起点X): position gap 50.0 mm from the end of line 3
// Curvature changes the design allows (a curve without transitions) are
// printed as notes among them and do not count:
//   element file 'jd.txt', line 3, field 8 (起点半径): note: curvature changes straight -> 3329.645 right without a transition from the end of line 2
// With --equations the equation table is judged against the element table's line:
//   equation file 'eq.txt', line 3, field 1 (断链前里程): back station 5 m behind the ahead station of line 2; ...
// With --sections the section assignment and the outline files beside it:
//   section assignment file 's.txt', line 3, field 1 (起点里程): no section assigned over 10 m from the end of line 2 ...
// Exit 0 when no table has a finding, 1 when one has, 2 when a file cannot be read.
#include "cli/clierror.h"
#include "cli/commands.h"

#include "core/base/calcerror.h"
#include "core/checks/continuity.h"
#include "core/checks/assignmentcheck.h"
#include "core/checks/equationcheck.h"
#include "core/stations/equationtable.h"
#include "core/line/elementtable.h"
#include "core/designdata/exampletables.h"
#include "core/files/gridfile.h"
#include "core/line/inverse.h"
#include "core/base/numberformat.h"
#include "core/profile/profile.h"
#include "core/base/stationrange.h"
#include "core/files/texttable.h"
#include "core/line/alignment.h"
#include "core/stations/stationequations.h"
#include "core/tunnel/sectionassignment.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace cli {
namespace {

using survey::ContinuityFinding;
using survey::FindingKind;

// An amount as a short text: `decimals` places, no trailing zeros.
QString Amount(double v, int decimals)
{
    // Fixed notation keeps an exponent out of the message. With 3 decimals, 12.34 becomes "12.340"
    // and ends as "12.34", while 5 goes "5.000", "5.", "5".
    QString text = QString::number(v, 'f', decimals);
    // Zeros are cut only when there is a decimal point. Without this test, 100 printed with 0
    // decimals would shrink to "1".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A small negative amount rounds to a signed zero: -0.0004 with 3 decimals gives "-0.000",
    // which is cut to "-0" and would otherwise be printed with its sign.
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// Puts a signed radius into words. Zero stands for a straight, a negative value turns left and a
// positive one right, so -400 reads "400 left". The sign is moved into the word, which is why the
// number itself goes through fabs.
QString Radius(double signedRadius)
{
    if (signedRadius == 0)
        return QStringLiteral("straight");
    return Amount(std::fabs(signedRadius), 3) + (signedRadius < 0 ? QStringLiteral(" left") : QStringLiteral(" right"));
}

QString What(const ContinuityFinding &f)
{
    const QString against = f.otherRow > 0 ? QStringLiteral(" from the end of line %1").arg(f.otherRow + 1) : QString();
    switch (f.kind) {
    case FindingKind::EmptyTable:
        return QStringLiteral("no rows in use (this cell is empty)");
    case FindingKind::Unreadable:
        return QStringLiteral("%1 is not a valid floating point value").arg(Quoted(f.text));
    case FindingKind::OutOfOrder:
        return QStringLiteral("out of station order, %1 m below the line before").arg(Amount(f.amount, 3));
    case FindingKind::ZeroLength:
        return QStringLiteral("zero length");
    case FindingKind::ReversedRange:
        return QStringLiteral("end station %1 m before the start").arg(Amount(-f.amount, 3));
    case FindingKind::PositionGap:
        return QStringLiteral("position gap %1 mm").arg(Amount(f.amount, 1)) + against;
    case FindingKind::AzimuthKink:
        return QStringLiteral("azimuth kink %1\"").arg(Amount(f.amount, 1)) + against;
    case FindingKind::StationGap:
        return QStringLiteral("station gap %1 m").arg(Amount(f.amount, 3)) + against;
    case FindingKind::StationOverlap:
        return QStringLiteral("station overlap %1 m").arg(Amount(f.amount, 3)) + against;
    case FindingKind::RadiusJump:
        return QStringLiteral("radius jump %1 -> %2").arg(Radius(f.previousRadius), Radius(f.nextRadius)) + against;
    case FindingKind::NotComputable:
        return QStringLiteral("element cannot be computed: %1").arg(f.text);
    case FindingKind::GradeMismatch:
        return QStringLiteral("grade in differs by %1 per mille from the grade out of line %2")
            .arg(Amount(f.amount, 3))
            .arg(f.otherRow + 1);
    case FindingKind::ElevationMismatch:
        return QStringLiteral("elevation %1 mm off the grade from line %2").arg(Amount(f.amount, 1)).arg(f.otherRow + 1);
    case FindingKind::CurveTooLong:
        return QStringLiteral("vertical curve passes the point of line %1 by %2 m")
            .arg(f.otherRow + 1)
            .arg(Amount(f.amount, 3));
    case FindingKind::CurveOverlap:
        return QStringLiteral("vertical curve overlaps the curve of line %1 by %2 m")
            .arg(f.otherRow + 1)
            .arg(Amount(f.amount, 3));
    case FindingKind::StationOutOfRange:
        return QStringLiteral("station %1 m lies beyond ±%2 m, no station of a route")
            .arg(survey::FormatGeneral(f.amount), survey::FormatGeneral(survey::MaxStation));
    case FindingKind::TooLong:
        return QStringLiteral("element %1 m long, over the %2 m any command computes")
            .arg(survey::FormatGeneral(f.amount), survey::FormatGeneral(survey::MaxElementLength));
    case FindingKind::TurnsTooFar:
        return QStringLiteral("tangent turns %1 degrees, over the full circle any command computes")
            .arg(Amount(f.amount, 1));
    case FindingKind::CurvatureReverses:
        return QStringLiteral("curvature changes from one turn to the other inside the element; export cannot write it");
    case FindingKind::SpanTooWide:
        return QStringLiteral("first start to last end %1 m, over the %2 m the inverse search covers")
            .arg(survey::FormatGeneral(f.amount), survey::FormatGeneral(survey::MaxSearchSpan));
    case FindingKind::CurvatureChange:
        return QStringLiteral("note: curvature changes %1 -> %2 without a transition")
                   .arg(Radius(f.previousRadius), Radius(f.nextRadius)) + against;
    case FindingKind::EquationUnreadable:
        return QStringLiteral("does not read: %1").arg(f.text);
    case FindingKind::EquationNoChain:
        return QStringLiteral("back and ahead station are both %1, no chain").arg(survey::FormatGeneral(f.amount));
    case FindingKind::EquationOutOfOrder:
        return QStringLiteral("back station %1 m behind the ahead station of line %2; equations go in station order")
            .arg(Amount(f.amount, 3))
            .arg(f.otherRow + 1);
    case FindingKind::EquationOffLine:
        return QStringLiteral("back station %1 lies at continuous station %2, off the line (%3 to %4)")
            .arg(survey::FormatGeneral(f.amount), Amount(f.station, 3), Amount(f.low, 3), Amount(f.high, 3));
    case FindingKind::RepeatedRange:
        return QStringLiteral("displayed stations %1 to %2 are passed %3 times under one prefix (first after %4); "
                              "a long chain repeats a stretch once")
            .arg(Amount(f.low, 3), Amount(f.high, 3))
            .arg(static_cast<int>(f.amount))
            .arg(f.otherRow > 0 ? QStringLiteral("line %1").arg(f.otherRow + 1) : QStringLiteral("the line's start"));
    case FindingKind::AssignmentUnreadable:
    case FindingKind::OutlineUnreadable:
        return QStringLiteral("does not read: %1").arg(f.text);
    case FindingKind::AssignmentGap:
        return QStringLiteral("no section assigned over %1 m from the end of line %2 (continuous stations %3 to %4)")
            .arg(Amount(f.amount, 3))
            .arg(f.otherRow + 1)
            .arg(Amount(f.low, 3), Amount(f.high, 3));
    case FindingKind::AssignmentOverlap:
        return QStringLiteral("overlaps the range of line %1 by %2 m (continuous stations %3 to %4); the later line wins there")
            .arg(f.otherRow + 1)
            .arg(Amount(f.amount, 3), Amount(f.low, 3), Amount(f.high, 3));
    case FindingKind::FootOffRoad:
        return QStringLiteral("the outline's %1 foot (Xn %2) lies %3 mm %4 the road surface")
            .arg(f.high > 0 ? QStringLiteral("right") : QStringLiteral("left"), Amount(f.low, 3),
                 Amount(std::fabs(f.amount), 1), f.amount > 0 ? QStringLiteral("above") : QStringLiteral("below"));
    }
    return {};
}

// The outcome for one input file, kept until all files have been read and judged. The header is
// stored with it because the output names the field by its column title.
struct Checked {
    QString source; // "element file 'a.txt'"
    QStringList header;
    survey::ContinuityFindings findings;
    survey::ContinuityFindings notes; // printed among the findings, not counted
};

// Reads one file into a new table that starts with no rows and has the given number of columns;
// the caller owns it. A CalcError from reading becomes a FatalError that names the source, so the
// user learns which of several files failed.
std::unique_ptr<survey::TextTable> Load(const QString &source, const QString &fileName, int columns)
{
    auto table = std::make_unique<survey::TextTable>(columns, 0);
    try {
        survey::LoadGridFile(*table, fileName);
    } catch (const survey::CalcError &e) {
        throw FatalError(QStringLiteral("cannot read %1: %2").arg(source, e.message()));
    }
    return table;
}

} // namespace

int RunCheck(const CommandLine &line)
{
    survey::ContinuityLimits limits;
    limits.positionMm = NumberOption(line, QStringLiteral("gap"), limits.positionMm);
    limits.azimuthSeconds = NumberOption(line, QStringLiteral("kink"), limits.azimuthSeconds);
    if (!(limits.positionMm >= 0) || !(limits.azimuthSeconds >= 0))
        throw UsageError(QStringLiteral("check: --gap and --kink must not be negative"));

    // Every file is read before anything is printed, so an unreadable one prints nothing.
    QList<Checked> results;
    std::unique_ptr<survey::TextTable> elements; // the line the equations are judged on
    const struct {
        const char *option;
        const char *word;
        int columns;
    } kinds[] = {{"elements", "element file", survey::ElementColumn::Count},
                 {"profile", "profile file", survey::ProfileColumn::Count},
                 {"section", "section file", survey::ElementColumn::Count}};
    for (const auto &k : kinds) {
        const QString name = QLatin1String(k.option);
        if (!line.has(name))
            continue;
        const QString source = QLatin1String(k.word) + QLatin1Char(' ') + Quoted(line.value(name));
        auto table = Load(source, line.value(name), k.columns);
        Checked c;
        c.source = source;
        if (name == QLatin1String("profile")) {
            c.header = survey::ProfileTableHeader();
            c.findings = survey::CheckProfileTable(*table, limits);
        } else {
            c.header = survey::ElementTableHeader();
            c.findings = name == QLatin1String("section") ? survey::CheckSectionTable(*table, limits)
                                                           : survey::CheckElementTable(*table, limits, &c.notes);
        }
        results.append(c);
        if (name == QLatin1String("elements"))
            elements = std::move(table);
    }
    survey::StationEquations equations; // the section assignment's stations are displayed across them
    if (line.has(QStringLiteral("equations"))) {
        const QString fileName = line.value(QStringLiteral("equations"));
        Checked c;
        c.source = QStringLiteral("equation file ") + Quoted(fileName);
        c.header = survey::EquationTableHeader();
        const auto table = Load(c.source, fileName, survey::EquationColumn::Count);
        c.findings = survey::CheckEquationTable(*table, elements.get());
        results.append(c);
        try {
            const survey::Alignment route(*elements);
            equations = survey::ReadStationEquations(
                *table, survey::LineExtent{route.element(1).startStation, route.element(route.count()).endStation});
        } catch (const survey::CalcError &) {
            // The equation table's findings say why; the assignment is read without it.
        }
    }
    if (line.has(QStringLiteral("sections"))) {
        const QString fileName = line.value(QStringLiteral("sections"));
        Checked c;
        c.source = QStringLiteral("section assignment file ") + Quoted(fileName);
        c.header = survey::SectionAssignmentHeader();
        const auto table = Load(c.source, fileName, survey::AssignmentColumn::Count);
        const survey::AssignmentFindings found =
            survey::CheckSectionAssignment(*table, equations, QFileInfo(fileName).absolutePath(), limits);
        c.findings = found.assignment;
        results.append(c);
        // An outline is named as the user named the assignment file, joined to
        // the name the assignment gives it: what the user typed stays in
        // sight, and the message reads the same on every system.
        const QDir assignmentFolder(QFileInfo(fileName).absolutePath());
        for (const survey::OutlineFindings &o : found.outlines) {
            const QString shown =
                QDir::cleanPath(QFileInfo(fileName).path() + QLatin1Char('/') + assignmentFolder.relativeFilePath(o.path));
            results.append({QStringLiteral("section file ") + Quoted(QDir::toNativeSeparators(shown)),
                            survey::ElementTableHeader(), o.findings, {}});
        }
    }

    int count = 0;
    for (const Checked &c : results) {
        count += static_cast<int>(c.findings.size());
        survey::ContinuityFindings lines = c.findings + c.notes;
        std::stable_sort(lines.begin(), lines.end(), [](const ContinuityFinding &a, const ContinuityFinding &b) {
            return a.row < b.row;
        });
        for (const ContinuityFinding &f : lines) {
            // The file's line row + 1 holds table row `row`.
            const QString text = QStringLiteral("%1, line %2, field %3 (%4): %5\n")
                                     .arg(c.source)
                                     .arg(f.row + 1)
                                     .arg(f.column + 1)
                                     .arg(c.header.value(f.column).trimmed(), What(f));
            std::fputs(text.toUtf8().constData(), stdout);
        }
    }
    std::fflush(stdout);
    if (std::ferror(stdout))
        throw FatalError(QStringLiteral("cannot write to standard output"));
    return count > 0 ? ExitRowsLeftOut : ExitSuccess;
}

} // namespace cli
