#pragma once
// The subcommands of surveycalc-cli.
//
// Each Run* reads its command line, loads the tables (example tables where an
// option is left out) and the points, opens the output and returns the exit
// status; a FatalError (exit 2) is thrown before any row is written, or while
// writing, and then an output file is never left behind. The *Rows functions
// are the runs themselves over inputs already loaded; the benchmarks call them.
#include "cli/cliargs.h"
#include "cli/pointfile.h"

#include "core/road/roadlayer.h"
#include "core/stations/stationbatch.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace survey {
class Alignment;
struct RoadDesign;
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
int RunImport(const CommandLine &line);
int RunExport(const CommandLine &line);
int RunJd(const CommandLine &line);
// Design heights across the road: stations x offsets, or measured points.
int RunSection(const CommandLine &line);
// Slope staking: a measured point's report, points a row each, or the catch
// points of ground sections.
int RunSlope(const CommandLine &line);
// Continuity of the tables; exit 0 clean, 1 findings, 2 a file that cannot be read.
int RunCheck(const CommandLine &line);

// The stations a stake or elevation run visits: the --station values in
// order, or first + k * interval for k = 0 .. count - 1 (StationAt). With
// --equations, `at` gives internal stations and `row` the displayed station
// (or break) each one is written as.
struct StationRun {
    long long count = 0;
    std::function<double(long long)> at;
    bool kNotation = false; // station columns written as K1+234.500 (--stations k)
    std::shared_ptr<const survey::StationEquations> equations; // null without --equations
    std::function<survey::BatchStation(long long)> row;
    static StationRun List(const QList<double> &stations);
    static StationRun Interval(double first, double interval, long long count);
    static StationRun Displayed(std::shared_ptr<const survey::StationEquations> equations,
                                const QList<survey::DisplayedStation> &stations);
    // The batch across the equations from internal station `first` to `last`;
    // an interval not above 0 or a run of no station is a UsageError.
    static StationRun Batch(std::shared_ptr<const survey::StationEquations> equations, double first, double last,
                            double interval);
};
// The --interval run of a subcommand: StationCount stations from first to
// last; a count below 1 or an interval of 0 is a UsageError.
StationRun IntervalRun(double first, double last, double interval);

// The stations a stake, elevation or section run visits, from its options:
// with --interval the run from rangeEnd("from") to rangeEnd("to") (internal
// stations), across the equations each break once (StationRun::Batch) or
// without them by IntervalRun; else the --station values, as displayed
// stations with equations. --stations k writes them as K-texts.
StationRun StationRunOptions(const CommandLine &line, std::shared_ptr<const survey::StationEquations> equations,
                             const std::function<double(const QString &option)> &rangeEnd);

// The internal station an option --from or --to names: displayed with
// equations, else a plain number (0 when left out).
double RangeEndOption(const CommandLine &line, const QString &option, const survey::StationEquations *equations);

// "里程" and the nine texts of the batch stake-out sheet, one row per station.
void StakeRows(const survey::Alignment &route, const survey::TextTable &profile, const StationRun &stations,
               double left, double right, double angle, const QString &leftText, const QString &rightText,
               TableOutput &out, RunReport &report);
// 里程, 高程.
void ElevationRows(const survey::TextTable &profile, const StationRun &stations, TableOutput &out, RunReport &report);
// One computed row: its cells, or why it is left out.
struct RowOutcome {
    bool leftOut = false;
    QString why;
    QStringList cells;
    static RowOutcome LeftOut(const QString &why) { return {true, why, {}}; }
};

// One row a station of the run: `row` gives the k-th station's cells, or why
// it is left out; with equations the station's remark is written after them.
// A CalcError leaves the station out with its message; the report is
// finished at the end.
void WriteStationRows(const StationRun &stations, TableOutput &out, RunReport &report,
                      const std::function<RowOutcome(long long k)> &row);

// name, X, Y and the five texts of the inverse-station window; the points are
// computed on `jobs` threads and written in their order. With equations the
// station is written as displayed.
void InverseRows(const survey::Alignment &route, const survey::TextTable &profile,
                 PointSource &points, TableOutput &out, RunReport &report, int jobs = 1,
                 const survey::StationEquations *equations = nullptr);
// name, X, Y, Z and the texts of the one-click excavation window, likewise.
void ExcavationRows(const survey::Alignment &route, const survey::TextTable &profile, const survey::Alignment &section,
                    PointSource &points, TableOutput &out, RunReport &report, int jobs = 1,
                    const survey::StationEquations *equations = nullptr);

// 里程, 偏距, X, Y, 部位, 设计高程, 横坡(%), 结构层顶高程: one row a station and offset.
void SectionStationRows(const survey::Alignment &route, const survey::TextTable &profile,
                        const survey::RoadDesign &road, const StationRun &stations, const QList<double> &offsets,
                        TableOutput &out, RunReport &report);
// name, X, Y, H, then the station, offset, side, part, design height, cross-fall
// and cut or fill of each measured point, computed on `jobs` threads.
// With a layer, a 层位 column and the layer's design height and cut or fill.
void SectionPointRows(const survey::Alignment &route, const survey::TextTable &profile,
                      const survey::RoadDesign &road, PointSource &points, TableOutput &out, RunReport &report,
                      int jobs = 1, const survey::StationEquations *equations = nullptr,
                      const std::optional<survey::RoadLayer> &layer = std::nullopt);
// 里程, then each edge's offset, X, Y and design height (EdgeStakeHeader), one
// row a station, and 备注 with equations.
void SectionEdgeRows(const survey::Alignment &route, const survey::TextTable &profile,
                     const survey::RoadDesign &road, const StationRun &stations, TableOutput &out, RunReport &report);

// A station as the run writes it: FormatGeneral, or a K-text with --stations k.
QString StationText(const StationRun &stations, double station);
// The k-th station's text: StationText, or with --equations its displayed
// station ("1060(2)") or break ("1050=1100").
QString StationTextAt(const StationRun &stations, long long k);
// The remark column of a run with --equations: the note of a break, else empty.
QString StationRemarkAt(const StationRun &stations, long long k);

// The statistics of the same run per station band (ScanStatisticsRows), the
// points computed on `jobs` threads and counted in their order; with
// equations the bands are cut in displayed stations on each chain segment.
void ExcavationSummaryRows(const survey::Alignment &route, const survey::TextTable &profile,
                           const survey::Alignment &section, PointSource &points,
                           const survey::ScanTolerance &tolerance, double bandWidth, TableOutput &out,
                           RunReport &report, int jobs = 1, const survey::StationEquations *equations = nullptr);

// A row name for messages: "station 400" (or its position when the station
// itself cannot be written).
QString StationRowName(const StationRun &stations, long long k);

} // namespace cli
