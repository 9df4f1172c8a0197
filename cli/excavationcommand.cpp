// surveycalc-cli excavation: over/under-excavation of measured tunnel points.
#include "cli/clierror.h"
#include "cli/commands.h"
#include "cli/equationoption.h"
#include "cli/inputtables.h"
#include "cli/pointrows.h"
#include "cli/roadoptions.h"
#include "cli/runreport.h"
#include "cli/sectionexcavation.h"
#include "cli/tableoutput.h"
#include "cli/terminal.h"

#include "core/line/alignment.h"
#include "core/base/calcerror.h"
#include "core/profile/profile.h"
#include "core/tunnel/scanstatstable.h"
#include "core/road/roaddesign.h"
#include "core/road/roadtilt.h"
#include "core/tunnel/sectionlibrary.h"
#include "core/tunnel/tunnel.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace cli {
namespace {

// Why a point's row is left out when the chain stopped before its end. A
// point off the ends of the route has no base point: say it plainly.
QString StopText(const survey::ExcavationResult &r)
{
    if (r.stopped == survey::ExcavationStop::OffTheRoute)
        return QStringLiteral("the point lies beyond the ends of the route (") + survey::OutsideLineText
            + QLatin1Char(')');
    // Any other stop is told with the chain's own text. That text has to say something: an empty
    // leftOut means a result that stands, so a stopped point with no text would be written as a
    // good row.
    return r.failure;
}

// A tolerance option in millimetres, as metres; a negative one is a UsageError.
double MillimetreOption(const CommandLine &line, const QString &name, double fallbackMetres)
{
    // The fallback comes in metres and is turned into millimetres first, so a default and a typed
    // value go through the same check and the same division: 0.05 becomes 50 and returns as 0.05.
    // Zero is accepted.
    constexpr double kMillimetresPerMetre = 1000.0;
    const double mm = NumberOption(line, name, fallbackMetres * kMillimetresPerMetre);
    if (mm < 0)
        throw UsageError(QStringLiteral("--%1 must not be negative").arg(name));
    return mm / kMillimetresPerMetre;
}

// One point through the chain: its result, or why its row is left out.
struct PointCheck {
    QString leftOut; // empty when the result stands
    // Set where CheckPoint catches a CalcError. A chain that merely stopped leaves it false,
    // because its result still tells where and why it stopped.
    bool threw = false; // a failure before the chain had a result
    survey::ExcavationResult result;
};

// A point as the statistics count it, the way the batch window counts it: a
// point whose row is left out is a failure (beyond the route's ends, or not).
survey::ScanResult ScanResultOf(const PointCheck &c)
{
    // Without a throw the result is judged as it is, even when the chain stopped early. After a
    // throw the result is still the default one and says nothing about the point, so a failed one
    // is made from the text.
    if (!c.threw)
        return survey::ScanResultOf(c.result);
    survey::ScanResult failed;
    failed.failure = c.leftOut;
    return failed;
}

// Runs one point through the chain and turns each way it can fail into leftOut, so the callers
// need a single test, leftOut.isEmpty(). It reads three coordinates, which is why the point files
// are opened with 3. kept is handed to the chain through its hooks and belongs to the calling
// worker, so two threads must not pass the same one.
PointCheck CheckPoint(const survey::Alignment &route, const survey::TextTable &profile,
                      const survey::Alignment &section, const PointRecord &p, survey::ChainPoints &kept)
{
    PointCheck c;
    try {
        c.result = survey::RunExcavation(route, profile, section, p.coords[0], p.coords[1], p.coords[2],
                                         kept.routeHooks(), kept.sectionHooks());
        // The stop is tested first: the elevation is worth judging when the chain ran to its end,
        // and an early stop has the better reason to give.
        if (c.result.stopped != survey::ExcavationStop::None)
            c.leftOut = StopText(c.result);
        else
            c.leftOut = ElevationLeftOutReason(c.result.elevation);
    } catch (const survey::CalcError &e) {
        // A CalcError costs this point its row and the run goes on. Other exceptions are not
        // caught here.
        c.leftOut = e.message();
        c.threw = true;
    }
    return c;
}

} // namespace

