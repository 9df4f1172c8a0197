// A whole tunnel scan judged on assigned sections: the check of a slice of
// the synthetic scan on one outline against the same outline given by an
// assignment (a row over the whole scan, thicknesses 0.45/0.25/0.1, judged
// on the excavation line), and the statistics per band, section and type
// with areas and volumes over a million results.
//
// Measured on the shared 2-core build machine (load 5 to 7), one thread:
//   check, 200 points on one outline           9.0 ms (45 us a point)
//   the same points on the assigned section    9.1 ms (46 us a point): the
//                                              lookup of the range and the
//                                              layer cost about 1 %
//   statistics per band, section and type of 1,000,000 results, areas and
//   volumes included                           76 ms
//   kept per point by the window: its result and its place on the section,
//   128 bytes (80 + 48).
#include "tests/scanfixture.h"

#include "core/designdata/exampletables.h"
#include "core/files/texttable.h"
#include "core/stations/stationequations.h"
#include "core/tunnel/scanbatch.h"
#include "core/tunnel/sectionlibrary.h"
#include "core/tunnel/sectionstats.h"
#include "core/tunnel/sectionstatstable.h"

#include <cmath>
#include <benchmark/benchmark.h>

using namespace survey;

namespace {

constexpr int kMillion = 1000000;

const std::vector<ScanPoint> &Slice()
{
    static const std::vector<ScanPoint> slice = [] {
        const ScanPointFile file = ParseScanPoints(scanfixture::ToCsv(scanfixture::MakeScan(10.0, 0.15, 400, 500)), ScanFormat{});
        std::vector<ScanPoint> s;
        for (std::size_t i = 0; i < file.points.size() && s.size() < 200; i += 499)
            s.push_back(file.points[i]);
        return s;
    }();
    return slice;
}

ScanTables ExampleTables()
{
    return {MakeExampleElementTable()->texts(), MakeExampleProfileTable()->texts(), MakeExampleSectionTable()->texts()};
}

// The example section assigned over the whole route.
const TunnelSections &Sections()
{
    static const TunnelSections s = [] {
        auto t = MakeSectionAssignmentTable();
        t->addRow();
        t->setRowTexts(1, {"0", "400", "example", "Ⅴa", "0.45", "0.25", "0.1"});
        return MakeTunnelSections(*t, StationEquations(), {{"example", MakeExampleSectionTable()->texts()}});
    }();
    return s;
}

void BM_OneOutlineCheck(benchmark::State &state)
{
    const ScanTables tables = ExampleTables();
    const std::vector<ScanPoint> &slice = Slice(); // made before the clock runs
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckScanPoints(tables, slice, 1).data());
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(Slice().size()));
}
BENCHMARK(BM_OneOutlineCheck)->Unit(benchmark::kMillisecond);

void BM_AssignedSectionsCheck(benchmark::State &state)
{
    const ScanTables tables = ExampleTables();
    const std::vector<ScanPoint> &slice = Slice();
    const TunnelSections &sections = Sections();
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckSectionScanPoints(tables, sections, SectionLayer::Excavation, slice, 1).results.data());
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(Slice().size()));
}
BENCHMARK(BM_AssignedSectionsCheck)->Unit(benchmark::kMillisecond);

// A million results on one section, 500 a band along the outline.
void BM_SectionTabulate(benchmark::State &state)
{
    const std::vector<ScanResult> results = scanfixture::MakeResults(kMillion);
    std::vector<SectionPointPlace> places(kMillion);
    for (int i = 0; i < kMillion; ++i) {
        SectionPointPlace &p = places[static_cast<std::size_t>(i)];
        p.range = 0;
        p.layerOffset = 0.8;
        const double along = (i % 500) / 500.0;
        p.outlinePosition = 25.4121 * along;
        p.footXn = 5 * std::sin(3.1 * along);
        p.footYn = 5 * std::cos(3.1 * along);
        p.curvature = 0.18;
    }
    for (auto _ : state) {
        SectionStatisticsBuilder b(Sections(), ScanTolerance{}, 1.0);
        for (int i = 0; i < kMillion; ++i)
            b.add(results[static_cast<std::size_t>(i)], places[static_cast<std::size_t>(i)]);
        const SectionStatistics s = b.result();
        benchmark::DoNotOptimize(SectionStatisticsRows(s, Sections(), {}).size());
    }
    state.SetItemsProcessed(state.iterations() * kMillion);
    state.counters["kept_bytes"] = static_cast<double>(kMillion * (sizeof(ScanResult) + sizeof(SectionPointPlace)));
}
BENCHMARK(BM_SectionTabulate)->Unit(benchmark::kMillisecond);

} // namespace
