// surveycalc-cli slope: slope staking (边坡放样). One measured point and its
// report (--point), measured points a row each (--points), or the catch
// points of ground sections, from HDM text (--ground) or measured ground
// points gathered by station (--ground-points).
#include "cli/clierror.h"
#include "cli/commands.h"
#include "cli/equationoption.h"
#include "cli/inputtables.h"
#include "cli/pointrows.h"
#include "cli/roadoptions.h"
#include "cli/runreport.h"
#include "cli/tableoutput.h"
#include "cli/terminal.h"

#include "automation/server.h"
#include "automation/slopedxf.h"

#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/line/alignment.h"
#include "core/road/groundsections.h"
#include "core/road/roadpoint.h"
#include "core/road/slopestake.h"
#include "core/road/slopetexts.h"

#include <cstdio>

namespace cli {
namespace {

QString Number3(double v) { return survey::FormatGeneral(survey::Round3(v)); }

// Puts the side into the sign: an offset of 12.5 becomes -12.5 on the left and stays 12.5 on the
// right.
double Signed(survey::RoadSide side, double offset) { return side == survey::RoadSide::Left ? -offset : offset; }

// "X,Y,H" of --point and --shot.
survey::SlopeShot ShotOption(const QString &option, const QString &text)
{
    // Empty parts are kept by the split, so "1,,3" passes the count of three and fails as a
    // number, while "1,2" fails on the count.
    const QStringList f = text.split(QLatin1Char(','));
    double v[3] = {0, 0, 0};
    if (f.size() != 3)
        throw UsageError(QStringLiteral("--%1: %2 is not X,Y,H").arg(option, Quoted(text)));
    // Blanks around a part are trimmed before reading, so "1, 2, 3" is accepted; the message
    // quotes the part as typed.
    for (int i = 0; i < 3; ++i)
        if (!survey::TryParseNumber(f[i].trimmed(), v[i]))
            throw UsageError(QStringLiteral("--%1: %2 is not a valid floating point value").arg(option, Quoted(f[i])));
    return {v[0], v[1], v[2]};
}

// The tables every mode needs.
struct SlopeRun {
    std::unique_ptr<survey::TextTable> elements;
    std::unique_ptr<survey::TextTable> profile;
    // Built from *elements. Members are destroyed in reverse order, so the table declared above
    // outlives the route.
    std::unique_ptr<survey::Alignment> route;
    // Null when there are no equations; stationText then writes the internal station as a rounded
    // number.
    std::shared_ptr<const survey::StationEquations> equations;
    // Returned by stations() when equations is null, so callers can take a reference in both
    // cases. That reference points into this struct or its equations and is good only as long as
    // the run lives.
    survey::StationEquations none;
    survey::RoadDesign road;
    survey::SlopeDesign slopes;