// Streams the points through CheckPoint on the workers, feeds the outcomes one by one to the
// statistics builder, and writes the table after the last point. Nothing reaches the output while
// points are still being read.
void ExcavationSummaryRows(const survey::Alignment &route, const survey::TextTable &profile,
                           const survey::Alignment &section, PointSource &points,
                           const survey::ScanTolerance &tolerance, double bandWidth, TableOutput &out,
                           RunReport &report, int jobs, const survey::StationEquations *equations)
{
    // The statistics take one result at a time, in the order of the points:
    // the points stream through, computed on `jobs` threads.
    const survey::StationEquations noEquations;
    // A reference to one of two objects that both live until the function returns, so the builder
    // and the final rows use the same equations. Without --equations that is the empty set above.
    const survey::StationEquations &bandEquations = equations ? *equations : noEquations;
    survey::ScanStatisticsBuilder statistics(tolerance, bandWidth, bandEquations);
    route.stretches(); // parse both tables once, before the threads read them
    section.stretches();
    // One slot a worker, picked by the worker index, so no lock is needed. The size is fixed
    // before the run, as growing the vector would move slots in use; a jobs value of 0 or less
    // still gives one slot.
    std::vector<survey::ChainPoints> kept(static_cast<size_t>(std::max(jobs, 1)));
    RunPointsInOrder<PointCheck>(
        points, jobs,
        [&](const PointRecord &p, int worker) {
            return CheckPoint(route, profile, section, p, kept[static_cast<size_t>(worker)]);
        },
        [&](const PointRecord &p, PointCheck &&c) {
            // A left-out point is counted too, before it is reported, so the statistics cover the
            // same points as the file, failures included.
            statistics.add(ScanResultOf(c));
            if (!c.leftOut.isEmpty())
                report.rowLeftOut(PointRowName(points.name(), p), c.leftOut);
        },
        report);
    out.writeRow(survey::ScanStatisticsHeader());
    for (const QStringList &row :
         survey::ScanStatisticsRows(statistics.result(), survey::StationForm::Metres, bandEquations))
        out.writeRow(row);
    report.finish();
}

