// The plan view's paint on a long line, and the continuity check behind it.
//
//   BM_PlanFirstPaint  the long line of the CLI runs (2,000 elements, 270 km):
//                      sample every element into its polyline (a fresh
//                      cache) and paint the whole line
//   BM_PlanZoomStep    one zoom step about a point of the line, cache warm
//   BM_PlanPanStep     one pan step at a close zoom, cache warm
//   BM_PlanFitPaint    the whole line again, cache warm
//   BM_CheckElements   the continuity check of the 2,000 rows
// The target for each paint is under 50 ms.
#include "generated_alignment.h"

#include "core/checks/continuity.h"
#include "core/line/sampledline.h"
#include "core/files/texttable.h"
#include "views/planpainter.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QSize kViewSize(1200, 800);

const survey::TextTable &Line()
{
    static const auto table = benchdata::LongLineTable();
    return *table;
}

void Paint(QImage &image, const survey::SampledLine &line, const CanvasViewport &view)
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
        Paint(image, line, CanvasViewport::Fit(line.bounds(), kViewSize, 40));
    }
}
BENCHMARK(BM_PlanFirstPaint)->Unit(benchmark::kMillisecond);

void BM_PlanFitPaint(benchmark::State &state)
{
    QImage image(kViewSize, QImage::Format_ARGB32_Premultiplied);
    survey::SampledLine line(Line());
    const CanvasViewport view = CanvasViewport::Fit(line.bounds(), kViewSize, 40);
    for (auto _ : state)
        Paint(image, line, view);
}
BENCHMARK(BM_PlanFitPaint)->Unit(benchmark::kMillisecond);

void BM_PlanZoomStep(benchmark::State &state)
{
    QImage image(kViewSize, QImage::Format_ARGB32_Premultiplied);
    survey::SampledLine line(Line());
    CanvasViewport view = CanvasViewport::Fit(line.bounds(), kViewSize, 40);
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
    CanvasViewport view = CanvasViewport::Fit(line.bounds(), kViewSize, 40);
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
