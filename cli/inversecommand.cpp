// surveycalc-cli inverse: station, side and offset of measured points.
#include "cli/clierror.h"
#include "cli/commands.h"
#include "cli/equationoption.h"
#include "cli/inputtables.h"
#include "cli/pointrows.h"
#include "cli/runreport.h"
#include "cli/tableoutput.h"
#include "cli/terminal.h"

#include "core/line/alignment.h"
#include "core/base/calcerror.h"
#include "core/line/inverse.h"
#include "core/profile/profile.h"

namespace cli {

// Each point becomes one row or one reason for leaving it out. WritePointRows calls compute for
// the points, on several threads when jobs allows, so compute changes nothing outside its own row.
void InverseRows(const survey::Alignment &route, const survey::TextTable &profile,
                 PointSource &points, TableOutput &out, RunReport &report, int jobs,
                 const survey::StationEquations *equations)
{
    out.writeRow({QStringLiteral("name"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("里程"),
                  QStringLiteral("边距"), QStringLiteral("对应中桩X坐标"), QStringLiteral("对应中桩Y坐标"),
                  QStringLiteral("对应中桩高程")});
    out.setTextColumns({0, 4}); // the point's name, and the side with its offset
    survey::InverseHooks hooks;
    // Captured by reference: the profile must outlive the run.
    hooks.elevation = [&profile](double s) { return survey::ElevationAtStation(profile, s); };
    route.stretches(); // parse the table once, before the threads read it
    auto compute = [&](const PointRecord &p) {
        RowOutcome row;
        try {
            survey::InverseResult r = survey::InverseStation(route, p.coords[0], p.coords[1], hooks);
            // Thrown here so that the handler below turns an empty table into a left-out row like
            // any other failure.
            if (r.emptyTable)
                throw survey::CalcError(survey::EmptyElementTableText);
            // A reason here drops the whole row, although station and offset were found.
            if (const QString why = ElevationLeftOutReason(r.elevation); !why.isEmpty())
                return RowOutcome::LeftOut(why);
            // A point outside the line keeps the station text the search gave it; only a point
            // beside the line gets its station rewritten through the equations.
            if (equations && r.side != survey::LineSide::Outside)
                r.texts.station = FoundStationText(*equations, r.station);
            row.cells = {p.name, p.coords[0], p.coords[1], r.texts.station, r.texts.offset, r.texts.footX,
                         r.texts.footY, r.texts.elevation};
        } catch (const survey::CalcError &e) {
            return RowOutcome::LeftOut(e.message());
        }
        return row;
    };
    WritePointRows(points, jobs, compute, out, report);
}

int RunInverse(const CommandLine &line)
{
    const QString outPath = line.value(QStringLiteral("out"));
    // Checked before any table is read, so an unusable output costs no loading.
    CheckOutputAvailable(OutputKindFor(outPath));
    const auto elements = LoadInputTable(TableKind::Elements, line.value(QStringLiteral("elements")));
    const auto profile = LoadInputTable(TableKind::Profile, line.value(QStringLiteral("profile")));
    const QString pointsFile = line.value(QStringLiteral("points"));
    const int jobs = JobsOption(line); // a bad --jobs fails before anything is read
    // Two coordinates, X and Y: a line needs three fields with the name.
    PointFile points(pointsFile, 2);
    // A stream of unknown length counts -1 and gets no note.
    if (points.count() == 0)
        PrintError(QStringLiteral("note: %1 holds no points").arg(points.name()));
    const survey::Alignment route(*elements);
    CheckSearchable(route, line.value(QStringLiteral("elements")), TableKind::Elements);
    // Elements are numbered from 1, so the extent runs from the start of the first to the end of
    // the last.
    const auto equations = LoadEquationsOption(
        line, survey::LineExtent{route.element(1).startStation, route.element(route.count()).endStation});

    // One row more for the header: 500 points need 501 rows. With the count unknown (-1) there is
    // nothing to check.
    if (points.count() >= 0)
        CheckRowsFit(outPath, points.count() + 1);
    const auto out = OpenTableOutput(outPath);
    RunReport report(QStringLiteral("points"), points.count(), StderrIsTerminal());
    InverseRows(route, *profile, points, *out, report, jobs, equations.get());
    out->finish();
    return report.rowsLeftOut() > 0 ? ExitRowsLeftOut : ExitSuccess;
}

} // namespace cli
