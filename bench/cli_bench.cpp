// The batch tool's runs over many points, exactly as surveycalc-cli does them
// (parsing, search, texts, CSV rows), with the output discarded.
//
// Whole runs of surveycalc-cli on the files of surveycalc_bench_inputs, on the
// shared 2-core machine with a load average of 11 to 16:
//   excavation, 1,000,000 tunnel points, --jobs 2: 114 s CPU, 2 min 58 s wall,
//     15 MB peak memory (128 s CPU, 7 min 58 s wall before); the CSV is the
//     same byte for byte. The check is about 0.1 ms CPU a point, so a
//     million points need about 50 s wall on two idle cores.
//   the same, pinned to two cores of the many-core build machine (taskset -c
//     13,14, load average 4 to 6): 39.3 s wall, 70 s user + 6.1 s system CPU
//     before; 11.3 s wall, 20.2 s user + 1.7 s system, 38 MB peak memory
//     after the workers kept their points, took rows sixteen at a time and
//     read the next chunk while computing one, the first reading checked
//     lines without making their fields and the numbers' texts were laid out
//     in place (12.6 s wall at load 13 to 15). The 85.6 MB CSV is the same
//     byte for byte (cmp).
//   inverse, 10,000 points of the 270 km line, --jobs 1: 0.40 s CPU with a
//     profile of 3 rows and 0.40 s with 300 rows (2.2 s before, either
//     profile); the CSV is the same byte for byte.
#include "generated_alignment.h"

#include "cli/commands.h"
#include "cli/runreport.h"
#include "cli/tableoutput.h"

#include "core/line/alignment.h"
#include "core/designdata/exampletables.h"
#include "core/files/texttable.h"

#include <benchmark/benchmark.h>

namespace {

void Finish(benchmark::State &state, const cli::RunReport &report, const cli::DiscardOutput &out, int points)
{
    // A few generated points come out "点不在线路范围内" on the route (the
    // search's perpendicular test is strict); they are counted, not hidden.
    state.counters["rows"] = static_cast<double>(out.rows() - 1);
    state.counters["left_out"] = static_cast<double>(report.rowsLeftOut());
    state.counters["points/s"] = benchmark::Counter(points, benchmark::Counter::kIsRate);
}

// excavation over measured points around the example section on the example route.
void BM_CliExcavation(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    auto elements = survey::MakeExampleElementTable();
    auto profile = survey::MakeExampleProfileTable();
    auto sectionTable = survey::MakeExampleSectionTable();
    const survey::Alignment route(*elements);
    const survey::Alignment section(*sectionTable);
    const auto points = benchdata::TunnelPoints(route, *profile, section, count);
    for (auto _ : state) {
        cli::DiscardOutput out;
        cli::RunReport report(QStringLiteral("points"), count, false);
        cli::PointList source(points, QStringLiteral("bench"));
        cli::ExcavationRows(route, *profile, section, source, out, report,
                            static_cast<int>(state.range(1)));
        Finish(state, report, out, count);
    }
}

// inverse over points along the 2,000-element generated route (50 km), or the
// 2,000-element line of 270 km (third argument 1).
void BM_CliInverse(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    auto elements = state.range(2) ? benchdata::LongLineTable() : benchdata::GeneratedRouteTable(2000);
    auto profile = survey::MakeExampleProfileTable();
    const survey::Alignment route(*elements);
    const auto points = benchdata::PointsAlongRoute(route, count, 10);
    for (auto _ : state) {
        cli::DiscardOutput out;
        cli::RunReport report(QStringLiteral("points"), count, false);
        cli::PointList source(points, QStringLiteral("bench"));
        cli::InverseRows(route, *profile, source, out, report,
                         static_cast<int>(state.range(1)));
        Finish(state, report, out, count);
    }
}

// Arguments: points, jobs (threads). One pass takes seconds: one iteration
// per repetition, the median over three repetitions, in wall-clock time.
BENCHMARK(BM_CliExcavation)->Args({100000, 1})->Args({100000, 2})->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_CliInverse)->Args({10000, 1, 0})->Args({10000, 1, 1})->Args({10000, 2, 1})->Iterations(1)
    ->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