    const survey::StationEquations &stations() const { return equations ? *equations : none; }
    QString stationText(double internal) const
    {
        return equations ? FoundStationText(*equations, internal) : Number3(internal);
    }
};

// The order is fixed by what each step needs: the equations need the extent of the route, and the
// road and slope designs need the equations to read their stations.
void LoadTables(const CommandLine &line, SlopeRun &run)
{
    run.elements = LoadInputTable(TableKind::Elements, line.value(QStringLiteral("elements")));
    run.profile = LoadInputTable(TableKind::Profile, line.value(QStringLiteral("profile")));
    run.route = std::make_unique<survey::Alignment>(*run.elements);
    // Elements are numbered from 1, so the last one is element(count()).
    const double first = run.route->element(1).startStation;
    const double last = run.route->element(run.route->count()).endStation;
    run.equations = LoadEquationsOption(line, survey::LineExtent{first, last});
    run.road = LoadRoadDesignOptions(line, run.stations());
    run.slopes = LoadSlopeDesignOption(line, run.stations());
    CheckSearchable(*run.route, line.value(QStringLiteral("elements")), TableKind::Elements);
}

// The request options shared by --point and --points.
survey::SlopeStakeRequest RequestOptions(const CommandLine &line, const SlopeRun &run)
{
    survey::SlopeStakeRequest r;
    // The option is typed as a displayed station, while the request takes an internal one, so it
    // is converted through the equations.
    if (line.has(QStringLiteral("station")))
        r.station = run.stations().toInternal(DisplayedStationOption(line, QStringLiteral("station"), run.stations()));
    // Without the option guardDistance stays unset, and RunPoints then writes no 护桩 columns. A
    // distance that CheckGuardDistance refuses is turned from a CalcError into a UsageError, so
    // that the message names the option.
    if (line.has(QStringLiteral("guard"))) {
        r.guardDistance = NumberOption(line, QStringLiteral("guard"), 0);
        try {
            survey::CheckGuardDistance(*r.guardDistance);
        } catch (const survey::CalcError &e) {
            throw UsageError(QStringLiteral("--guard: ") + e.message());
        }
    }
    return r;
}

// Stakes the point of --point and prints its report to standard output. The --shot points go along
// in the request as the earlier shots.
int RunOnePoint(const CommandLine &line, const SlopeRun &run)
{
    survey::SlopeStakeRequest request = RequestOptions(line, run);
    request.shot = ShotOption(QStringLiteral("point"), line.value(QStringLiteral("point")));
    for (const QString &s : line.values(QStringLiteral("shot")))
        request.earlier.push_back(ShotOption(QStringLiteral("shot"), s));
    // There is only this one point, so a CalcError ends the run here; RunPoints instead leaves out
    // the row and goes on.
    try {
        const survey::SlopeStake s =
            survey::StakeSlopePoint(*run.route, *run.profile, run.road, run.slopes, request);
        const QString text =
            survey::SlopeStakeReport(s, [&](double st) { return run.stationText(st); }).join(QLatin1Char('\n')) +
            QLatin1Char('\n');
        // The temporary byte array lives to the end of this statement, which is as long as fputs
        // needs its pointer.
        std::fputs(text.toUtf8().constData(), stdout);
        std::fflush(stdout);
    } catch (const survey::CalcError &e) {
        throw FatalError(QStringLiteral("--point %1: %2").arg(line.value(QStringLiteral("point")), e.message()));
    }
    return ExitSuccess;
}

int RunPoints(const CommandLine &line, const SlopeRun &run)
{
    const QString outPath = line.value(QStringLiteral("out"));
    // The options are read once, before the point file is opened. Each row starts from a copy of
    // this request and sets only its own shot.
    const survey::SlopeStakeRequest base = RequestOptions(line, run);
    PointFile points(line.value(QStringLiteral("points")), 3);
    // An empty file is only noted; the run goes on and writes a table with just the header.
    if (points.count() == 0)
        PrintError(QStringLiteral("note: %1 holds no points").arg(points.name()));
    // The extra row is the header: 500 points need 501 rows. A negative count gives no number to
    // check, so the test is passed over.
    if (points.count() >= 0)
        CheckRowsFit(outPath, points.count() + 1);
    const auto out = OpenTableOutput(outPath);
    QStringList header = {QStringLiteral("name"),     QStringLiteral("X"),        QStringLiteral("Y"),
                          QStringLiteral("H"),        QStringLiteral("里程"),     QStringLiteral("侧别"),
                          QStringLiteral("填挖"),     QStringLiteral("坡口坡脚"), QStringLiteral("位置"),
                          QStringLiteral("实测偏距"), QStringLiteral("预测偏距"), QStringLiteral("预测高程"),
                          QStringLiteral("预测X"),    QStringLiteral("预测Y"),    QStringLiteral("移距"),
                          QStringLiteral("移动"),     QStringLiteral("沿线"),     QStringLiteral("该点填挖"),
                          QStringLiteral("迭代"),     QStringLiteral("收敛")};
    // Two more columns, 20 and 21, go at the end, so the column numbers of the fixed twenty stay
    // the same.
    if (base.guardDistance)
        header << QStringLiteral("护桩X") << QStringLiteral("护桩Y");
    out->writeRow(header);
    // Columns count from 0: 4 to 8 run from 里程 to 位置, 15 to 17 from 移动 to 该点填挖, and 19 is 收敛.
    out->setTextColumns({0, 4, 5, 6, 7, 8, 15, 16, 17, 19});
    run.route->stretches(); // parse the table once, before the threads read it
    RunReport report(QStringLiteral("points"), points.count(), StderrIsTerminal());
    // Called from several threads, so it changes only its own row and its own copy of the request.
    auto compute = [&](const PointRecord &p) {
        RowOutcome row;
        try {
            survey::SlopeStakeRequest request = base;
            request.shot = {survey::ParseNumber(p.coords[0]), survey::ParseNumber(p.coords[1]),
                            survey::ParseNumber(p.coords[2])};
            const survey::SlopeStake s =
                survey::StakeSlopePoint(*run.route, *run.profile, run.road, run.slopes, request);
            // The cells follow the header one for one. Both offsets carry the side in their sign,
            // so a left point shows them negated.
            row.cells = {p.name,
                         p.coords[0],
                         p.coords[1],
                         p.coords[2],
                         run.stationText(s.station),
                         survey::RoadSideText(s.side),
                         survey::SlopeKindText(s.slope.kind),
                         survey::CatchPointName(s.slope.kind),
                         survey::SlopePlaceText(s.line, s.catchPoint),
                         Number3(Signed(s.side, s.shotOffset)),
                         Number3(Signed(s.side, s.catchPoint.offset)),
                         Number3(s.catchPoint.height),
                         Number3(s.catchPlane.x),
                         Number3(s.catchPlane.y),
                         Number3(s.moveOut),
                         survey::MoveOutText(s.moveOut),
                         survey::MoveAlongText(s.alongLine),
                         survey::CutFillText(s.fill),
                         QString::number(s.trials),
                         s.converged ? QStringLiteral("是") : QStringLiteral("否")};
            if (s.guard)
                row.cells << Number3(s.guard->x) << Number3(s.guard->y);
        } catch (const survey::CalcError &e) {
            // Only this row is lost; the reason goes to the report and the other points are still
            // staked.
            return RowOutcome::LeftOut(e.message());
        }
        return row;
    };
    WritePointRows(points, JobsOption(line), compute, *out, report);
    out->finish();
    // A single row left out is enough to change the exit code, although the table itself was
    // finished.
    return report.rowsLeftOut() > 0 ? ExitRowsLeftOut : ExitSuccess;
}

// Measured ground points, read whole: a section needs all of its points.
survey::GatheredSections GatherShots(const CommandLine &line, const SlopeRun &run, RunReport &report)
{
    // Reads the points, groups them by station and puts file lines back in place of shot numbers.
    // Rows left out on the way go to the caller's report.
    PointFile points(line.value(QStringLiteral("ground-points")), 3);
    std::vector<PointRecord> records;
    // Takes chunks until an empty one comes back.
    for (std::vector<PointRecord> chunk; !(chunk = points.take(kPointsPerChunk)).empty();)
        records.insert(records.end(), chunk.begin(), chunk.end());
    std::vector<survey::GroundShot> shots;
    // Runs in step with shots: of[i] is the record shots[i] came from. With records A, B, C and an
    // unreadable B, shots holds A and C, and index 1 leads to C. The pointers stay valid because
    // records is complete before the first is taken and does not grow again.
    std::vector<const PointRecord *> of;
    for (const PointRecord &p : records) {
        double v[3] = {0, 0, 0};
        bool ok = true;
        // After the first failure ok stays false and the remaining coordinates are not read.
        for (int i = 0; i < 3; ++i)
            ok = ok && survey::TryParseNumber(p.coords[i], v[i]);
        if (!ok) {
            report.rowLeftOut(PointRowName(points.name(), p), QStringLiteral("coordinates do not read"));
            continue;
        }
        shots.push_back({p.name, v[0], v[1], v[2]});
        of.push_back(&p);
    }
    const double tolerance = NumberOption(line, QStringLiteral("group"), survey::DefaultShotGrouping);
    // Written as a negation so that a NaN is refused along with zero and negative values.
    if (!(tolerance > 0))
        throw UsageError(QStringLiteral("--group: the station tolerance must be above 0"));
    survey::GatheredSections g = survey::GatherGroundSections(*run.route, shots, tolerance);
    // The index is a position in shots, from 0, not in the file, so the record is looked up
    // through of.
    for (const survey::ShotLeftOut &l : g.leftOut)
        report.rowLeftOut(PointRowName(points.name(), *of[static_cast<size_t>(l.index)]), l.why);
    // The section comes back with a shot number counted from 1 in its line field. A 3 there means
    // of[2], and the file line of that record replaces it.
    for (survey::GroundSection &section : g.sections) // the file line of its first point
        section.line = static_cast<int>(of[static_cast<size_t>(section.line - 1)]->line);
    return g;
}

// Takes ground sections from either source, then writes up to two rows for each, left side before
// right, and a drawing if --dxf is given.
int RunSections(const CommandLine &line, const SlopeRun &run)
{
    const QString outPath = line.value(QStringLiteral("out"));
    // Created before the sections are read, because GatherShots already reports rows to it; their
    // number is not known yet, hence the -1.
    RunReport report(QStringLiteral("sections"), -1, StderrIsTerminal());
    std::vector<survey::GroundSection> sections;
    QString source;
    if (line.has(QStringLiteral("ground"))) {
        source = QStringLiteral("ground file ") + Quoted(line.value(QStringLiteral("ground")));
        try {
            sections = survey::LoadGroundSections(line.value(QStringLiteral("ground")), run.stations());
        } catch (const survey::CalcError &e) {
            throw FatalError(QStringLiteral("--ground ") + e.message());
        }
    } else {
        source = PointSourceName(line.value(QStringLiteral("ground-points")));
        sections = GatherShots(line, run, report).sections;
    }
    if (sections.empty())
        PrintError(QStringLiteral("note: %1 holds no ground section").arg(source));
    // Each section can give a row for either side, and the header takes one more: 40 sections need
    // room for 81 rows.
    CheckRowsFit(outPath, 2 * static_cast<long long>(sections.size()) + 1);
    const QString dxfPath = line.value(QStringLiteral("dxf"));
    std::vector<survey::SectionCatch> drawn; // every section, in order, for the drawing
    const auto out = OpenTableOutput(outPath);
    out->writeRow({QStringLiteral("里程"), QStringLiteral("侧别"), QStringLiteral("填挖"), QStringLiteral("坡口坡脚"),
                   QStringLiteral("位置"), QStringLiteral("偏距"), QStringLiteral("X"), QStringLiteral("Y"),
                   QStringLiteral("H")});
    out->setTextColumns({0, 1, 2, 3, 4});
    for (size_t k = 0; k < sections.size(); ++k) {
        report.step(static_cast<long long>(k));
        const survey::GroundSection &g = sections[k];
        const QString name = QStringLiteral("%1, line %2 (station %3)").arg(source).arg(g.line).arg(run.stationText(g.station));
        try {
            const survey::SectionCatch c =
                survey::CatchPointsOfSection(*run.route, *run.profile, run.road, run.slopes, g);
            // Kept whole, even if a side has failed, so the drawing gets the section while the
            // table leaves out that side.
            drawn.push_back(c);
            for (const survey::SideCatch *s : {&c.left, &c.right}) {
                // The sides fail separately: a left side with no catch point is reported by name
                // and the right one still gets its row.
                if (s->failure) {
                    report.rowLeftOut(name + QStringLiteral(" ") + survey::RoadSideText(s->side) + QStringLiteral("侧"),
                                      *s->failure);
                    continue;
                }
                out->writeRow({run.stationText(c.station), survey::RoadSideText(s->side),
                               survey::SlopeKindText(s->slope.kind), survey::CatchPointName(s->slope.kind),
                               survey::SlopePlaceText(s->line, s->point), Number3(Signed(s->side, s->point.offset)),
                               Number3(s->plane.x), Number3(s->plane.y), Number3(s->point.height)});
            }
        } catch (const survey::CalcError &e) {
            report.rowLeftOut(name, e.message());
            // A section that fails as a whole still gives the drawing an entry, with its station
            // and the reason.
            drawn.push_back(survey::FailedSectionCatch(g.station, e.message()));
        }
    }
    report.finish();
    out->finish();
    // Runs after the table is finished, so a drawing that cannot be written ends the run with an
    // error but leaves the table complete.
    if (!dxfPath.isEmpty()) {
        try {
            WriteSlopeDxf(drawn, dxfPath);
        } catch (const automation::AutomationError &e) {
            throw FatalError(QStringLiteral("cannot write %1: %2").arg(Quoted(dxfPath), e.message()));
        }
    }
    return report.rowsLeftOut() > 0 ? ExitRowsLeftOut : ExitSuccess;
}

} // namespace

// The kind of output is checked before the tables are loaded. --point comes before --points, and
// with neither of them the run is taken as one over ground sections.
int RunSlope(const CommandLine &line)
{
    CheckOutputAvailable(OutputKindFor(line.value(QStringLiteral("out"))));
    SlopeRun run;
    LoadTables(line, run);
    if (line.has(QStringLiteral("point")))
        return RunOnePoint(line, run);
    if (line.has(QStringLiteral("points")))
        return RunPoints(line, run);
    return RunSections(line, run);
}

} // namespace cli
