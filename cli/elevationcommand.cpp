// surveycalc-cli elevation: design elevations of a run or a list of stations.
#include "cli/clierror.h"
#include "cli/commands.h"
#include "cli/equationoption.h"
#include "cli/inputtables.h"
#include "cli/runreport.h"
#include "cli/tableoutput.h"
#include "cli/terminal.h"

#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/profile/profile.h"

namespace cli {

// Uses two views of station k: the internal station from at(k) goes into ElevationAtStation, while
// StationTextAt supplies the text written, which differs when there are equations. A station
// without a usable height is named to the report and the loop goes on, so the output may hold
// fewer rows than stations.count.
void ElevationRows(const survey::TextTable &profile, const StationRun &stations, TableOutput &out, RunReport &report)
{
    QStringList header = {QStringLiteral("里程"), QStringLiteral("高程")};
    if (stations.equations) {
        header << QStringLiteral("备注");
        // Column 2, counted from 0, is the remark; it exists only with equations.
        out.setTextColumns({2});
    }
    out.writeRow(header);
    for (long long k = 0; k < stations.count; ++k) {
        report.step(k);
        try {
            const double x = stations.at(k);
            const survey::ElevationResult h = survey::ElevationAtStation(profile, x);
            // A result can be ok and still lie outside the profile; its value is then withheld,
            // with its own reason rather than h.error.
            if (h.ok && h.outsideProfile) {
                report.rowLeftOut(StationRowName(stations, k), QStringLiteral("elevation: ") + survey::StationOutsideProfileText);
                continue;
            }
            if (!h.ok) {
                report.rowLeftOut(StationRowName(stations, k), h.error);
                continue;
            }
            QStringList texts = {StationTextAt(stations, k), survey::FormatGeneral(h.value)};
            if (stations.equations)
                texts << StationRemarkAt(stations, k);
            out.writeRow(texts);
        } catch (const survey::CalcError &e) {
            // Costs this station alone. A FatalError is no CalcError, so one thrown while writing
            // leaves the loop and ends the run.
            report.rowLeftOut(StationRowName(stations, k), e.message());
        }
    }
    report.finish();
}

// Settles the stations and loads the profile before it opens the output, so a bad option or table
// stops the run before any output is opened.
int RunElevation(const CommandLine &line)
{
    const QString outPath = line.value(QStringLiteral("out"));
    StationRun stations;
    // No alignment is loaded here, so there is no extent to check the equations against. An
    // equation table without entries also gives null and takes the plain branch below.
    const auto equations = LoadEquationsOption(line, std::nullopt);
    if (equations) {
        // Displayed stations; the run goes up the line only.
        const double interval = NumberOption(line, QStringLiteral("interval"), 0);
        CheckOutputAvailable(OutputKindFor(outPath));
        if (line.has(QStringLiteral("interval"))) {
            // Batch works in internal stations, so both displayed ends are converted first.
            const double from = equations->toInternal(DisplayedStationOption(line, QStringLiteral("from"), *equations));
            const double to = equations->toInternal(DisplayedStationOption(line, QStringLiteral("to"), *equations));
            stations = StationRun::Batch(equations, from, to, interval);
        } else {
            stations = StationRun::Displayed(equations, DisplayedStationOptions(line, QStringLiteral("station"), *equations));
        }
    } else {
        const QList<double> listed = NumberOptions(line, QStringLiteral("station"));
        const double from = NumberOption(line, QStringLiteral("from"), 0);
        const double to = NumberOption(line, QStringLiteral("to"), 0);
        const double interval = NumberOption(line, QStringLiteral("interval"), 0);
        CheckOutputAvailable(OutputKindFor(outPath));
        // A negative interval with --to below --from runs downwards.
        stations = line.has(QStringLiteral("interval")) ? IntervalRun(from, to, interval) : StationRun::List(listed);
    }
    // Set after the branches because each one replaces the whole StationRun.
    stations.kNotation = line.value(QStringLiteral("stations")) == QLatin1String("k");

    const auto profile = LoadInputTable(TableKind::Profile, line.value(QStringLiteral("profile")));

    // One more than the stations for the header: 1000 stations need 1001 rows.
    CheckRowsFit(outPath, stations.count + 1);
    const auto out = OpenTableOutput(outPath);
    RunReport report(QStringLiteral("stations"), stations.count, StderrIsTerminal());
    ElevationRows(*profile, stations, *out, report);
    // ElevationRows finishes the report but not the output.
    out->finish();
    return report.rowsLeftOut() > 0 ? ExitRowsLeftOut : ExitSuccess;
}

} // namespace cli
