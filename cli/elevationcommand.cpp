// surveycalc-cli elevation: design elevations of a run or a list of stations.
#include "cli/clierror.h"
#include "cli/commands.h"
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
    out.writeRow({QStringLiteral("里程"), QStringLiteral("高程")});
    for (long long k = 0; k < stations.count; ++k) {
        report.step(k);
        try {
            const double x = stations.at(k);
            const survey::ElevationResult h = survey::ElevationAtStation(profile, x);
            if (h.ok && h.outsideProfile) {
                report.rowLeftOut(StationRowName(stations, k), QStringLiteral("elevation: ") + survey::StationOutsideProfileText);
                continue;
            }
            if (!h.ok) {
                report.rowLeftOut(StationRowName(stations, k), h.error);
                continue;
            }
            out.writeRow({StationText(stations, x), survey::FormatGeneral(h.value)});
        } catch (const survey::CalcError &e) {
            report.rowLeftOut(StationRowName(stations, k), e.message());
        }
    }
    report.finish();
}

int RunElevation(const CommandLine &line)
{
    const QList<double> listed = NumberOptions(line, QStringLiteral("station"));
    const double from = NumberOption(line, QStringLiteral("from"), 0);
    const double to = NumberOption(line, QStringLiteral("to"), 0);
    const double interval = NumberOption(line, QStringLiteral("interval"), 0);
    const QString outPath = line.value(QStringLiteral("out"));
    CheckOutputAvailable(OutputKindFor(outPath));
    // A negative interval with --to below --from runs downwards.
    StationRun stations =
        line.has(QStringLiteral("interval")) ? IntervalRun(from, to, interval) : StationRun::List(listed);
    stations.kNotation = line.value(QStringLiteral("stations")) == QLatin1String("k");

    const auto profile = LoadInputTable(TableKind::Profile, line.value(QStringLiteral("profile")));

    CheckRowsFit(outPath, stations.count + 1);
    const auto out = OpenTableOutput(outPath);
    RunReport report(QStringLiteral("stations"), stations.count, StderrIsTerminal());
    ElevationRows(*profile, stations, *out, report);
    out->finish();
    return report.rowsLeftOut() > 0 ? ExitRowsLeftOut : ExitSuccess;
}

} // namespace cli
