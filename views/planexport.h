#pragma once
// The plan as a file: a DXF drawing in world coordinates (x easting, y
// northing, metres) with layers for the centre line, side lines, station
// marks and labels; a PNG image of the view as it stands; a PDF sheet, A3 or
// A4 landscape, at the largest usual scale that holds the whole line, with a
// title block (file name, date, scale).
#include "views/planpainter.h"

#include "automation/layereddxf.h"

#include <QDate>
#include <QPageSize>
#include <QString>

#include <functional>
#include <span>

namespace survey {
class SampledLine;
}

namespace views {

// The save dialog's choice of drawing files, and the notice after an export.
inline const QString DrawingFileFilter =
    QStringLiteral("DXF图形 (*.dxf)|*.dxf|PNG图片 (*.png)|*.png|PDF图纸 (*.pdf)|*.pdf");
inline const QString ExportDoneText = QStringLiteral("导出完成");

// Layer names of the drawing exports.
inline const QString CentreLineLayer = QStringLiteral("CENTRELINE");
inline const QString SideLineLayer = QStringLiteral("SIDELINE");
inline const QString StationLayer = QStringLiteral("STATION");
inline const QString LabelLayer = QStringLiteral("LABEL");
inline const QString AxisLayer = QStringLiteral("AXIS");

// Paper scales a drawing is made at: 1:500 ... 1:500000.
inline constexpr int DrawingScales[] = {500, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000, 500000};
// The first of `scales` at which a box of `widthM` x `heightM` metres fits
// `widthMm` x `heightMm` of paper (the last one else).
int ScaleToFit(double widthM, double heightM, double widthMm, double heightMm,
               std::span<const int> scales = DrawingScales);

// The plan at scale 1:scale (texts 2.5 mm high on paper), its stations
// displayed across `equations` as the view draws them.
automation::LayeredDrawing PlanDxfDrawing(const survey::SampledLine &line, double leftDistance, double rightDistance,
                                          int scale, const survey::StationEquations &equations = {});

// What the title block says.
struct SheetTitle {
    QString drawing;  // "线路平面图"
    QString fileName; // the table's file, or "示例"
    QDate date;
};

// Throw survey::CalcError with the reason when the file cannot be written.
void ExportPlanDxf(const survey::SampledLine &line, const PlanOverlay &overlay, const QString &path);
void ExportPlanPng(const survey::SampledLine &line, const PlanOverlay &overlay, const CanvasViewport &view,
                   const QString &path);
// Returns the scale used.
int ExportPlanPdf(const survey::SampledLine &line, const PlanOverlay &overlay, QPageSize::PageSizeId paper,
                  const SheetTitle &title, const QString &path);

// The sheet frame and title block on a painter whose units are millimetres of
// paper; returns the drawing area left inside the frame, millimetres. Shared by
// the plan and profile sheets.
QRectF PaintSheet(QPainter &painter, const QSizeF &paperMm, const SheetTitle &title, const QString &scaleText);

// Pixel size of a sheet drawing's texts (96-dpi pixels, as SheetViewport draws).
inline constexpr int SheetFontPx = 11;

// A PNG image of `size` pixels on white: `paint` draws it. Throws
// survey::CalcError when the file cannot be written.
void WritePngImage(const QString &path, const QSize &size, const std::function<void(QPainter &painter)> &paint);
// A PDF file of one landscape sheet without printer margins: `paint` draws on
// a painter whose units are millimetres of paper, given the paper's size.
// Throws survey::CalcError when the file cannot be written.
void WritePdfSheet(const QString &path, QPageSize::PageSizeId paper, const QString &title,
                   const std::function<void(QPainter &painter, const QSizeF &paperMm)> &paint);
// Turns a millimetre painter to draw `bounds` (metres, x across, y up) at
// 1:scale into `area` (millimetres, clipped) in 96-dpi pixels, so the marks and
// labels keep their screen sizes; the viewport to paint with.
CanvasViewport SheetViewport(QPainter &painter, const QRectF &area, const QRectF &bounds, int scale,
                             double verticalFactor = 1);

} // namespace views
