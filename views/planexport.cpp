#include "views/planexport.h"
#include "views/dxfcolours.h"

#include "core/base/angles.h"
#include "core/base/calcerror.h"
#include "core/stations/drawingstations.h"
#include "core/base/messages.h"
#include "core/line/sampledline.h"

#include "automation/drawing.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <numbers>

namespace views {

namespace {

// Sizes on paper, millimetres.
constexpr double kTextMm = 2.5;
constexpr double kTickMm = 1.0;
constexpr double kLabelTickMm = 2.0;
constexpr double kBreakMm = 3.0;
constexpr double kSheetMarginMm = 10;
constexpr double kTitleBlockWidthMm = 140;
constexpr double kTitleRowMm = 8;
// Least paper distance between ticks and between labels, millimetres.
constexpr double kMinTickMm = 2;
constexpr double kMinLabelMm = 25;
constexpr double kMmPerInch = 25.4;
constexpr double kMmPerMetre = 1000;
// One pixel of the 96-dpi screen the view's marks are sized for, millimetres.
constexpr double kPixelMm = kMmPerInch / 96;
// Pixel size of the texts of an image of the view.
constexpr int kScreenFontPx = 12;

automation::CadPoint Cad(double northing, double easting) { return {easting, northing, 0}; }

// Counter-clockwise angle of the CAD x axis to the left normal of azimuth a,
// turned upright (within -90..90).
double UprightNormalAngle(double azimuth, bool &flipped)
{
    // Azimuth a points at CAD angle 90 - a; its left normal at 180 - a.
    double angle = std::remainder(180 - azimuth, 360.0);
    flipped = angle > 90 || angle < -90;
    if (flipped)
        angle = std::remainder(angle + 180, 360.0);
    return angle;
}

// A bar across the line at a point, `half` metres to either side.
void AddBar(automation::LayeredDrawing &d, const survey::SampledPoint &p, double half)
{
    // Left of azimuth a is azimuth a - 90: (sin a, -cos a) in northing and easting.
    const double a = p.azimuth * survey::kRadiansPerDegree;
    const double ln = std::sin(a);
    const double le = -std::cos(a);
    d.lines.append({StationLayer, Cad(p.X - ln * half, p.Y - le * half), Cad(p.X + ln * half, p.Y + le * half)});
}

// A label running out from the line along its normal, `side` 1 to the left and
// -1 to the right, from `gap` metres off the line. A text that would run
// backwards starts at its far end; every text sits centred on the normal
// (half its height below it).
void AddNormalText(automation::LayeredDrawing &d, const survey::SampledPoint &p, int side, double gap,
                   const QString &text, double textHeight)
{
    const double a = p.azimuth * survey::kRadiansPerDegree;
    const double ln = std::sin(a) * side;
    const double le = -std::cos(a) * side;
    // The right normal of azimuth a is the left normal of azimuth a + 180.
    bool flipped = false;
    const double angle = UprightNormalAngle(side > 0 ? p.azimuth : p.azimuth + 180, flipped);
    const double along = flipped ? gap + automation::TextWidthFactor(text) * textHeight : gap;
    const double upE = -std::sin(angle * survey::kRadiansPerDegree); // the text's up direction, easting and northing
    const double upN = std::cos(angle * survey::kRadiansPerDegree);
    d.texts.append({LabelLayer, text,
                    Cad(p.X + ln * along - upN * textHeight / 2, p.Y + le * along - upE * textHeight / 2), textHeight,
                    angle});
}

} // namespace

int ScaleToFit(double widthM, double heightM, double widthMm, double heightMm, std::span<const int> scales)
{
    for (int s : scales)
        if (widthM * 1000 / s <= widthMm && heightM * 1000 / s <= heightMm)
            return s;
    return scales.back();
}

automation::LayeredDrawing PlanDxfDrawing(const survey::SampledLine &line, double leftDistance, double rightDistance,
                                          int scale, const survey::StationEquations &equations)
{
    automation::LayeredDrawing d;
    d.layers = {{CentreLineLayer, kDxfRed}, {SideLineLayer, kDxfGrey}, {StationLayer, kDxfWhite},
                {LabelLayer, kDxfWhite}};
    const double metresPerMm = scale / 1000.0;
    const double textHeight = kTextMm * metresPerMm;
    const double mmPerMetre = 1 / metresPerMm;
    const double tickStep = StepFor(TickSteps, mmPerMetre, kMinTickMm);
    const double labelStep = StepFor(LabelSteps, mmPerMetre, kMinLabelMm);

    for (const survey::SampledElement &e : line.elements()) {
        automation::LayeredDrawing::Polyline centre{CentreLineLayer, {}, false, DxfColour(e)};
        for (const survey::SampledPoint &p : e.points)
            centre.vertices.append(Cad(p.X, p.Y));
        d.polylines.append(centre);
        for (double offset : {-leftDistance, rightDistance}) {
            if (offset == 0)
                continue;
            automation::LayeredDrawing::Polyline side{SideLineLayer, {}, false, 256};
            for (const survey::SampledPoint &p : e.points) {
                const double a = p.azimuth * survey::kRadiansPerDegree;
                side.vertices.append(Cad(p.X - std::sin(a) * offset, p.Y + std::cos(a) * offset));
            }
            d.polylines.append(side);
        }

        // Station ticks, and labels along the left normal.
        survey::ForEachWholeStation(
            equations, e.element.startStation, e.element.endStation, tickStep,
            [&](double s, const survey::DisplayedStation &displayed) {
                const survey::SampledPoint p = e.pointAt(s);
                const bool labelled = OnStep(displayed.value, labelStep);
                const double half = (labelled ? kLabelTickMm : kTickMm) * metresPerMm;
                AddBar(d, p, half);
                if (labelled)
                    AddNormalText(d, p, 1, half + textHeight * 0.5,
                                  survey::DrawingStationLabel(equations, displayed, 0), textHeight);
            });
    }
    // Breaks: a long bar across the line and both stations on the right.
    const double labelRoom = textHeight * 1.6;
    const std::vector<PlanBreak> breaks = PlanBreaks(line, equations);
    for (const PlanBreak &b : breaks) {
        const double breakHalf = kBreakMm * metresPerMm;
        AddBar(d, b.at, breakHalf);
        AddNormalText(d, b.at, -1, breakHalf + textHeight * 0.5, b.text, textHeight);
    }
    const auto nearABreak = [&](const survey::SampledPoint &at) {
        return std::any_of(breaks.begin(), breaks.end(), [&](const PlanBreak &b) {
            return std::hypot(at.X - b.at.X, at.Y - b.at.Y) < labelRoom;
        });
    };
    // Joints and the end: a bar across the line and the station on the right,
    // where it has room, as the view draws them.
    const double half = kLabelTickMm * metresPerMm;
    std::optional<survey::SampledPoint> lastLabel;
    for (const Joint &j : Joints(line)) {
        AddBar(d, j.at, half);
        const survey::DisplayedStation displayed = equations.toDisplayed(j.station);
        if (OnStep(displayed.value, labelStep) ||
            (lastLabel && std::hypot(j.at.X - lastLabel->X, j.at.Y - lastLabel->Y) < labelRoom) || nearABreak(j.at))
            continue;
        AddNormalText(d, j.at, -1, half + textHeight * 0.5, survey::DrawingStationLabel(equations, displayed, 3),
                      textHeight);
        lastLabel = j.at;
    }
    return d;
}

void ExportPlanDxf(const survey::SampledLine &line, const PlanOverlay &overlay, const QString &path)
{
    const QRectF b = line.bounds();
    const int scale = ScaleToFit(b.width(), b.height(), 420 - 2 * kSheetMarginMm, 297 - 2 * kSheetMarginMm);
    automation::WriteLayeredDxf(
        PlanDxfDrawing(line, overlay.leftDistance, overlay.rightDistance, scale, overlay.equations), path);
}

void ExportPlanPng(const survey::SampledLine &line, const PlanOverlay &overlay, const CanvasViewport &view,
                   const QString &path)
{
    WritePngImage(path, view.size.toSize(), [&](QPainter &p) {
        QFont f = p.font();
        f.setPixelSize(kScreenFontPx);
        p.setFont(f);
        PaintPlan(p, line, view, overlay);
    });
}

void WritePngImage(const QString &path, const QSize &size, const std::function<void(QPainter &)> &paint)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        paint(p);
    }
    if (!image.save(path, "PNG"))
        throw survey::CalcError(survey::CannotWriteFileText(path));
}

