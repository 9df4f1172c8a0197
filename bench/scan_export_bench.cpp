// The scan window's three exports of a checked scan: the .xlsx report, the
// PDF report and the layered DXF. The window runs them on a thread of their
// own (widgets/backgroundwork.h) and goes on answering meanwhile.
//
// The points are the synthetic scan of the tests (example route and section,
// 500 points a section every 0.15 m), the results are their known amounts, so
// nothing is searched here.
#include "scan/scandxf.h"
#include "scan/scanreport.h"
#include "tests/scanfixture.h"

#include "core/tunnel/scancheck.h"
#include "core/tunnel/scanstats.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPointsPerSection = 500;

struct CheckedScan {
    std::vector<survey::ScanPoint> points;
    std::vector<survey::ScanResult> results;
    std::vector<survey::BadLine> badLines;
    survey::ScanTolerance tolerance;
    survey::ScanStatistics statistics;
};

const CheckedScan &ScanOf(int sections)
{
    static std::map<int, CheckedScan> made;
    auto [it, fresh] = made.try_emplace(sections);
    if (!fresh)
        return it->second;
    CheckedScan &scan = it->second;
    int line = 0;
    for (const scanfixture::KnownPoint &k : scanfixture::MakeScan(10.0, 0.15, sections, kPointsPerSection)) {
        scan.points.push_back({++line, k.name, k.x, k.y, k.z});
        survey::ScanResult r;
        r.verdict = k.amount < 0 ? survey::ScanVerdict::Under : survey::ScanVerdict::Over;
        r.amount = k.amount;
        r.station = k.station;
        scan.results.push_back(r);
    }
    scan.statistics = survey::ComputeScanStatistics(scan.results, scan.tolerance);
    return scan;
}

ScanReportData ReportOf(const CheckedScan &scan)
{
    ScanReportData data;
    data.sourceName = QStringLiteral("scan.csv");
    data.points = &scan.points;
    data.results = &scan.results;
    data.badLines = &scan.badLines;
    data.tolerance = scan.tolerance;
    data.statistics = scan.statistics;
    return data;
}

template <typename Write>
void RunExport(benchmark::State &state, const char *suffix, Write write)
{
    const CheckedScan &scan = ScanOf(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.") + QLatin1String(suffix));
    for (auto _ : state)
        write(scan, path);
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(scan.points.size()));
}

void BM_ScanWorkbook(benchmark::State &state)
{
    RunExport(state, "xlsx", [](const CheckedScan &s, const QString &p) { WriteScanWorkbook(ReportOf(s), p); });
}
void BM_ScanPdf(benchmark::State &state)
{
    RunExport(state, "pdf", [](const CheckedScan &s, const QString &p) { WriteScanPdf(ReportOf(s), p); });
}
void BM_ScanDxf(benchmark::State &state)
{
    RunExport(state, "dxf", [](const CheckedScan &s, const QString &p) { WriteScanDxf(s.points, s.results, s.tolerance, p); });
}

// 200 sections: 100,000 points.
BENCHMARK(BM_ScanWorkbook)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ScanPdf)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ScanDxf)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
