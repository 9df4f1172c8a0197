// Centre-line evaluation, the inverse search and the tunnel chain, on the
// example tables, on a generated 2,000-element alignment of about 50 km and on
// a 2,000-element line of 270 km.
#include "bench/generated_alignment.h"
#include "core/alignment.h"
#include "core/exampletables.h"
#include "core/inverse.h"
#include "core/texttable.h"
#include "core/tunnel.h"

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

const TextTable &LongLine()
{
    static auto t = benchdata::LongLineTable();
    return *t;
}

// Points along the long line, 0 to 15 m either side, one after the other.
void BM_Inverse_LongLine(benchmark::State &state)
{
    Alignment a(LongLine());
    const auto points = benchdata::PointsAlongRoute(a, 97, 15);
    size_t i = 0;
    for (auto _ : state) {
        const auto &p = points[i++ % points.size()];
        benchmark::DoNotOptimize(InverseStation(a, p.coords[0], p.coords[1]));
    }
}
BENCHMARK(BM_Inverse_LongLine)->Unit(benchmark::kMillisecond);

// The one-click chain on the example tables: route search, transform, section search.
void BM_TunnelChain_Example(benchmark::State &state)
{
    auto profile = MakeExampleProfileTable();
    auto sectionTable = MakeExampleSectionTable();
    const Alignment route(Example());
    const Alignment section(*sectionTable);
    const auto points = benchdata::TunnelPoints(route, *profile, section, 97);
    size_t i = 0;
    for (auto _ : state) {
        const auto &p = points[i++ % points.size()];
        benchmark::DoNotOptimize(RunExcavation(route, *profile, section, p.coords[0], p.coords[1], p.coords[2]));
    }
}
BENCHMARK(BM_TunnelChain_Example)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