QRectF PaintSheet(QPainter &p, const QSizeF &paperMm, const SheetTitle &title, const QString &scaleText)
{
    const QRectF frame(kSheetMarginMm, kSheetMarginMm, paperMm.width() - 2 * kSheetMarginMm,
                       paperMm.height() - 2 * kSheetMarginMm);
    p.setPen(QPen(Qt::black, 0.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame);
    const QRectF block(frame.right() - kTitleBlockWidthMm, frame.bottom() - 3 * kTitleRowMm, kTitleBlockWidthMm,
                       3 * kTitleRowMm);
    p.fillRect(block, Qt::white);
    p.drawRect(block);
    QFont f = p.font();
    f.setPixelSize(4); // millimetres, the painter's unit
    p.setFont(f);
    const QStringList rows = {title.drawing, QStringLiteral("文件: %1").arg(title.fileName),
                              QStringLiteral("日期: %1    比例: %2").arg(title.date.toString(Qt::ISODate), scaleText)};
    for (int i = 0; i < 3; ++i) {
        const QRectF row(block.left(), block.top() + i * kTitleRowMm, block.width(), kTitleRowMm);
        if (i > 0)
            p.drawLine(row.topLeft(), row.topRight());
        p.drawText(row.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, rows[i]);
    }
    return frame.adjusted(2, 2, -2, -(3 * kTitleRowMm + 2));
}

void WritePdfSheet(const QString &path, QPageSize::PageSizeId paper, const QString &title,
                   const std::function<void(QPainter &, const QSizeF &)> &paint)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(paper));
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("surveycalc"));
    QPainter p;
    if (!p.begin(&writer))
        throw survey::CalcError(survey::CannotWriteFileText(path));
    const double unitsPerMm = writer.resolution() / kMmPerInch;
    p.scale(unitsPerMm, unitsPerMm);
    paint(p, writer.pageLayout().fullRect(QPageLayout::Millimeter).size());
    if (!p.end())
        throw survey::CalcError(survey::CannotWriteFileText(path));
}

