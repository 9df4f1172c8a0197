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

void ElevationRows(const survey::TextTable &profile, const StationRun &stations, TableOutput &out, RunReport &report)
{
    QStringList header = {QStringLiteral("里程"), QStringLiteral("高程")};
    if (stations.equations) {
        header << QStringLiteral("备注");
        out.setTextColumns({2});
    }
    out.writeRow(header);
    WriteStationRows(stations, out, report, [&](long long k) {
        const survey::ElevationResult h = survey::ElevationAtStation(profile, stations.at(k));
        if (h.ok && h.outsideProfile)
            return RowOutcome::LeftOut(QStringLiteral("elevation: ") + survey::StationOutsideProfileText);
        if (!h.ok)
            return RowOutcome::LeftOut(h.error);
        return RowOutcome{false, QString(), {StationTextAt(stations, k), survey::FormatGeneral(h.value)}};
    });
}

int RunElevation(const CommandLine &line)
{
    const QString outPath = line.value(QStringLiteral("out"));
    CheckOutputAvailable(OutputKindFor(outPath));
    const auto equations = LoadEquationsOption(line, std::nullopt);
    if (!equations) {
        // Plain numbers are all read up front, a mistyped one told even where the run does not use it.
        NumberOptions(line, QStringLiteral("station"));
        for (const char *option : {"from", "to", "interval"})
            NumberOption(line, QString::fromLatin1(option), 0);
    }
    // Displayed stations with equations: the run goes up the line only. Without,
    // a negative interval with --to below --from runs downwards.
    const StationRun stations = StationRunOptions(
        line, equations, [&](const QString &option) { return RangeEndOption(line, option, equations.get()); });

    const auto profile = LoadInputTable(TableKind::Profile, line.value(QStringLiteral("profile")));

    CheckRowsFit(outPath, stations.count + 1);
    const auto out = OpenTableOutput(outPath);
    RunReport report(QStringLiteral("stations"), stations.count, StderrIsTerminal());
    ElevationRows(*profile, stations, *out, report);
    out->finish();
    return report.rowsLeftOut() > 0 ? ExitRowsLeftOut : ExitSuccess;
}

} // namespace cli
