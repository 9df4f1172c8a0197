#include "views/profileexport.h"
#include "views/dxfcolours.h"

#include "core/base/angles.h"
#include "core/stations/drawingstations.h"
#include "core/files/texttable.h"

#include "automation/drawing.h"

#include <QFont>
#include <QPainter>

#include <cmath>

namespace views {

namespace {

// Sizes on paper, millimetres.
constexpr double kTextMm = 2.5;
constexpr double kTickMm = 2;
constexpr double kLeaderMm = 10;
constexpr double kGapMm = 1;
// Least paper distance between axis labels, millimetres.
constexpr double kMinStationLabelMm = 25;
constexpr double kMinElevationLabelMm = 8;
// Room a grade's line needs beyond its widest text to be labelled, millimetres.
constexpr double kGradeRoomMm = 5;
// Samples of the design line.
constexpr int kDesignSamples = 2000;
// One pixel of the 96-dpi screen the view's marks are sized for, millimetres.
constexpr double kPixelMm = 25.4 / 96;
// The drawing area of an A3 sheet inside its frame and above its title block, millimetres.
constexpr double kAreaWidthMm = ProfileSheetWidthMm - 4;
constexpr double kAreaHeightMm = ProfileSheetHeightMm - 28;

QString Number(double v, int decimals) { return QString::number(v, 'f', decimals); }

QFont SheetFont()
{
    QFont f;
    f.setPixelSize(SheetFontPx);
    return f;
}

// The label margins of the profile on a sheet, millimetres.
QMarginsF SheetMarginsMm() { return ProfileFitMargins(SheetFont()) * kPixelMm; }

// Width of a text of height h, drawing units.
double TextWidth(const QString &text, double h) { return automation::TextWidthFactor(text) * h; }

} // namespace

int ProfileScale(const ProfileData &data)
{
    const QMarginsF m = SheetMarginsMm();
    return ScaleToFit(data.bounds.width(), data.bounds.height() * ProfileExaggeration,
                      kAreaWidthMm - m.left() - m.right(), kAreaHeightMm - m.top() - m.bottom());
}

QString ProfileScaleText(int scale)
{
    return QStringLiteral("横1:%1 竖1:%2").arg(scale).arg(scale / ProfileExaggeration);
}

automation::LayeredDrawing ProfileDxfDrawing(const survey::TextTable &table, const ProfileData &data, int scale)
{
    // Elevations drawn ProfileExaggeration times higher, as on paper.
    const double v = ProfileExaggeration;
    const double unitsPerMm = scale / 1000.0; // drawing units (metres along) per millimetre of paper
    const double h = kTextMm * unitsPerMm;
    const double gap = kGapMm * unitsPerMm;
    const double tick = kTickMm * unitsPerMm;
    automation::LayeredDrawing d;
    d.layers = {{CentreLineLayer, kDxfRed}, {StationLayer, kDxfBlue}, {LabelLayer, kDxfWhite}, {AxisLayer, kDxfGrey}};
    const QRectF &b = data.bounds;

    automation::LayeredDrawing::Polyline design{CentreLineLayer, {}, false, 256};
    for (int i = 0; i <= kDesignSamples; ++i) {
        const double s = b.left() + b.width() * i / kDesignSamples;
        const survey::ElevationResult e = survey::ElevationAtStation(table, s);
        if (e.ok)
            design.vertices.append({s, e.value * v, 0});
    }
    d.polylines.append(design);

    // Axes: stations along the foot of the drawing, elevations up its left side.
    const double elevationStep = StepFor(ElevationSteps, v / unitsPerMm, kMinElevationLabelMm);
    const double stationStep = StepFor(LabelSteps, 1 / unitsPerMm, kMinStationLabelMm);
    const double low = std::floor(b.bottom() / elevationStep) * elevationStep; // QRectF: bottom() is the larger y
    const double high = std::ceil(b.top() / elevationStep) * elevationStep;
    const double floorElevation = std::min(low, high);
    const double topElevation = std::max(low, high);
    const double base = floorElevation * v;
    const double top = topElevation * v;
    d.lines.append({AxisLayer, {b.left(), base, 0}, {b.right(), base, 0}});
    d.lines.append({AxisLayer, {b.left(), base, 0}, {b.left(), top, 0}});
    survey::ForEachWholeStation(data.equations, b.left(), b.right(), stationStep,
                                [&](double s, const survey::DisplayedStation &displayed) {
                                    d.lines.append({AxisLayer, {s, base, 0}, {s, base - tick, 0}});
                                    const QString text = survey::DrawingStationLabel(data.equations, displayed, 0);
                                    d.texts.append({LabelLayer, text,
                                                    {s - TextWidth(text, h) / 2, base - tick - gap - h, 0}, h, 0});
                                });
    for (double e = floorElevation; e <= topElevation + elevationStep * 1e-9; e += elevationStep) {
        d.lines.append({AxisLayer, {b.left(), e * v, 0}, {b.left() - tick, e * v, 0}});
        const QString text = Number(e, elevationStep < 1 ? 1 : 0);
        d.texts.append({LabelLayer, text, {b.left() - tick - gap - TextWidth(text, h), e * v - h / 2, 0}, h, 0});
    }
    d.texts.append({LabelLayer, QStringLiteral("纵断面图  %1").arg(ProfileScaleText(scale)),
                    {b.left(), top + 2 * h, 0}, h * 1.4, 0});

    // Tangents and grades: per mille above the line, the length between two points below.
    for (const GradeSpan &g : GradeSpans(data)) {
        const automation::CadPoint from{g.from, g.fromElevation * v, 0};
        const automation::CadPoint to{g.to, g.toElevation * v, 0};
        d.lines.append({StationLayer, from, to});
        const QString grade = GradeText(g);
        const QString length = g.between ? QStringLiteral("L=%1").arg(Number(g.to - g.from, 2)) : QString();
        const double run = std::hypot(to.x - from.x, to.y - from.y);
        if (run < std::max(TextWidth(grade, h), TextWidth(length, h)) + kGradeRoomMm * unitsPerMm)
            continue;
        const double ax = (to.x - from.x) / run; // along the line, then its left normal: up
        const double ay = (to.y - from.y) / run;
        const double angle = std::atan2(ay, ax) / survey::kRadiansPerDegree;
        const double mx = (from.x + to.x) / 2;
        const double my = (from.y + to.y) / 2;
        const auto at = [&](const QString &text, double off) {
            const double w = TextWidth(text, h);
            return automation::CadPoint{mx - ax * w / 2 - ay * off, my - ay * w / 2 + ax * off, 0};
        };
        d.texts.append({LabelLayer, grade, at(grade, gap), h, angle});
        if (!length.isEmpty())
            d.texts.append({LabelLayer, length, at(length, -gap - h), h, angle});
    }

    // The route's start and end, as the view marks them.
    if (data.route) {
        const struct {
            double station;
            QString text;
            bool after;
            int row;
        } marks[] = {{data.route->start, RouteStartText(data.route->start, data.equations), true, 1},
                     {data.route->end, RouteEndText(data.route->end, data.equations), true, 2}};
        for (const auto &m : marks) {
            d.lines.append({StationLayer, {m.station, base, 0}, {m.station, top, 0}});
            const double x = m.after ? m.station + gap : m.station - gap - TextWidth(m.text, h);
            d.texts.append({LabelLayer, m.text, {x, base + gap + (m.row - 1) * 1.5 * h, 0}, h, 0});
        }
    }

    // Breaks, as the view marks them: a line across the drawing, a tick
    // across the design line and both stations a row over the route's marks.
    std::vector<double> breakRows;
    for (const survey::BreakMark &m : survey::BreakMarks(data.equations, b.left(), b.right())) {
        d.lines.append({StationLayer, {m.internal, base, 0}, {m.internal, top, 0}});
        const survey::ElevationResult e = survey::ElevationAtStation(table, m.internal);
        if (e.ok)
            d.lines.append({StationLayer, {m.internal, e.value * v - tick, 0}, {m.internal, e.value * v + tick, 0}});
        const double left = m.internal + gap;
        const int row = 2 + StaggeredRow(breakRows, left, left + TextWidth(m.text, h), gap);
        d.texts.append({LabelLayer, m.text, {left, base + gap + row * 1.5 * h, 0}, h, 0});
    }

    // Grade-change points: a leader up and their texts.
    for (const survey::Tnewinput &q : data.points) {
        const double leaderTop = q.elevation * v + kLeaderMm * unitsPerMm;
        d.lines.append({StationLayer, {q.station, q.elevation * v, 0}, {q.station, leaderTop, 0}});
        d.texts.append({LabelLayer, PointStationText(q, data.equations),
                        {q.station + gap, leaderTop + 1.5 * h, 0}, h, 0});
        d.texts.append({LabelLayer, QStringLiteral("H=%1 R=%2").arg(Number(q.elevation, 3), Number(q.radius, 0)),
                        {q.station + gap, leaderTop, 0}, h, 0});
    }
    return d;
}

void ExportProfileDxf(const survey::TextTable &table, const ProfileData &data, const QString &path)
{
    automation::WriteLayeredDxf(ProfileDxfDrawing(table, data, ProfileScale(data)), path);
}

void ExportProfilePng(const survey::TextTable &table, const ProfileData &data, const ProfileOverlay &overlay,
                      const CanvasViewport &view, const QFont &font, const QString &path)
{
    WritePngImage(path, view.size.toSize(), [&](QPainter &p) {
        p.setFont(font);
        PaintProfile(p, table, data, view, overlay);
    });
}

int ExportProfilePdf(const survey::TextTable &table, const ProfileData &data, const ProfileOverlay &overlay,
                     const SheetTitle &title, const QString &path)
{
    const int scale = ProfileScale(data);
    WritePdfSheet(path, QPageSize::A3, title.drawing, [&](QPainter &p, const QSizeF &paperMm) {
        const QRectF area = PaintSheet(p, paperMm, title, ProfileScaleText(scale));
        CanvasViewport view = SheetViewport(p, area, data.bounds, scale, ProfileExaggeration);
        // The profile's centre in the middle of the room its labels leave.
        const QMarginsF m = ProfileFitMargins(SheetFont());
        view.centreE -= (m.left() - m.right()) / 2 / view.pixelsPerMetre;
        view.centreN += (m.top() - m.bottom()) / 2 / (view.pixelsPerMetre * view.verticalFactor);
        p.setFont(SheetFont());
        PaintProfile(p, table, data, view, overlay);
    });
    return scale;
}

} // namespace views
