#include "cli/clierror.h"
#include "cli/commands.h"

#include "core/base/calcerror.h"
#include "core/base/kstation.h"
#include "core/base/numberformat.h"
#include "core/base/stationcount.h"

namespace cli {

StationRun StationRun::List(const QList<double> &stations)
{
    return {stations.size(), [stations](long long k) { return stations[static_cast<qsizetype>(k)]; }};
}

StationRun StationRun::Interval(double first, double interval, long long count)
{
    return {count, [first, interval](long long k) { return survey::StationAt(first, interval, k); }};
}

StationRun IntervalRun(double first, double last, double interval)
{
    if (interval == 0)
        throw UsageError(QStringLiteral("--interval must not be 0"));
    long long n = 0;
    try {
        n = survey::StationCount(first, last, interval);
    } catch (const survey::CalcError &e) {
        throw UsageError(QStringLiteral("--interval: %1 (%2)").arg(e.message(), QStringLiteral("too many stations")));
    }
    if (n < 1)
        throw UsageError(QStringLiteral("no station from %1 to %2 by %3")
                             .arg(survey::FormatGeneral(first), survey::FormatGeneral(last),
                                  survey::FormatGeneral(interval)));
    return StationRun::Interval(first, interval, n);
}

QString StationText(const StationRun &stations, double station)
{
    return stations.kNotation ? survey::FormatKStation(station) : survey::FormatGeneral(station);
}

QString StationRowName(const StationRun &stations, long long k)
{
    try {
        return QStringLiteral("station ") + survey::FormatGeneral(stations.at(k));
    } catch (const survey::CalcError &) {
        return QStringLiteral("station number %1").arg(k + 1);
    }
}

} // namespace cli