// Writes one row a point: the lambda turns a point into cells or a reason, and WritePointRows does
// the writing and reporting. The nine cells must keep the order of the nine header texts.
void ExcavationRows(const survey::Alignment &route, const survey::TextTable &profile, const survey::Alignment &section,
                    PointSource &points, TableOutput &out, RunReport &report, int jobs,
                    const survey::StationEquations *equations)
{
    out.writeRow({QStringLiteral("name"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"),
                  QStringLiteral("超欠挖"), QStringLiteral("实测点位置"), QStringLiteral("实测点里程"),
                  QStringLiteral("Xn"), QStringLiteral("Yn")});
    // Columns are counted from 0, so 4 is the verdict and 5 the offset text; adding a column
    // before them means changing these numbers.
    out.setTextColumns({0, 4, 5}); // the point's name, the verdict, the side with its offset
    route.stretches(); // parse both tables once, before the threads read them
    section.stretches();
    std::vector<survey::ChainPoints> kept(static_cast<size_t>(std::max(jobs, 1)));
    // Runs on the worker threads, so it reads the shared tables, changes nothing but its own kept
    // slot, and leaves out and report alone.
    auto compute = [&](const PointRecord &p, int worker) {
        const PointCheck c = CheckPoint(route, profile, section, p, kept[static_cast<size_t>(worker)]);
        if (!c.leftOut.isEmpty())
            return RowOutcome::LeftOut(c.leftOut);
        const survey::ExcavationResult &r = c.result;
        RowOutcome row;
        // The route's station as displayed, unless the text says the point is off a line.
        const bool found = r.onRoute.side != survey::LineSide::Outside && !r.values.outsideSection;
        // The displayed text is made from the numeric station, which means something only for a
        // point found on the line. Otherwise routeStation is passed on unchanged, since it may
        // hold a remark in place of a station.
        const QString station = equations && found ? FoundStationText(*equations, r.onRoute.station) : r.routeStation;
        row.cells = {p.name, p.coords[0], p.coords[1], p.coords[2], r.verdict, r.routeOffset, station,
                     r.section.Xn, r.section.Yn};
        return row;
    };
    WritePointRows(points, jobs, compute, out, report);
}

// --sections FILE: the assignment table and its outlines, read through the
// equations; nothing without the option.
std::unique_ptr<survey::TunnelSections> LoadSectionsOption(const CommandLine &line,
                                                           const survey::StationEquations *equations)
{
    // RunExcavation takes a null result as a run with one outline for the whole tunnel.
    if (!line.has(QStringLiteral("sections")))
        return nullptr;
    const QString fileName = line.value(QStringLiteral("sections"));
    try {
        return std::make_unique<survey::TunnelSections>(
            survey::LoadTunnelSections(fileName, equations ? *equations : survey::StationEquations()));
    } catch (const survey::CalcError &e) {
        // Rethrown as a FatalError that names the file, because the CalcError text alone does not
        // say which input was wrong.
        throw FatalError(QStringLiteral("section assignment file %1: %2").arg(Quoted(fileName), e.message()));
    }
}

// Works in stages: contradicting options are refused, then tables and points are loaded, then
// equations and the sections that depend on them, then tolerances. The output is opened after all
// of that, so a bad input ends the run before the output is touched.
int RunExcavation(const CommandLine &line)
{
    const QString outPath = line.value(QStringLiteral("out"));
    CheckOutputAvailable(OutputKindFor(outPath));
    const bool bySections = line.has(QStringLiteral("sections"));
    if (bySections && line.has(QStringLiteral("section")))
        throw UsageError(QStringLiteral("excavation: --section gives one outline for the whole tunnel, --sections "
                                        "assigns them by station; give one of the two"));
    if (!bySections && (line.has(QStringLiteral("layer")) || line.has(QStringLiteral("max-gap"))))
        throw UsageError(QStringLiteral("excavation: --layer and --max-gap need --sections"));
    // True when either option is given, so that one without its partner is caught below and not
    // taken for an ordinary run.
    const bool thickness = line.has(QStringLiteral("before")) || line.has(QStringLiteral("after"));
    if (line.has(QStringLiteral("by-type")) && (!bySections || !line.has(QStringLiteral("summary")) || thickness))
        throw UsageError(QStringLiteral("excavation: --by-type groups the --summary of a run on --sections"));
    if (thickness && !(line.has(QStringLiteral("before")) && line.has(QStringLiteral("after"))))
        throw UsageError(QStringLiteral("excavation: --before and --after give the two scans of a layer; give both"));
    if (thickness && (!bySections || line.has(QStringLiteral("points"))))
        throw UsageError(QStringLiteral("excavation: --before and --after need --sections, and take the place of --points"));
    // A thickness is of the primary support unless --layer names another.
    const survey::SectionLayer layer =
        thickness && !line.has(QStringLiteral("layer")) ? survey::SectionLayer::Support : LayerOption(line);
    survey::AreaLimits limits;
    if (line.has(QStringLiteral("max-gap"))) {
        if (!line.has(QStringLiteral("summary")) && !thickness)
            throw UsageError(QStringLiteral("excavation: --max-gap limits the areas of --summary"));
        limits.maximumGap = NumberOption(line, QStringLiteral("max-gap"), limits.maximumGap);
        // Written as a negated range so that a NaN, which fails both comparisons, is refused as
        // well. 180 passes; 0 and 180.5 do not.
        if (!(limits.maximumGap > 0 && limits.maximumGap <= 180))
            throw UsageError(QStringLiteral("--max-gap %1: an angle above 0 and up to 180 degrees")
                                 .arg(Quoted(line.value(QStringLiteral("max-gap")))));
    }
    const auto elements = LoadInputTable(TableKind::Elements, line.value(QStringLiteral("elements")));
    const auto profile = LoadInputTable(TableKind::Profile, line.value(QStringLiteral("profile")));
    const auto sectionTable = LoadInputTable(TableKind::Section, line.value(QStringLiteral("section")));
    const QString pointsFile = line.value(QStringLiteral("points"));
    const int jobs = JobsOption(line); // a bad --jobs fails before anything is read
    std::optional<PointFile> before;
    if (thickness)
        before.emplace(line.value(QStringLiteral("before")), 3);
    // In a thickness run points holds the later scan and before the earlier one; otherwise before
    // stays empty and points is the file of --points.
    PointFile points(thickness ? line.value(QStringLiteral("after")) : pointsFile, 3);
    for (const PointFile *file : {before ? &*before : nullptr, &points})
        if (file && file->count() == 0)
            PrintError(QStringLiteral("note: %1 holds no points").arg(file->name()));
    const survey::Alignment route(*elements);
    const survey::Alignment section(*sectionTable);
    CheckSearchable(route, line.value(QStringLiteral("elements")), TableKind::Elements);
    // With --sections the single outline loaded above takes no part in the run, so it is not
    // judged.
    if (!bySections)
        CheckSearchable(section, line.value(QStringLiteral("section")), TableKind::Section);
    // Elements are numbered from 1, so the extent runs from the start of the first to the end of
    // the last. The sections are read through these equations and must come after them.
    const auto equations = LoadEquationsOption(
        line, survey::LineExtent{route.element(1).startStation, route.element(route.count()).endStation});
    const auto sections = LoadSectionsOption(line, equations.get());
    // A section turned with the road needs the road's superelevation; the
    // first range that turns is named when it is not given.
    if (sections) {
        const std::vector<survey::SectionRange> &ranges = sections->assignment.ranges();
        const auto turning =
            std::find_if(ranges.begin(), ranges.end(), [](const survey::SectionRange &r) { return r.rotateWithRoad; });
        if (turning != ranges.end()) {
            if (!line.has(QStringLiteral("superelevation")))
                throw UsageError(QStringLiteral("excavation: line %1 of the section assignment turns its section with "
                                                "the superelevation (超高旋转); give --superelevation FILE")
                                     .arg(turning->row + 1));
            // Shared with the lambda below, which keeps the road alive after this block ends.
            const auto road = std::make_shared<const survey::RoadDesign>(
                LoadRoadDesignOptions(line, equations ? *equations : survey::StationEquations()));
            sections->roadTilt = [road](double station) { return survey::RoadTiltAt(*road, station); };
        }
    }

    survey::ScanTolerance tolerance;
    double bandWidth = survey::DefaultScanBandWidth;
    if (line.has(QStringLiteral("summary")) || thickness) {
        tolerance.underTolerance = MillimetreOption(line, QStringLiteral("under-tolerance"), tolerance.underTolerance);
        tolerance.overAllowance = MillimetreOption(line, QStringLiteral("over-allowance"), tolerance.overAllowance);
        bandWidth = NumberOption(line, QStringLiteral("band"), bandWidth);
        try {
            survey::CheckScanBandWidth(bandWidth);
        } catch (const survey::CalcError &e) {
            throw UsageError(QStringLiteral("--band %1：").arg(Quoted(line.value(QStringLiteral("band")))) + e.message());
        }
    }

    // One row a point plus the header: 99 points need 100 rows. A negative count means the number
    // is not known yet, so there is nothing to check.
    if (!line.has(QStringLiteral("summary")) && points.count() >= 0)
        CheckRowsFit(outPath, points.count() + 1);
    const auto out = OpenTableOutput(outPath);
    // If either count is unknown the total is -1 too; adding blindly would turn -1 and 380 into
    // 379.
    const long long total = before ? (before->count() < 0 || points.count() < 0 ? -1 : before->count() + points.count())
                                   : points.count();
    RunReport report(QStringLiteral("points"), total, StderrIsTerminal());
    // The order of the branches matters: a thickness run also has sections and may have --summary,
    // so it is tested first. The checks above guarantee that before and sections are both set
    // here.
    if (thickness)
        SectionThicknessRows(route, *profile, *sections, {layer, line.has(QStringLiteral("summary")), bandWidth, limits.maximumGap},
                             *before, points, *out, report, jobs, equations.get());
    else if (sections && line.has(QStringLiteral("summary")))
        SectionExcavationSummaryRows(route, *profile, *sections, layer, points, tolerance, bandWidth, limits, *out,
                                     report, jobs, equations.get(), line.has(QStringLiteral("by-type")));
    else if (sections)
        SectionExcavationRows(route, *profile, *sections, layer, points, *out, report, jobs, equations.get());
    else if (line.has(QStringLiteral("summary")))
        ExcavationSummaryRows(route, *profile, section, points, tolerance, bandWidth, *out, report, jobs,
                              equations.get());
    else
        ExcavationRows(route, *profile, section, points, *out, report, jobs, equations.get());
    out->finish();
    return report.rowsLeftOut() > 0 ? ExitRowsLeftOut : ExitSuccess;
}

} // namespace cli
