// The stations a stake, elevation or section run reads from its options, and
// the loop that writes a row for each of them. Apart from stationrun.cpp,
// which the fuzz targets take without the table outputs.
#include "cli/commands.h"
#include "cli/equationoption.h"
#include "cli/runreport.h"
#include "cli/tableoutput.h"

#include "core/base/calcerror.h"

namespace cli {

// --interval wins over --station. rangeEnd is asked for "from" and "to" only in an interval run,
// so the caller decides what a missing end means.
StationRun StationRunOptions(const CommandLine &line, std::shared_ptr<const survey::StationEquations> equations,
                             const std::function<double(const QString &option)> &rangeEnd)
{
    StationRun stations;
    const bool byInterval = line.has(QStringLiteral("interval"));
    if (byInterval) {
        const double interval = NumberOption(line, QStringLiteral("interval"), 0);
        const double from = rangeEnd(QStringLiteral("from"));
        const double to = rangeEnd(QStringLiteral("to"));
        stations = equations ? StationRun::Batch(equations, from, to, interval) : IntervalRun(from, to, interval);
    } else if (equations) {
        stations = StationRun::Displayed(equations, DisplayedStationOptions(line, QStringLiteral("station"), *equations));
    } else {
        stations = StationRun::List(NumberOptions(line, QStringLiteral("station")));
    }
    // Set last, because each branch above replaces the whole run and would wipe it out.
    stations.kNotation = line.value(QStringLiteral("stations")) == QLatin1String("k");
    return stations;
}

// With equations the option is read as a displayed station and converted to an internal one;
// without, it is a plain number, 0 by default.
double RangeEndOption(const CommandLine &line, const QString &option, const survey::StationEquations *equations)
{
    return equations ? equations->toInternal(DisplayedStationOption(line, option, *equations))
                     : NumberOption(line, option, 0);
}

// The try is inside the loop, so a CalcError costs one station and the loop goes on to the next.
void WriteStationRows(const StationRun &stations, TableOutput &out, RunReport &report,
                      const std::function<RowOutcome(long long k)> &row)
{
    for (long long k = 0; k < stations.count; ++k) {
        report.step(k);
        try {
            RowOutcome outcome = row(k);
            if (outcome.leftOut) {
                report.rowLeftOut(StationRowName(stations, k), outcome.why);
                continue;
            }
            // The remark goes after the row's own cells, so a caller with equations must end its
            // header with a column for it, as StakeRows does with 备注.
            if (stations.equations)
                outcome.cells << StationRemarkAt(stations, k);
            out.writeRow(outcome.cells);
        } catch (const survey::CalcError &e) {
            report.rowLeftOut(StationRowName(stations, k), e.message());
        }
    }
    report.finish();
}

} // namespace cli
