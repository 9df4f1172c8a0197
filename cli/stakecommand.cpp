// surveycalc-cli stake: the batch stake-out sheet for a run or a list of stations.
#include "cli/clierror.h"
#include "cli/commands.h"
#include "cli/equationoption.h"
#include "cli/inputtables.h"
#include "cli/runreport.h"
#include "cli/tableoutput.h"
#include "cli/terminal.h"

#include "core/line/alignment.h"
#include "core/base/calcerror.h"
#include "core/profile/profile.h"
#include "core/line/stakerow.h"

namespace cli {

void StakeRows(const survey::Alignment &route, const survey::TextTable &profile, const StationRun &stations,
               double left, double right, double angle, const QString &leftText, const QString &rightText,
               TableOutput &out, RunReport &report)
{
    QStringList header = survey::StakeSheetHeader(leftText, rightText);
    if (stations.equations)
        header << QStringLiteral("备注");
    out.writeRow(header);
    // The tangent angle in degrees, minutes and seconds; the remark.
    out.setTextColumns(stations.equations ? QList<int>{6, 9} : QList<int>{6});
    WriteStationRows(stations, out, report, [&](long long k) {
        const survey::StakeSheetRow row = survey::StakeSheetRowAt(route, profile, stations.at(k), left, right, angle);
        if (row.elevation.ok && row.elevation.outsideProfile)
            return RowOutcome::LeftOut(QStringLiteral("elevation: ") + survey::StationOutsideProfileText);
        if (!row.elevation.ok)
            return RowOutcome::LeftOut(QStringLiteral("elevation: ") + row.elevation.error);
        QStringList texts = row.texts;
        if (stations.kNotation || stations.equations) {
            // Columns 0 and 7 are the station.
            texts[0] = StationTextAt(stations, k);
            texts[7] = texts[0];
        }
        return RowOutcome{false, QString(), texts};
    });
}

int RunStake(const CommandLine &line)
{
    const double left = NumberOption(line, QStringLiteral("left"), 0);
    const double right = NumberOption(line, QStringLiteral("right"), 0);
    const double angle = NumberOption(line, QStringLiteral("angle"), 90);
    // The sheet's headers take the distance texts as typed, "0" by default.
    const QString leftText = line.has(QStringLiteral("left")) ? line.value(QStringLiteral("left")) : QStringLiteral("0");
    const QString rightText =
        line.has(QStringLiteral("right")) ? line.value(QStringLiteral("right")) : QStringLiteral("0");
    // With --equations the stations are read once the line is known; without,
    // a mistyped --station is told before any table is read.
    const bool hasEquations = line.has(QStringLiteral("equations"));
    if (!hasEquations)
        NumberOptions(line, QStringLiteral("station"));
    NumberOption(line, QStringLiteral("interval"), 0);
    const QString outPath = line.value(QStringLiteral("out"));
    CheckOutputAvailable(OutputKindFor(outPath));

    const auto elements = LoadInputTable(TableKind::Elements, line.value(QStringLiteral("elements")));
    const auto profile = LoadInputTable(TableKind::Profile, line.value(QStringLiteral("profile")));
    const survey::Alignment route(*elements);

    std::shared_ptr<const survey::StationEquations> equations;
    if (hasEquations)
        equations = LoadEquationsOption(
            line, survey::LineExtent{route.element(1).startStation, route.element(route.count()).endStation});
    // An interval run goes from the first element's start to the last counted element's end.
    const double first = route.element(1).startStation;
    const double last = route.element(route.count()).endStation;
    const StationRun stations = StationRunOptions(
        line, equations, [&](const QString &option) { return option == QLatin1String("from") ? first : last; });

    CheckRowsFit(outPath, stations.count + 1);
    const auto out = OpenTableOutput(outPath);
    RunReport report(QStringLiteral("stations"), stations.count, StderrIsTerminal());
    StakeRows(route, *profile, stations, left, right, angle, leftText, rightText, *out, report);
    out->finish();
    return report.rowsLeftOut() > 0 ? ExitRowsLeftOut : ExitSuccess;
}

} // namespace cli
