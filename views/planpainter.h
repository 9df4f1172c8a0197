#pragma once
// The plan of the centre line, painted on any QPainter: the view window, a
// PNG image and a PDF sheet all draw through PaintPlan.
//
//   SampledLine (cached polylines) + viewport + overlay -> QPainter
//
// World: X northing up, Y easting to the right, metres. Each element's cached
// polyline is skipped when its box lies outside the view, and its points are
// thinned to one per pixel, so a paint costs what is visible, not what the
// table holds. Station ticks every 20 m and labels every 100 m ("K0+100")
// coarsen by powers of the usual steps until they stand apart on screen;
// element joints and the line's end carry their station on the other side of
// the line, left out where one would touch the one before. Across station
// equations the ticks stand at whole displayed stations of each chain
// segment and every label is a displayed station (survey::DrawingStationLabel);
// each break is marked with both its stations (survey::BreakMarks).
#include "core/checks/continuity.h"

#include "core/line/sampledline.h"
#include "core/stations/stationequations.h"

#include "widgets/canvasviewport.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

class QFont;

class QPainter;

namespace views {

// The three element kinds and the rest of the drawing.
inline const QColor StraightColour{0x00, 0x40, 0xc0};
inline const QColor TransitionColour{0x00, 0x90, 0x30};
inline const QColor ArcColour{0xc0, 0x20, 0x20};
inline const QColor SideLineColour{0x70, 0x70, 0x70};
inline const QColor FindingColour{0xff, 0x00, 0xff};
inline const QColor MeasuredColour{0xe0, 0x60, 0x00};
inline const QColor BreakColour{0x80, 0x30, 0x00}; // the marks of station equations

// A measured point and its foot on the centre line (the inverse window's last result).
struct MeasuredPoint {
    double X = 0;     // northing of the measured point
    double Y = 0;     // easting
    double footX = 0; // its foot point on the centre line
    double footY = 0;
};

// What the plan shows besides the centre line.
struct PlanOverlay {
    double leftDistance = 0;   // side lines, m from the centre line; 0 draws none
    double rightDistance = 0;
    survey::ContinuityFindings findings; // marked with their number, from 1
    int selectedFinding = -1;            // drawn larger
    std::optional<MeasuredPoint> measured; // with a dashed line to its foot
    bool decorations = true;             // north arrow and scale bar
    survey::StationEquations equations{}; // the line's: stations labelled as displayed
};

// Label and tick steps, metres, tried in this order until they stand far enough apart.
inline constexpr double TickSteps[] = {20, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000};
inline constexpr double LabelSteps[] = {100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000};
// Least on-screen distance between ticks and between labels, pixels.
constexpr double MinTickSpacingPx = 8;
constexpr double MinLabelSpacingPx = 90;

// The first step whose on-screen spacing reaches minPx (the last one else).
template <size_t N>
double StepFor(const double (&steps)[N], double pixelsPerMetre, double minPx)
{
    for (double s : steps)
        if (s * pixelsPerMetre >= minPx)
            return s;
    return steps[N - 1];
}

// True when a station lies on a multiple of a label step: its station label names it.
bool OnStep(double station, double step);

// A joint of the line: each element's start, and the end of the last one,
// marked with a bar across the line and its station on the right.
struct Joint {
    survey::SampledPoint at;
    double station = 0;
};
std::vector<Joint> Joints(const survey::SampledLine &line);

// A station equation's break on the plan, marked with a long bar across the
// line and its stations on the right, "K0+100=K0+150"; a joint's label gives
// way to it.
struct PlanBreak {
    survey::SampledPoint at;
    QString text;
};
// The breaks on the line's elements, in line order; none without equations.
std::vector<PlanBreak> PlanBreaks(const survey::SampledLine &line, const survey::StationEquations &equations);

// How far the plan's labels reach out from the line, pixels, for the
// painter's font: the room a fitted view leaves around the line.
double LabelReachPx(const QFont &font, const survey::SampledLine &line, const survey::StationEquations &equations = {});

// Colour of an element kind.
QColor ShapeColour(const survey::SampledElement &element);

// Paints the plan; the painter's font sets the label size.
void PaintPlan(QPainter &painter, const survey::SampledLine &line, const CanvasViewport &view,
               const PlanOverlay &overlay);

} // namespace views
