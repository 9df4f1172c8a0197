// Centre-line evaluation, the inverse search and the tunnel chain, on the
// example tables, on a generated 2,000-element alignment of about 50 km and on
// a 2,000-element line of 270 km.
//
// Measured on the shared 2-core machine with a load average of 11 to 16 (CPU
// times; wall times were three to four times longer):
//   BM_Inverse_LongLine      0.040-0.050 ms (0.20 ms before the search passed
//                            over far runs of stretches: it looked at all
//                            4,000 stretches in each coarse pass)
//   BM_Inverse_Generated     0.016-0.025 ms (0.18 ms)
//   BM_TunnelChain_Example   0.099 ms (0.100-0.107 ms)
//   BM_TunnelChain_Values    0.089 ms
//   BM_Elevation_ProfileRows 13.9 ns with 3 rows, 18.9 ns with 300; since
//                            the views are shared through a locked cache
//                            instead of thread-local ones: 17.8-19.6 ns and
//                            22.3 ns (83 ns with 30,000 rows), on the idle
//                            machine
// The chain's time is the integration of the centre-line and outline points
// (sincos and the midpoint sums, 58 % of it): about 13 stations evaluated a
// point, 4,100 integration parts in all, since each station sums every
// attempt 1..k (k^2 parts each) until two agree; the section outline's arcs
// of 5.5 m radius take up to 11 attempts. The texts are under 5 %.
//
// Pinned to two cores of the many-core build machine (taskset -c 13,14, load
// average 2.4 to 3.4), before and after the workers kept their points
// (PointCache), the bounds stopped at the first anchor that rules a trial out
// and the general values were worked out from their digits:
//   BM_TunnelChain_Example   0.070 ms -> 0.061 ms (a point alone)
//   BM_TunnelChain_Values    0.062 ms -> 0.057 ms
//   BM_TunnelChain_Run/0     0.063 ms -> 0.056 ms (200,000 distinct points)
//   BM_TunnelChain_Run/1               -> 0.018 ms (the same points, each
//                            worker keeping its points: 4.6 of the route's
//                            6 trial stations a point and 6.1 of the
//                            outline's 6.7 come from the cache)
// In a run the points of a scan meet the same trial stations again and again.
//
// Pinned to two cores (taskset -c 6,7, load average 0.7 to 2.0), before and
// after the integration summed only the attempt it accepts where it proves the
// earlier ones rejected (attemptplan), medians of three repetitions:
//   BM_PointAtStation_Example  2,684 ns -> 719 ns
//   BM_Inverse_Example         0.025 ms -> 0.011 ms
//   BM_Inverse_LongLine        0.024 ms -> 0.012 ms
//   BM_TunnelChain_Example     0.059 ms -> 0.026 ms (a point alone, with texts)
//   BM_TunnelChain_Values      0.056 ms -> 0.023 ms
//   BM_TunnelChain_Run/0       0.054 ms -> 0.022 ms
//   BM_TunnelChain_Run/1       0.018 ms -> 0.013 ms
#include "bench/generated_alignment.h"
#include "core/line/alignment.h"
#include "core/designdata/exampletables.h"
#include "core/line/inverse.h"
#include "core/line/pointcache.h"
#include "core/profile/profile.h"
#include "core/profile/profileview.h"
#include "core/files/texttable.h"
#include "core/base/numberformat.h"
#include "core/tunnel/tunnel.h"

#include <benchmark/benchmark.h>
#include <array>
#include <cmath>
#include <memory>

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

// The same chain through its numeric entry, as the scan check runs it: no texts.
void BM_TunnelChain_Values(benchmark::State &state)
{
    auto profile = MakeExampleProfileTable();
    auto sectionTable = MakeExampleSectionTable();
    const Alignment route(Example());
    const Alignment section(*sectionTable);
    std::vector<std::array<double, 3>> points;
    for (const auto &p : benchdata::TunnelPoints(route, *profile, section, 97))
        points.push_back({ParseNumber(p.coords[0]), ParseNumber(p.coords[1]), ParseNumber(p.coords[2])});
    size_t i = 0;
    for (auto _ : state) {
        const auto &p = points[i++ % points.size()];
        ExcavationResult r;
        RunExcavationValues(r, route, *profile, section, p[0], p[1], p[2]);
        benchmark::DoNotOptimize(r.values.amount);
    }
}
BENCHMARK(BM_TunnelChain_Values)->Unit(benchmark::kMillisecond);