CanvasViewport SheetViewport(QPainter &p, const QRectF &area, const QRectF &bounds, int scale, double verticalFactor)
{
    p.setClipRect(area);
    p.translate(area.topLeft());
    p.scale(kPixelMm, kPixelMm);
    CanvasViewport view;
    view.size = area.size() / kPixelMm;
    view.centreE = bounds.center().x();
    view.centreN = bounds.center().y();
    view.pixelsPerMetre = kMmPerMetre / scale / kPixelMm;
    view.verticalFactor = verticalFactor;
    return view;
}

int ExportPlanPdf(const survey::SampledLine &line, const PlanOverlay &overlay, QPageSize::PageSizeId paper,
                  const SheetTitle &title, const QString &path)
{
    int scale = 0;
    WritePdfSheet(path, paper, title.drawing, [&](QPainter &p, const QSizeF &paperMm) {
        const QRectF b = line.bounds();
        const QRectF area0(kSheetMarginMm, kSheetMarginMm, paperMm.width() - 2 * kSheetMarginMm,
                           paperMm.height() - 2 * kSheetMarginMm - 3 * kTitleRowMm);
        QFont f = p.font();
        f.setPixelSize(SheetFontPx);
        // The labels beside the line stay on the sheet.
        const double reachMm = LabelReachPx(f, line, overlay.equations) * kPixelMm;
        scale = ScaleToFit(b.width(), b.height(), area0.width() - 2 * reachMm, area0.height() - 2 * reachMm);
        const QRectF area = PaintSheet(p, paperMm, title, QStringLiteral("1:%1").arg(scale));
        const CanvasViewport view = SheetViewport(p, area, b, scale);
        p.setFont(f);
        PlanOverlay sheetOverlay = overlay;
        sheetOverlay.selectedFinding = -1;
        PaintPlan(p, line, view, sheetOverlay);
    });
    return scale;
}

} // namespace views
