/*
 * Judges measured points against a tunnel's assigned sections and writes a row per point,
 * statistics, or the layer thickness between two scans. The three row functions all send their
 * points through CheckPoint, which turns a record into a verdict or a reason for leaving it out.
 * That step runs under the job count in worker callbacks, so the route is parsed beforehand and
 * the callbacks share it read-only. In the thickness run the first scan must be taken in and its
 * profiles finished before a point of the second is measured.
 */
#include "cli/sectionexcavation.h"
#include "cli/clierror.h"
#include "cli/commands.h"
#include "cli/equationoption.h"
#include "cli/pointrows.h"
#include "cli/runreport.h"
#include "cli/tableoutput.h"

#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/line/alignment.h"
#include "core/stations/stationequations.h"
#include "core/tunnel/layerthickness.h"
#include "core/tunnel/thicknessscan.h"
#include "core/tunnel/sectionstatstable.h"
#include "core/tunnel/tunnel.h"

#include <cmath>

namespace cli {
namespace {

// One point: its verdict, or why it has none before the chain ran.
struct SectionPointCheck {
    // Empty means the point goes on to be used; any text is the reason reported for its row.
    QString leftOut;
    // Set even when leftOut holds a reason, because the summary run hands the verdict on either
    // way.
    survey::SectionVerdict verdict;
};

// Runs inside the worker callbacks, so it works on const inputs and its own locals. The equations
// affect only the station text in a message, not the verdict; null gives the plain internal
// station.
SectionPointCheck CheckPoint(const survey::Alignment &route, const survey::TextTable &profile,
                             const survey::TunnelSections &sections, survey::SectionLayer layer,
                             const survey::StationEquations *equations, const PointRecord &p)
{
    SectionPointCheck c;
    survey::ScanPoint point;
    // The first coordinate that does not read ends the parsing, so a bad X hides a bad Y in the
    // message.
    try {
        point.x = survey::ParseNumber(p.coords[0]);
        point.y = survey::ParseNumber(p.coords[1]);
        point.z = survey::ParseNumber(p.coords[2]);
    } catch (const survey::CalcError &e) {
        c.leftOut = e.message();
        // The reason goes into the verdict as well, since the summary's statistics are given the
        // verdict and not leftOut.
        c.verdict.scan.failure = c.leftOut;
        return c;
    }
    c.verdict = survey::CheckSectionPoint(route, profile, sections, layer, point);
    const survey::SectionVerdict &v = c.verdict;
    // Left out as the run with one outline leaves points out, and for a
    // station no range holds.
    if (v.noSection)
        c.leftOut = QStringLiteral("no section is assigned at station %1 (%2)")
                        .arg(equations ? FoundStationText(*equations, v.routeStation)
                                       : survey::FormatGeneral(v.routeStation),
                             survey::NoSectionText);
    else if (v.stopped)
        c.leftOut = v.scan.offRoute ? QStringLiteral("the point lies beyond the ends of the route (")
                                          + survey::OutsideLineText + QLatin1Char(')')
                                    : v.scan.failure;
    else
        c.leftOut = ElevationLeftOutReason(v.elevation);
    return c;
}

// The side is carried by routeSide, so the sign of the offset is dropped: -3.2 is passed on as
// 3.2. The survey:: prefix is needed, as this function has the same name.
QString OffsetText(const survey::SectionVerdict &v)
{
    return survey::OffsetText(v.routeSide, std::fabs(v.scan.routeOffset));
}

} // namespace

survey::SectionLayer LayerOption(const CommandLine &line)
{
    survey::SectionLayer layer = survey::SectionLayer::Excavation;
    // ReadSectionLayer runs only when the option is present, so without it the default set above
    // stays; with it, the layer comes back through the second argument.
    if (line.has(QStringLiteral("layer")) && !survey::ReadSectionLayer(line.value(QStringLiteral("layer")), layer))
        throw UsageError(QStringLiteral("--layer %1: the layers are 开挖轮廓线 (excavation), 初支 (support), "
                                        "二衬 (lining) and 设计内轮廓 (inner)")
                             .arg(Quoted(line.value(QStringLiteral("layer")))));
    return layer;
}

// Writes the header first, then lets the compute callback build each row's cells or give the
// reason it has none. The cells must keep the header's order of fourteen columns in both kinds of
// row below.
void SectionExcavationRows(const survey::Alignment &route, const survey::TextTable &profile,
                           const survey::TunnelSections &sections, survey::SectionLayer layer, PointSource &points,
                           TableOutput &out, RunReport &report, int jobs, const survey::StationEquations *equations)
{
    out.writeRow({QStringLiteral("name"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"),
                  QStringLiteral("超欠挖"), QStringLiteral("实测点位置"), QStringLiteral("实测点里程"),
                  QStringLiteral("Xn"), QStringLiteral("Yn"), QStringLiteral("断面轮廓"), QStringLiteral("衬砌类型"),
                  QStringLiteral("判断层"), QStringLiteral("断面位置"), QStringLiteral("侵限")});
    // Columns count from 0, so 9 is 断面轮廓 and 13 is 侵限. A column added to the header shifts these
    // numbers and both cell lists.
    out.setTextColumns({0, 4, 5, 9, 10, 11, 13});
    route.stretches(); // parse the route once, before the threads read it
    const QString layerText = survey::SectionLayerText(layer);
    // Holds references to the locals of this function, so it must not be kept beyond this call.
    auto compute = [&](const PointRecord &p) {
        const SectionPointCheck c = CheckPoint(route, profile, sections, layer, equations, p);
        if (!c.leftOut.isEmpty())
            return RowOutcome::LeftOut(c.leftOut);
        const survey::SectionVerdict &v = c.verdict;
        const survey::ScanResult &s = v.scan;
        const survey::SectionPointTexts section = survey::SectionPointTextsOf(sections, v.range, v.intrusion);
        RowOutcome row;
        const QString xn = survey::FormatGeneral(s.sectionXn);
        const QString yn = survey::FormatGeneral(s.sectionYn);
        // Such a point is still a row and not left out. The outside text fills the three cells for
        // amount, place and station, Xn, Yn and the section are kept, and two empty cells at the
        // end keep the count at fourteen.
        if (s.verdict == survey::ScanVerdict::Outside) {
            const QString off = survey::OutsideLineText;
            row.cells = {p.name, p.coords[0], p.coords[1], p.coords[2], off, off, off, xn, yn,
                         section.outline, section.supportClass, layerText, QString(), QString()};
            return row;
        }
        const QString station = equations ? FoundStationText(*equations, v.routeStation)
                                          : survey::FormatGeneral(v.routeStation);
        row.cells = {p.name, p.coords[0], p.coords[1], p.coords[2], survey::ScanAmountText(s), OffsetText(v), station, xn, yn,
                     section.outline, section.supportClass, layerText,
                     survey::FormatGeneral(survey::Round3(v.outlinePosition)), section.intrusion};
        return row;
    };
    WritePointRows(points, jobs, compute, out, report);
}

// Writes nothing until every point has been through the builder, because the bands are complete
// only then.
void SectionExcavationSummaryRows(const survey::Alignment &route, const survey::TextTable &profile,
                                  const survey::TunnelSections &sections, survey::SectionLayer layer,
                                  PointSource &points, const survey::ScanTolerance &tolerance, double bandWidth,
                                  const survey::AreaLimits &limits, TableOutput &out, RunReport &report, int jobs,
                                  const survey::StationEquations *equations, bool byType)
{
    // Lets the code below use a reference when no equations are given. It is declared before the
    // builder so that it outlives it. CheckPoint still gets the pointer, as null there selects the
    // plain station text.
    const survey::StationEquations noEquations;
    const survey::StationEquations &bandEquations = equations ? *equations : noEquations;
    survey::SectionStatisticsBuilder statistics(sections, tolerance, bandWidth, limits, bandEquations);
    route.stretches();
    RunPointsInOrder<SectionPointCheck>(
        points, jobs, [&](const PointRecord &p) { return CheckPoint(route, profile, sections, layer, equations, p); },
        [&](const PointRecord &p, SectionPointCheck &&c) {
            // Added before leftOut is looked at, so a point left out reaches the statistics too
            // and is also reported by name.
            statistics.add(c.verdict);
            if (!c.leftOut.isEmpty())
                report.rowLeftOut(PointRowName(points.name(), p), c.leftOut);
        },
        report);
    // Both tables are views of this one result. The same byType flag has to choose the header and
    // the rows, or their columns would not match.
    const survey::SectionStatistics result = statistics.result();
    out.writeRow(byType ? survey::SectionTypeHeader() : survey::SectionStatisticsHeader());
    for (const QStringList &row :
         byType ? survey::SectionTypeRows(result) : survey::SectionStatisticsRows(result, sections, limits, bandEquations))
        out.writeRow(row);
    report.finish();
}

// Makes two passes: the points of the first scan build the profiles, then each point of the second
// is measured against them. With run.summary the second pass only collects, and the table is
// written at the end.
void SectionThicknessRows(const survey::Alignment &route, const survey::TextTable &profile,
                          const survey::TunnelSections &sections, const ThicknessRun &run, PointSource &before,
                          PointSource &after, TableOutput &out, RunReport &report, int jobs,
                          const survey::StationEquations *equations)
{
    route.stretches(); // parse the route once, before the threads read it
    // The profiles and their statistics are cut in displayed stations across
    // the equations, as the scan statistics are: a band never spans a break.
    const survey::StationEquations noEquations;
    const survey::StationEquations &bandEquations = equations ? *equations : noEquations;
    survey::ThicknessProfiles profiles(sections, run.layer, run.bandWidth, run.maximumGap, bandEquations);
    // One check serves both scans, so they are judged on the same route, sections and layer.
    const auto check = [&](const PointRecord &p) {
        return CheckPoint(route, profile, sections, run.layer, equations, p);
    };
    RunPointsInOrder<SectionPointCheck>(
        before, jobs, check,
        [&](const PointRecord &p, SectionPointCheck &&c) {
            if (!c.leftOut.isEmpty())
                report.rowLeftOut(PointRowName(before.name(), p), c.leftOut);
            else
                profiles.addBefore(c.verdict);
        },
        report);
    // Has to come between the two passes: measure is called from the workers of the second one and
    // needs the completed profiles.
    profiles.finish();

    // The worker's result for one point. The thickness keeps its default value unless the point
    // was judged and checked, and the second callback tests the same two conditions before reading
    // it.
    struct Measured {
        SectionPointCheck check;
        survey::ThicknessPoint thickness;
    };
    if (!run.summary) {
        out.writeRow(QStringList{QStringLiteral("name"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")}
                     + survey::ThicknessPointHeader());
        // The four point columns come first, so column 4 is the first of ThicknessPointHeader and
        // column 11 its eighth.
        out.setTextColumns({0, 4, 5, 6, 7, 11});
    }
    survey::ThicknessStatisticsBuilder statistics(run.bandWidth, bandEquations);
    RunPointsInOrder<Measured>(
        after, jobs,
        [&](const PointRecord &p) {
            Measured m{check(p), {}};
            if (m.check.leftOut.isEmpty() && m.check.verdict.scan.checked())
                m.thickness = profiles.measure(m.check.verdict);
            return m;
        },
        [&](const PointRecord &p, Measured &&m) {
            const survey::SectionVerdict &v = m.check.verdict;
            QString why = m.check.leftOut;
            // A reason from CheckPoint wins; the outside text is only for a point that has none
            // and still was not checked.
            if (why.isEmpty() && !v.scan.checked())
                why = survey::OutsideLineText;
            if (!why.isEmpty()) {
                report.rowLeftOut(PointRowName(after.name(), p), why);
                return;
            }
            // Comes before the status test, so points without a measured thickness are counted
            // with their status. The summary returns right after and does not report them one by
            // one; the row run does.
            statistics.add(m.thickness);
            if (run.summary)
                return;
            if (m.thickness.status != survey::ThicknessStatus::Measured) {
                report.rowLeftOut(PointRowName(after.name(), p),
                                  survey::ThicknessStatusText(m.thickness.status, run.maximumGap));
                return;
            }
            const QString station = equations ? FoundStationText(*equations, v.routeStation)
                                              : survey::FormatGeneral(v.routeStation);
            out.writeRow(QStringList{p.name, p.coords[0], p.coords[1], p.coords[2]}
                         + survey::ThicknessPointTexts(sections, run.layer, station, v.scan, survey::PlaceOf(v),
                                                       m.thickness, run.maximumGap));
        },
        report);
    if (run.summary) {
        out.writeRow(survey::ThicknessStatisticsHeader());
        for (const QStringList &row : survey::ThicknessStatisticsRows(statistics.result(), sections))
            out.writeRow(row);
    }
    report.finish();
}

} // namespace cli
