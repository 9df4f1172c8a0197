/*
 * Writes a sampled section outline, with an optional checked point and lining layers, as a DXF,
 * PNG or PDF file. The DXF drawing is built in metres: text heights, marks and distances are set
 * in paper millimetres and converted by the scale, so they print at one size whatever the scale.
 * PNG and PDF are both painted by PaintSection, the first through the caller's viewport, the
 * second through one made for the sheet. DXF and PDF take their scale from the same bounds through
 * SectionScale.
 */
#include "views/sectionexport.h"
#include "views/dxfcolours.h"

#include "core/base/angles.h"

#include "automation/drawing.h"

#include <QFont>
#include <QPainter>

#include <cmath>

namespace views {

namespace {

// Sizes on paper, millimetres.
constexpr double kTextMm = 2.5;
// Measured from the point to each side, so the printed cross is 3 mm across.
constexpr double kMarkMm = 1.5;
constexpr double kRadiusInsetMm = 4;
// How far the axes run past the outline, millimetres.
constexpr double kAxisRunMm = 10;
// The drawing area of an A4 landscape sheet inside its frame and above its
// title block, millimetres, less room for the labels.
constexpr double kAreaWidthMm = 297 - 2 * 10 - 4 - 40;
// The area comes to 233 mm by 132 mm, which at 1:100 holds a section 23.3 m wide and 13.2 m high.
constexpr double kAreaHeightMm = 210 - 2 * 10 - 28 - 30;

// Swaps the pair, because Xn points up and Yn across: Cad(5, 2) lies at x = 2, y = 5.
automation::CadPoint Cad(double xn, double yn) { return {yn, xn, 0}; }

// The rectangle has Yn along its x and Xn along its y, so its width is the section's width. As Xn
// grows upwards, top() is the lowest Xn and bottom() the highest, which the code below relies on.
int SectionScale(const QRectF &b)
{
    return ScaleToFit(b.width(), b.height(), kAreaWidthMm, kAreaHeightMm, SectionScales);
}

QFont SheetFont()
{
    QFont f;
    f.setPixelSize(SheetFontPx);
    return f;
}

// The lining layers of an assigned section.
const QString LiningLayer = QStringLiteral("LINING");

} // namespace

automation::LayeredDrawing SectionDxfDrawing(const survey::SampledLine &outline, const std::optional<SectionMark> &mark,
                                             int scale)
{
    automation::LayeredDrawing d;
    d.layers = {{CentreLineLayer, kDxfRed}, {StationLayer, kDxfWhite}, {LabelLayer, kDxfWhite}, {AxisLayer, kDxfGrey}};
    // At 1:100 a paper millimetre is 0.1 m, so the text height h becomes 0.25 m and the axis run 1
    // m.
    const double metresPerMm = scale / 1000.0;
    const double h = kTextMm * metresPerMm;
    // An empty outline has no bounds; a 2 m square about the origin then stands in, so the axes
    // and the title still get a place.
    const QRectF b = SectionBounds(outline, mark).value_or(QRectF(-1, -1, 2, 2));
    const double run = kAxisRunMm * metresPerMm;

    // Axes: the design centre line and the base elevation.
    d.lines.append({AxisLayer, Cad(std::min(b.top(), 0.0) - run, 0), Cad(std::max(b.bottom(), 0.0) + run, 0)});
    // Taking 0 into the range makes the axis pass the origin even when the outline lies to one
    // side: from Yn 2 to 8 at 1:100 it runs from -1 to 9.
    d.lines.append({AxisLayer, Cad(0, std::min(b.left(), 0.0) - run), Cad(0, std::max(b.right(), 0.0) + run)});
    d.texts.append({LabelLayer, QStringLiteral("Xn"), Cad(std::max(b.bottom(), 0.0) + run, h / 2), h, 0});
    d.texts.append({LabelLayer, QStringLiteral("Yn"), Cad(h / 2, std::max(b.right(), 0.0) + run), h, 0});

    for (const survey::SampledElement &e : outline.elements()) {
        // Each element gets a polyline of its own, since the colour is chosen per element.
        automation::LayeredDrawing::Polyline line{CentreLineLayer, {}, false, DxfColour(e)};
        for (const survey::SampledPoint &p : e.points)
            line.vertices.append(Cad(p.X, p.Y));
        d.polylines.append(line);
        // The radius at the middle, inside the outline (left of its running direction).
        const survey::SampledPoint mid = e.pointAt((e.element.startStation + e.element.endStation) / 2);
        const double a = mid.azimuth * survey::kRadiansPerDegree;
        const double inset = kRadiusInsetMm * metresPerMm;
        const QString text = e.element.startRadius == e.element.endRadius
                                 ? QStringLiteral("R=%1").arg(e.element.startRadius)
                                 : QStringLiteral("R=%1~%2").arg(e.element.startRadius).arg(e.element.endRadius);
        // Left of azimuth a: (sin a, -cos a) in Xn and Yn.
        const double xn = mid.X + std::sin(a) * inset;
        // At azimuth 0 the line runs up Xn and its left is towards smaller Yn; at 1:100 the text
        // then moves 0.4 m that way.
        const double yn = mid.Y - std::cos(a) * inset;
        // Moves back by half the text's height and half its estimated width, so the text is
        // centred on the inset point.
        d.texts.append({LabelLayer, text, Cad(xn - h / 2, yn - automation::TextWidthFactor(text) * h / 2), h, 0});
    }
    for (const Joint &j : Joints(outline))
        d.points.append({StationLayer, Cad(j.at.X, j.at.Y)});
    // An assigned section's layers, on a layer of their own.
    if (mark && !mark->layers.empty()) {
        // Added only when there are layers, so a section without them carries no empty lining
        // layer.
        d.layers.append({LiningLayer, kDxfGreen});
        for (const SectionLayerLine &l : mark->layers) {
            for (const survey::SampledElement &e : outline.elements()) {
                automation::LayeredDrawing::Polyline line{LiningLayer, {}, false, 256};
                // LayerPoints shifts to the right of the running direction, the outside, opposite
                // to the radius texts.
                for (const QPointF &w : LayerPoints(e, l.offset))
                    line.vertices.append(Cad(w.x(), w.y()));
                d.polylines.append(line);
            }
        }
    }

    if (mark) {
        const double m = kMarkMm * metresPerMm;
        d.lines.append({StationLayer, Cad(mark->Xn - m, mark->Yn - m), Cad(mark->Xn + m, mark->Yn + m)});
        d.lines.append({StationLayer, Cad(mark->Xn + m, mark->Yn - m), Cad(mark->Xn - m, mark->Yn + m)});
        // Starts 2 m-lengths to the right, while the cross ends at one, so the verdict stays clear
        // of its arms.
        d.texts.append({LabelLayer, mark->verdict, Cad(mark->Xn + m, mark->Yn + 2 * m), h, 0});
    }

    // bottom() is the highest Xn. With that at 8 m and 1:100, the axis label stands at 9 m and the
    // title at 9.5 m, above it.
    d.texts.append({LabelLayer, QStringLiteral("%1  1:%2").arg(SectionTitle(mark)).arg(scale),
                    Cad(b.bottom() + run + 2 * h, b.left()), h * 1.4, 0});
    return d;
}

void ExportSectionDxf(const survey::SampledLine &outline, const std::optional<SectionMark> &mark, const QString &path)
{
    const std::optional<QRectF> b = SectionBounds(outline, mark);
    // Without bounds there is nothing to fit, and the first scale, 1:20, is used.
    automation::WriteLayeredDxf(SectionDxfDrawing(outline, mark, b ? SectionScale(*b) : SectionScales[0]), path);
}

void ExportSectionPng(const survey::SampledLine &outline, const std::optional<SectionMark> &mark,
                      const CanvasViewport &view, const QFont &font, const QString &path)
{
    // The image has the viewport's own size in whole pixels, so the section keeps its place in the
    // view.
    WritePngImage(path, view.size.toSize(), [&](QPainter &p) {
        p.setFont(font);
        PaintSection(p, outline, view, mark);
    });
}

int ExportSectionPdf(const survey::SampledLine &outline, const std::optional<SectionMark> &mark,
                     const SheetTitle &title, const QString &path)
{
    const QRectF b = SectionBounds(outline, mark).value_or(QRectF(-1, -1, 2, 2));
    const int scale = SectionScale(b);
    WritePdfSheet(path, QPageSize::A4, title.drawing, [&](QPainter &p, const QSizeF &paperMm) {
        const QRectF area = PaintSheet(p, paperMm, title, QStringLiteral("1:%1").arg(scale));
        CanvasViewport view = SheetViewport(p, area, b, scale);
        // The section's centre in the middle of the room its labels leave.
        const QMarginsF m = SectionFitMargins(SheetFont(), mark);
        // Uneven margins shift the centre by half their difference, turned from pixels into
        // metres. With 40 left and 100 right the centre moves 30 pixels to the right, so the
        // section moves left and the verdict gets its room.
        view.centreE -= (m.left() - m.right()) / 2 / view.pixelsPerMetre;
        view.centreN += (m.top() - m.bottom()) / 2 / view.pixelsPerMetre;
        // Must be the font the margins were measured in, or the labels would not fit the room left
        // for them.
        p.setFont(SheetFont());
        PaintSection(p, outline, view, mark);
    });
    return scale;
}

} // namespace views
