/*
 * Sorts checked points into a layered drawing in memory and then has it written as a DXF file.
 * Each point's verdict and tolerance class pick one entry of a fixed layer table, whose name ties
 * the point, and the text of a failing one, to its layer. The drawing is complete before the path
 * is used, so a throw from step comes before writing begins.
 */
#include "scan/scandxf.h"

#include "automation/layereddxf.h"

namespace {

// Height of the amount texts, drawing units (metres).
constexpr double kTextHeight = 0.05;
constexpr int kMillimetresPerMetre = 1000;

// One layer per kind of point, AutoCAD colour index: green within
// tolerance, orange and red beyond it, grey off the section, magenta failed.
const automation::DxfLayer kLayers[] = {
    {QStringLiteral("超挖合格"), 3}, {QStringLiteral("超挖超限"), 30}, {QStringLiteral("欠挖合格"), 3},
    {QStringLiteral("欠挖超限"), 1}, {QStringLiteral("超出断面"), 8},  {QStringLiteral("计算失败"), 6},
};

} // namespace

QString ScanLayerName(const survey::ScanResult &r, const survey::ScanTolerance &t)
{
    using survey::ScanVerdict;
    const bool pass = survey::ClassifyScanResult(r, t) == survey::ToleranceClass::Pass;
    // k indexes kLayers, so the table's order and these numbers must change together: an Under
    // point that does not pass takes 3, 欠挖超限. Starting at 5 leaves Failed on the last layer.
    int k = 5;
    switch (r.verdict) {
    case ScanVerdict::Over: k = pass ? 0 : 1; break;
    case ScanVerdict::Under: k = pass ? 2 : 3; break;
    case ScanVerdict::Outside: k = 4; break;
    case ScanVerdict::Failed: break;
    }
    return kLayers[k].name;
}

namespace {

// A point without a result is left out.
automation::LayeredDrawing ScanDrawing(const std::vector<survey::ScanPoint> &points,
                                       const std::vector<survey::ScanResult> &results,
                                       const survey::ScanTolerance &tolerance, const std::function<void()> &step)
{
    constexpr std::size_t kPointsBetweenSteps = 2000;
    automation::LayeredDrawing d;
    d.layers = QList<automation::DxfLayer>(std::begin(kLayers), std::end(kLayers));
    for (std::size_t i = 0; i < points.size() && i < results.size(); ++i) {
        // Index 0 counts too, so even a small scan calls step once; 4500 points call it at 0, 2000
        // and 4000.
        if (step && i % kPointsBetweenSteps == 0)
            step();
        const survey::ScanPoint &p = points[i];
        const survey::ScanResult &r = results[i];
        const QString layer = ScanLayerName(r, tolerance);
        d.points.append({layer, {p.y, p.x, p.z}});
        // The text starts one text height to the right of its point so as not to cover it; an
        // amount of 0.1234 reads 123.
        if (survey::ClassifyScanResult(r, tolerance) == survey::ToleranceClass::Fail)
            d.texts.append({layer, QString::number(qRound(r.amount * kMillimetresPerMetre)),
                            {p.y + kTextHeight, p.x, p.z}, kTextHeight, 0});
    }
    return d;
}

} // namespace

void WriteScanDxf(const std::vector<survey::ScanPoint> &points, const std::vector<survey::ScanResult> &results,
                  const survey::ScanTolerance &tolerance, const QString &path, const std::function<void()> &step)
{
    automation::WriteLayeredDxf(ScanDrawing(points, results, tolerance, step), path);
}
