// Centre-line evaluation and the inverse search, on the example table and on a
// generated 2,000-element alignment of about 50 km.
#include "bench/generated_alignment.h"
#include "core/alignment.h"
#include "core/exampletables.h"
#include "core/inverse.h"
#include "core/texttable.h"

#include <benchmark/benchmark.h>
#include <cmath>

using namespace survey;

namespace {

const TextTable &Example()
{
    static auto t = MakeExampleElementTable();
    return *t;
}

const TextTable &Generated()
{
    static auto t = benchdata::GeneratedRouteTable(2000);
    return *t;
}

void BM_PointAtStation_Example(benchmark::State &state)
{
    Alignment a(Example());
    double s = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.pointAt(s));
        s = std::fmod(s + 7.31, 357.14);
    }
}
BENCHMARK(BM_PointAtStation_Example);

void BM_PointAtStation_Generated(benchmark::State &state)
{
    Alignment a(Generated());
    const double end = a.element(a.count()).endStation;
    double s = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.pointAt(s));
        s = std::fmod(s + 731.7, end);
    }
}
BENCHMARK(BM_PointAtStation_Generated);

// The same lookups re-reading the table every call, for comparison.
void BM_FindElement_Plain_Generated(benchmark::State &state)
{
    const TextTable &t = Generated();
    double s = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindElement(t, s));
        s = std::fmod(s + 731.7, 50000.0);
    }
}
BENCHMARK(BM_FindElement_Plain_Generated);

void BM_Inverse_Example(benchmark::State &state)
{
    Alignment a(Example());
    for (auto _ : state)
        benchmark::DoNotOptimize(InverseStation(a, 404491.729, 598087.503));
}
BENCHMARK(BM_Inverse_Example)->Unit(benchmark::kMillisecond);

void BM_Inverse_Generated(benchmark::State &state)
{
    Alignment a(Generated());
    const StakePoint p = *a.pointAt(23456.7);
    for (auto _ : state)
        benchmark::DoNotOptimize(InverseStation(a, p.X + 3, p.Y - 4));
}
BENCHMARK(BM_Inverse_Generated)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
