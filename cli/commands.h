#pragma once
// The four subcommands of surveycalc-cli.
//
// Each Run* reads its command line, loads the tables (example tables where an
// option is left out) and the points, opens the output and returns the exit
// status; a FatalError (exit 2) is thrown before any row is written, or while
// writing, and then an output file is never left behind. The *Rows functions
// are the runs themselves over inputs already loaded; the benchmarks call them.
#include "cli/cliargs.h"
#include "cli/pointfile.h"

#include <QString>
#include <functional>
#include <vector>

namespace survey {
class Alignment;
class TextTable;
struct ScanTolerance;
} // namespace survey

namespace cli {

class TableOutput;
class RunReport;

int RunStake(const CommandLine &line);
int RunInverse(const CommandLine &line);
int RunElevation(const CommandLine &line);
int RunExcavation(const CommandLine &line);

// The stations a stake or elevation run visits: the --station values in
// order, or first + k * interval for k = 0 .. count - 1 (StationAt).
struct StationRun {
    long long count = 0;
    std::function<double(long long)> at;
    static StationRun List(const QList<double> &stations);
    static StationRun Interval(double first, double interval, long long count);
};
// The --interval run of a subcommand: StationCount stations from first to
// last; a count below 1 or an interval of 0 is a UsageError.
StationRun IntervalRun(double first, double last, double interval);

// "里程" and the nine texts of the batch stake-out sheet, one row per station.
void StakeRows(const survey::Alignment &route, const survey::TextTable &profile, const StationRun &stations,
               double left, double right, double angle, const QString &leftText, const QString &rightText,
               TableOutput &out, RunReport &report);
// 里程, 高程.
void ElevationRows(const survey::TextTable &profile, const StationRun &stations, TableOutput &out, RunReport &report);
// name, X, Y and the five texts of the inverse-station window.
void InverseRows(const survey::Alignment &route, const survey::TextTable &profile,
                 const std::vector<PointRecord> &points, const QString &source, TableOutput &out, RunReport &report);
// name, X, Y, Z and the texts of the one-click excavation window.
void ExcavationRows(const survey::Alignment &route, const survey::TextTable &profile, const survey::Alignment &section,
                    const std::vector<PointRecord> &points, const QString &source, TableOutput &out,
                    RunReport &report);

// The statistics of the same run per station band (ScanStatisticsRows).
void ExcavationSummaryRows(const survey::Alignment &route, const survey::TextTable &profile,
                           const survey::Alignment &section, const std::vector<PointRecord> &points,
                           const QString &source, const survey::ScanTolerance &tolerance, double bandWidth,
                           TableOutput &out, RunReport &report);

// A row name for messages: "station 400" (or its position when the station
// itself cannot be written).
QString StationRowName(const StationRun &stations, long long k);

} // namespace cli
