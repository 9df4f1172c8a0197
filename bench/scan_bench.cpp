// A whole tunnel scan: reading a point file, checking its points on all cores
// and tabulating the statistics. The scan is the synthetic one of the tests
// (example route and section, known over/under-break), made in memory.
//
// Reading and tabulating run at the full 1,000,000 points; the check runs on
// a slice of 200 points and reports the rate.
//
// Measured on the shared 2-core build machine with other builds running, so
// wall times are inflated; CPU times are the better guide:
//   read 1,000,000 points (46 MB CSV)   1.7 s CPU (600,000 points/s)
//   statistics of 1,000,000 results      17 ms CPU
//   check, 200 points on 1 thread        16 ms CPU, 35 ms wall (0.08 ms a
//                                        point; it was 14 ms a point before
//                                        the pruned search)
//   peak memory of the read + tabulate run, the generated million-point
//   fixture included: 283 MB; points + results are 128 bytes a point.
// A million-point check is thus under two CPU-minutes.
#include "tests/scanfixture.h"

#include "core/designdata/exampletables.h"
#include "core/tunnel/scanbatch.h"
#include "core/tunnel/scanpoints.h"
#include "core/tunnel/scanstats.h"
#include "core/tunnel/scanstatstable.h"

#include <benchmark/benchmark.h>

using namespace survey;

namespace {

constexpr int kMillion = 1000000;

// 2,000 sections 0.15 m apart from station 10, 500 points each.
const QByteArray &MillionPointFile()
{
    static const QByteArray bytes = scanfixture::ToCsv(scanfixture::MakeScan(10.0, 0.15, 2000, 500));
    return bytes;
}

const ScanPointFile &MillionPoints()
{
    static const ScanPointFile file = ParseScanPoints(MillionPointFile(), ScanFormat{});
    return file;
}

ScanTables ExampleTables()
{
    return {MakeExampleElementTable()->texts(), MakeExampleProfileTable()->texts(), MakeExampleSectionTable()->texts()};
}

void BM_ScanRead(benchmark::State &state)
{
    const QByteArray &bytes = MillionPointFile();
    for (auto _ : state) {
        const ScanPointFile file = ParseScanPoints(bytes, ScanFormat{});
        benchmark::DoNotOptimize(file.points.data());
    }
    state.SetItemsProcessed(state.iterations() * kMillion);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ScanRead)->Unit(benchmark::kMillisecond);

// Checks a slice of the million points (arg 0) on arg 1 threads.
void BM_ScanCheck(benchmark::State &state)
{
    const auto &all = MillionPoints().points;
    // Every 500th point: one per section, spread over the whole outline.
    std::vector<ScanPoint> slice;
    for (std::size_t i = 0; i < all.size() && slice.size() < static_cast<std::size_t>(state.range(0)); i += 499)
        slice.push_back(all[i]);
    const ScanTables tables = ExampleTables();
    for (auto _ : state) {
        const auto results = CheckScanPoints(tables, slice, static_cast<int>(state.range(1)));
        benchmark::DoNotOptimize(results.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(slice.size()));
}
BENCHMARK(BM_ScanCheck)->Args({200, 1})->Args({200, 2})->Unit(benchmark::kMillisecond)->UseRealTime();

// Statistics and their table over a million results.
void BM_ScanTabulate(benchmark::State &state)
{
    const std::vector<ScanResult> results = scanfixture::MakeResults(kMillion);
    for (auto _ : state) {
        const ScanStatistics s = ComputeScanStatistics(results, ScanTolerance{}, 1.0);
        benchmark::DoNotOptimize(ScanStatisticsRows(s).size());
    }
    state.SetItemsProcessed(state.iterations() * kMillion);
    state.counters["result_bytes"] = static_cast<double>(kMillion * (sizeof(ScanResult) + sizeof(ScanPoint)));
}
BENCHMARK(BM_ScanTabulate)->Unit(benchmark::kMillisecond);

} // namespace