// The chain over a run of distinct points, as a worker of a scan check or of
// surveycalc-cli excavation meets them: every fifth point of the
// million-point input of surveycalc_bench_inputs (200,000 points over the
// whole route), in file order, one point an iteration, each point once. Arg 1: the worker keeps the points its searches
// computed (PointCache, one a line); arg 0: every point starts afresh.
void BM_TunnelChain_Run(benchmark::State &state)
{
    constexpr int kPoints = 200000;
    auto profile = MakeExampleProfileTable();
    auto sectionTable = MakeExampleSectionTable();
    const Alignment route(Example());
    const Alignment section(*sectionTable);
    std::vector<std::array<double, 3>> points;
    for (const auto &p : benchdata::TunnelPoints(route, *profile, section, 5 * kPoints, 5))
        points.push_back({ParseNumber(p.coords[0]), ParseNumber(p.coords[1]), ParseNumber(p.coords[2])});
    PointCache routePoints{ChainPoints::RouteSlotBits};
    PointCache sectionPoints;
    InverseHooks routeHooks;
    InverseHooks sectionHooks;
    if (state.range(0)) {
        routeHooks.points = &routePoints;
        sectionHooks.points = &sectionPoints;
    }
    size_t i = 0;
    for (auto _ : state) {
        const auto &p = points[i++];
        ExcavationResult r;
        RunExcavationValues(r, route, *profile, section, p[0], p[1], p[2], routeHooks, sectionHooks);
        benchmark::DoNotOptimize(r.values.amount);
    }
    state.counters["route_hits"] = static_cast<double>(routePoints.hits());
    state.counters["route_stores"] = static_cast<double>(routePoints.stores());
    state.counters["section_hits"] = static_cast<double>(sectionPoints.hits());
    state.counters["section_stores"] = static_cast<double>(sectionPoints.stores());
}
BENCHMARK(BM_TunnelChain_Run)->Arg(0)->Arg(1)->Iterations(200000)->Unit(benchmark::kMillisecond);

// One elevation lookup on a profile of `rows` grade-change points 400 m apart
// (alternating crest and sag), at stations spread over its length: the cost
// should not grow with the rows.
std::unique_ptr<TextTable> AlternatingProfile(int rows)
{
    auto table = std::make_unique<TextTable>(ProfileColumn::Count, rows + 1);
    TextTable &profile = *table;
    profile.setRowTexts(0, {"变坡点", "I1", "I2", "R", "里程", "高程"});
    double elevation = 300;
    for (int r = 1; r <= rows; ++r) {
        const bool crest = r % 2 == 1;
        profile.setRowTexts(r, {QStringLiteral("SJD%1").arg(r), crest ? "0.02" : "-0.02", crest ? "-0.02" : "0.02",
                                "5000", QString::number(400.0 * r), QString::number(elevation)});
        elevation += crest ? 8 : -8;
    }
    return table;
}

void BM_Elevation_ProfileRows(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    const auto profile = AlternatingProfile(rows);
    double s = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ElevationAtStation(*profile, s));
        s += 397.3;
        if (s > 400.0 * (rows + 1))
            s -= 400.0 * (rows + 1);
    }
}
BENCHMARK(BM_Elevation_ProfileRows)->Arg(3)->Arg(300)->Arg(30000);

// The same lookups by the plain scan that reads every row on each call.
void BM_Elevation_ProfileRows_Plain(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    const auto profile = AlternatingProfile(rows);
    double s = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ElevationByScan(*profile, s));
        s += 397.3;
        if (s > 400.0 * (rows + 1))
            s -= 400.0 * (rows + 1);
    }
}
BENCHMARK(BM_Elevation_ProfileRows_Plain)->Arg(3)->Arg(300);

} // namespace

BENCHMARK_MAIN();
