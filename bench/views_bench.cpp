// The plan view's paint on a long line, and the continuity check behind it.
//
//   BM_PlanFirstPaint  2,000 elements, 270 km: sample every element into its
//                      polyline (a fresh cache) and paint the whole line
//   BM_PlanZoomStep    one zoom step about a point of the line, cache warm
//   BM_PlanPanStep     one pan step at a close zoom, cache warm
//   BM_PlanFitPaint    the whole line again, cache warm
//   BM_CheckElements   the continuity check of the 2,000 rows
// The target for each paint is under 50 ms.
#include "core/continuity.h"
#include "core/exampletables.h"
#include "core/geometry.h"
#include "core/numberformat.h"
#include "core/sampledline.h"
#include "core/texttable.h"
#include "views/planpainter.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kElements = 2000;
// One cycle of five elements, metres: straight, transition in, arc,
// transition between arcs, transition out; 675 m, so 2,000 elements make 270 km.
constexpr double kLengths[5] = {200, 120, 150, 85, 120};
const QSize kViewSize(1200, 800);

QString Text(double v) { return survey::FormatGeneral(survey::Round3(v)); }

// A contiguous line, each row starting where the engine ends the row before,
// radii 1,000 to 2,200 m turning left and right by turns.
std::unique_ptr<survey::TextTable> LongLine()
{
    QList<QStringList> rows;
    survey::Tinput e;
    e.startX = 3404474.517;
    e.startY = 38598085.063;
    e.startAzimuth = 45;
    double station = 0;
    for (int i = 0; i < kElements; ++i) {
        const int kind = i % 5;
        const int cycle = i / 5;
        const double r1 = 1000 + 200 * (cycle % 7);
        const double r2 = 1.5 * r1;
        const double radii[5][2] = {{0, 0}, {0, r1}, {r1, r1}, {r1, r2}, {r2, 0}};
        e.startStation = station;
        e.endStation = station + kLengths[kind];
        e.turn = kind == 0 ? QStringLiteral("无") : (cycle % 2 ? QStringLiteral("右") : QStringLiteral("左"));
        e.startRadius = radii[kind][0];
        e.endRadius = radii[kind][1];
        rows.append({QStringLiteral("E%1").arg(i + 1), Text(e.startStation), Text(e.endStation), Text(e.startX),
                     Text(e.startY), Text(e.startAzimuth), e.turn, Text(e.startRadius), Text(e.endRadius)});
        survey::Tinput asRead = e;
        asRead.startX = survey::ParseNumber(rows.last()[3]);
        asRead.startY = survey::ParseNumber(rows.last()[4]);
        asRead.startAzimuth = survey::ParseNumber(rows.last()[5]);
        const survey::StakePoint end = survey::ElementPoint(asRead, e.endStation);
        e.startX = end.X;
        e.startY = end.Y;
        e.startAzimuth = end.azimuth;
        station = e.endStation;
    }
    auto table = std::make_unique<survey::TextTable>(survey::ElementColumn::Count, 0);
    survey::FillTable(*table, survey::ElementTableHeader(), rows);
    return table;
}

const survey::TextTable &Line()
{
    static const auto table = LongLine();
    return *table;
}

void Paint(QImage &image, const survey::SampledLine &line, const views::PlanViewport &view)
{
    image.fill(Qt::white);
    QPainter p(&image);
    QFont f = p.font();
    f.setPixelSize(12);
    p.setFont(f);
    views::PaintPlan(p, line, view, {});
}

void BM_PlanFirstPaint(benchmark::State &state)
{
    QImage image(kViewSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        survey::SampledLine line(Line());
        Paint(image, line, views::PlanViewport::Fit(line.bounds(), kViewSize, 40));
    }
}
BENCHMARK(BM_PlanFirstPaint)->Unit(benchmark::kMillisecond);

void BM_PlanFitPaint(benchmark::State &state)
{
    QImage image(kViewSize, QImage::Format_ARGB32_Premultiplied);
    survey::SampledLine line(Line());
    const views::PlanViewport view = views::PlanViewport::Fit(line.bounds(), kViewSize, 40);
    for (auto _ : state)
        Paint(image, line, view);
}
BENCHMARK(BM_PlanFitPaint)->Unit(benchmark::kMillisecond);

void BM_PlanZoomStep(benchmark::State &state)
{
    QImage image(kViewSize, QImage::Format_ARGB32_Premultiplied);
    survey::SampledLine line(Line());
    views::PlanViewport view = views::PlanViewport::Fit(line.bounds(), kViewSize, 40);
    const survey::SampledPoint mid = *line.pointAt(135000);
    const QPointF at = view.toScreen(mid.X, mid.Y);
    int step = 0;
    for (auto _ : state) {
        // In 20 steps to about 90x, then out again.
        view.zoomAbout(at, (step++ / 20) % 2 ? 1 / 1.25 : 1.25);
        Paint(image, line, view);
    }
}
BENCHMARK(BM_PlanZoomStep)->Unit(benchmark::kMillisecond);

void BM_PlanPanStep(benchmark::State &state)
{
    QImage image(kViewSize, QImage::Format_ARGB32_Premultiplied);
    survey::SampledLine line(Line());
    views::PlanViewport view = views::PlanViewport::Fit(line.bounds(), kViewSize, 40);
    const survey::SampledPoint mid = *line.pointAt(135000);
    view.centreE = mid.Y;
    view.centreN = mid.X;
    view.pixelsPerMetre = 1; // 1,200 m across: ticks and labels everywhere
    int step = 0;
    for (auto _ : state) {
        // 50 pixels a step, 20 steps east and back, so the line stays in view.
        view.centreE += ((step++ / 20) % 2 ? -50 : 50) / view.pixelsPerMetre;
        Paint(image, line, view);
    }
}
BENCHMARK(BM_PlanPanStep)->Unit(benchmark::kMillisecond);

void BM_CheckElements(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(survey::CheckElementTable(Line()));
}
BENCHMARK(BM_CheckElements)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
