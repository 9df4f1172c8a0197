/*
 * Turns the ways of naming stations into one form, a count and functions from an index to a
 * station, so the row loops need not know where stations come from. Runs made with equations also
 * carry a row function giving the displayed station; the others have neither, so row may be called
 * only when equations is set. Indexes run from 0 to count - 1 and are not checked here.
 */
#include "cli/clierror.h"
#include "cli/commands.h"

#include "core/base/calcerror.h"
#include "core/base/kstation.h"
#include "core/base/numberformat.h"
#include "core/base/stationcount.h"

namespace cli {

StationRun StationRun::List(const QList<double> &stations)
{
    StationRun run;
    run.count = stations.size();
    // The list is captured by value, so the run stays valid after the caller's list is gone.
    run.at = [stations](long long k) { return stations[static_cast<qsizetype>(k)]; };
    return run;
}

StationRun StationRun::Interval(double first, double interval, long long count)
{
    StationRun run;
    run.count = count;
    // Each station is computed from its index, not from the one before, so rows can be asked for
    // in any order.
    run.at = [first, interval](long long k) { return survey::StationAt(first, interval, k); };
    return run;
}

StationRun IntervalRun(double first, double last, double interval)
{
    // Only 0 is refused here; a negative interval goes on to StationCount.
    if (interval == 0)
        throw UsageError(QStringLiteral("--interval must not be 0"));
    long long n = 0;
    try {
        n = survey::StationCount(first, last, interval);
    } catch (const survey::CalcError &e) {
        throw UsageError(QStringLiteral("--interval: %1 (%2)").arg(e.message(), QStringLiteral("too many stations")));
    }
    // A run with no station is a usage error, not an empty table.
    if (n < 1)
        throw UsageError(QStringLiteral("no station from %1 to %2 by %3")
                             .arg(survey::FormatGeneral(first), survey::FormatGeneral(last),
                                  survey::FormatGeneral(interval)));
    return StationRun::Interval(first, interval, n);
}

StationRun StationRun::Displayed(std::shared_ptr<const survey::StationEquations> equations,
                                 const QList<survey::DisplayedStation> &stations)
{
    StationRun run;
    run.count = stations.size();
    run.row = [equations, stations](long long k) {
        const survey::DisplayedStation d = stations[static_cast<qsizetype>(k)];
        return survey::BatchStation{equations->toInternal(d), d, -1};
    };
    // Captures a copy of the row function, not the local run, which ends with this call.
    run.at = [row = run.row](long long k) { return row(k).internal; };
    // Moved last: the lambda above copies the pointer, and moving it earlier would leave that copy
    // null.
    run.equations = std::move(equations);
    return run;
}

StationRun StationRun::Batch(std::shared_ptr<const survey::StationEquations> equations, double first, double last,
                             double interval)
{
    // Written as a negated comparison so that NaN is refused along with 0 and negative values.
    if (!(interval > 0))
        throw UsageError(QStringLiteral("--interval must be above 0 with --equations"));
    std::shared_ptr<const survey::StationBatch> batch;
    try {
        batch = std::make_shared<const survey::StationBatch>(*equations, first, last, interval);
    } catch (const survey::CalcError &e) {
        throw UsageError(QStringLiteral("--interval: %1").arg(e.message()));
    }
    StationRun run;
    run.count = batch->count();
    // Both functions share one batch, which lives as long as a copy of the run does.
    run.row = [batch](long long k) { return batch->at(k); };
    run.at = [batch](long long k) { return batch->at(k).internal; };
    run.equations = std::move(equations);
    return run;
}

QString StationTextAt(const StationRun &stations, long long k)
{
    if (!stations.equations)
        return StationText(stations, stations.at(k));
    const survey::BatchStation s = stations.row(k);
    const auto notation = stations.kNotation ? survey::StationNotation::KText : survey::StationNotation::Metres;
    return survey::BatchStationText(*stations.equations, s, notation);
}

QString StationRemarkAt(const StationRun &stations, long long k)
{
    if (!stations.equations)
        return QString();
    return survey::BatchStationRemark(*stations.equations, stations.row(k));
}

QString StationText(const StationRun &stations, double station)
{
    return stations.kNotation ? survey::FormatKStation(station) : survey::FormatGeneral(station);
}

// Must not throw a CalcError, since the row loops call it while handling one. If the station
// itself cannot be had, its number counted from 1 is used: k = 0 gives "station number 1".
QString StationRowName(const StationRun &stations, long long k)
{
    try {
        if (stations.equations)
            return QStringLiteral("station ") + StationTextAt(stations, k);
        return QStringLiteral("station ") + survey::FormatGeneral(stations.at(k));
    } catch (const survey::CalcError &) {
        return QStringLiteral("station number %1").arg(k + 1);
    }
}

} // namespace cli
