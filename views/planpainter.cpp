#include "views/planpainter.h"

#include "core/base/angles.h"
#include "core/base/kstation.h"
#include "core/stations/drawingstations.h"
#include "core/line/sampledline.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace views {

namespace {

// Half lengths of the marks across the line, pixels.
constexpr double kTickPx = 4;
constexpr double kLabelTickPx = 9;
constexpr double kJointPx = 7;
constexpr double kBreakPx = 12;
// Points closer than this on screen are drawn as one, pixels.
constexpr double kThinningPx = 0.7;
// Room around the view in which elements still count as visible, pixels
// (a tick or a label reaching in from outside).
constexpr double kCullMarginPx = 120;
constexpr double kFindingRadiusPx = 8;
constexpr double kMeasuredPx = 5;
// Room left beyond the farthest label, pixels.
constexpr double kLabelClearancePx = 6;
// A station this close to a multiple of a step lies on it, metres.
constexpr double kOnStepM = 1e-6;

// Unit vector on screen of a world azimuth (degrees from north towards east).
QPointF ScreenDirection(double azimuthDegrees)
{
    const double a = azimuthDegrees * survey::kRadiansPerDegree;
    return {std::sin(a), -std::cos(a)};
}

// The left normal of the running direction, on screen.
QPointF LeftNormal(double azimuthDegrees) { return ScreenDirection(azimuthDegrees - 90); }

// Draws a text that starts at `from` and runs along `direction`, turned
// upright: a text that would read upside down is turned half round and ends
// at `from` instead.
void DrawAlong(QPainter &p, const QPointF &from, const QPointF &direction, const QString &text)
{
    double angle = std::atan2(direction.y(), direction.x()) / survey::kRadiansPerDegree;
    const QFontMetricsF fm(p.font());
    const double width = fm.horizontalAdvance(text);
    const double raise = (fm.ascent() - fm.descent()) / 2; // centres the text on the direction line
    p.save();
    p.translate(from);
    if (angle > 90 || angle < -90) {
        p.rotate(angle + 180);
        p.drawText(QPointF(-width, raise), text);
    } else {
        p.rotate(angle);
        p.drawText(QPointF(0, raise), text);
    }
    p.restore();
}

QPolygonF Thinned(const survey::SampledElement &e, const CanvasViewport &view, double offset)
{
    QPolygonF out;
    out.reserve(static_cast<qsizetype>(e.points.size()));
    const size_t last = e.points.size() - 1;
    for (size_t i = 0; i <= last; ++i) {
        const survey::SampledPoint &s = e.points[i];
        double n = s.X;
        double east = s.Y;
        if (offset != 0) { // the side line: offset metres to the right (negative: left)
            const double a = s.azimuth * survey::kRadiansPerDegree;
            n += -std::sin(a) * offset;
            east += std::cos(a) * offset;
        }
        const QPointF q = view.toScreen(n, east);
        if (!out.isEmpty() && i != last) {
            const QPointF d = q - out.last();
            if (std::fabs(d.x()) < kThinningPx && std::fabs(d.y()) < kThinningPx)
                continue;
        }
        out.append(q);
    }
    return out;
}

bool Visible(const QRectF &box, const QRectF &world) { return box.intersects(world) || world.contains(box.topLeft()); }

void PaintDecorations(QPainter &p, const CanvasViewport &view)
{
    const QFontMetricsF fm(p.font());
    p.setPen(QPen(Qt::black, 1));
    // North arrow at the top right.
    const QPointF tip(view.size.width() - 24, 14);
    QPolygonF arrow;
    arrow << tip << tip + QPointF(6, 18) << tip + QPointF(0, 13) << tip + QPointF(-6, 18);
    p.setBrush(Qt::black);
    p.drawPolygon(arrow);
    p.setBrush(Qt::NoBrush);
    p.drawText(QPointF(tip.x() - fm.horizontalAdvance(QStringLiteral("N")) / 2, tip.y() + 18 + fm.ascent()),
               QStringLiteral("N"));

    // Scale bar at the bottom left: a round length near 100 pixels.
    const double target = 100 / view.pixelsPerMetre;
    const double magnitude = std::pow(10.0, std::floor(std::log10(target)));
    double length = magnitude;
    for (double f : {2.0, 5.0, 10.0})
        if (magnitude * f <= target)
            length = magnitude * f;
    const double px = length * view.pixelsPerMetre;
    const QPointF left(12, view.size.height() - 12);
    p.drawLine(left, left + QPointF(px, 0));
    p.drawLine(left, left + QPointF(0, -5));
    p.drawLine(left + QPointF(px, 0), left + QPointF(px, -5));
    const QString text = length >= 1 ? QStringLiteral("%1 m").arg(length) : QStringLiteral("%1 mm").arg(length * 1000);
    p.drawText(left + QPointF(px + 6, 0), text);
}

} // namespace

bool OnStep(double station, double step) { return std::fabs(std::remainder(station, step)) < kOnStepM; }

std::vector<Joint> Joints(const survey::SampledLine &line)
{
    std::vector<Joint> joints;
    const auto &elements = line.elements();
    joints.reserve(elements.size() + 1);
    for (const survey::SampledElement &e : elements)
        joints.push_back({e.points.front(), e.element.startStation});
    if (!elements.empty())
        joints.push_back({elements.back().points.back(), elements.back().element.endStation});
    return joints;
}

std::vector<PlanBreak> PlanBreaks(const survey::SampledLine &line, const survey::StationEquations &equations)
{
    std::vector<PlanBreak> breaks;
    if (equations.empty())
        return breaks;
    const auto &elements = line.elements();
    for (size_t i = 0; i < elements.size(); ++i) {
        const survey::SampledElement &e = elements[i];
        for (const survey::BreakMark &b :
             survey::BreakMarks(equations, e.element.startStation, e.element.endStation)) {
            // A break at a joint is the next element's, as the engine takes it.
            if (i + 1 < elements.size() && b.internal >= elements[i + 1].element.startStation)
                continue;
            breaks.push_back({e.pointAt(b.internal), b.text});
        }
    }
    return breaks;
}

double LabelReachPx(const QFont &font, const survey::SampledLine &line, const survey::StationEquations &equations)
{
    const QFontMetricsF fm(font);
    double widest = fm.horizontalAdvance(survey::KStationLabel(0, 3));
    if (!line.elements().empty())
        for (double s : {line.elements().front().element.startStation, line.elements().back().element.endStation})
            widest = std::max(widest, fm.horizontalAdvance(survey::KStationLabel(s, 3)));
    // The joint labels start a little beyond their bar; the station labels,
    // whole metres, are shorter.
    double reach = std::max(kJointPx, kLabelTickPx) + 3 + widest + kLabelClearancePx;
    // A break's two stations start beyond its longer bar.
    for (const PlanBreak &b : PlanBreaks(line, equations))
        reach = std::max(reach, kBreakPx + 3 + fm.horizontalAdvance(b.text) + kLabelClearancePx);
    return reach;
}

QColor ShapeColour(const survey::SampledElement &element)
{
    switch (element.shape) {
    case survey::ElementKind::Straight:
        return StraightColour;
    case survey::ElementKind::Transition:
        return TransitionColour;
    case survey::ElementKind::Arc:
        break;
    }
    return ArcColour;
}

void PaintPlan(QPainter &p, const survey::SampledLine &line, const CanvasViewport &view, const PlanOverlay &overlay)
{
    const auto &elements = line.elements();
    const double marginM = kCullMarginPx / view.pixelsPerMetre;
    const QRectF world = view.worldRect().adjusted(-marginM, -marginM, marginM, marginM);
    const QRectF screen(QPointF(-kCullMarginPx, -kCullMarginPx),
                        QSizeF(view.size.width() + 2 * kCullMarginPx, view.size.height() + 2 * kCullMarginPx));
    const QFontMetricsF fm(p.font());
    p.setRenderHint(QPainter::Antialiasing, true);

    std::vector<const survey::SampledElement *> visible;
    for (const survey::SampledElement &e : elements)
        if (Visible(e.bounds, world))
            visible.push_back(&e);

    // Side lines under the centre line.
    QPen side(SideLineColour, 1, Qt::DashLine);
    p.setPen(side);
    for (double offset : {-overlay.leftDistance, overlay.rightDistance}) {
        if (offset == 0)
            continue;
        for (const survey::SampledElement *e : visible)
            p.drawPolyline(Thinned(*e, view, offset));
    }

    for (const survey::SampledElement *e : visible) {
        p.setPen(QPen(ShapeColour(*e), 2));
        p.drawPolyline(Thinned(*e, view, 0));
    }

    // Station ticks and labels, left of the line.
    const double tickStep = StepFor(TickSteps, view.pixelsPerMetre, MinTickSpacingPx);
    const double labelStep = StepFor(LabelSteps, view.pixelsPerMetre, std::max(MinLabelSpacingPx, fm.height() * 2.5));
    p.setPen(QPen(Qt::black, 1));
    for (const survey::SampledElement *e : visible) {
        survey::ForEachWholeStation(
            overlay.equations, e->element.startStation, e->element.endStation, tickStep,
            [&](double s, const survey::DisplayedStation &d) {
                const survey::SampledPoint sp = e->pointAt(s);
                const QPointF at = view.toScreen(sp.X, sp.Y);
                if (!screen.contains(at))
                    return;
                const bool labelled = OnStep(d.value, labelStep);
                const QPointF n = LeftNormal(sp.azimuth);
                const double half = labelled ? kLabelTickPx : kTickPx;
                p.drawLine(at - n * half, at + n * half);
                if (labelled)
                    DrawAlong(p, at + n * (half + 3), n, survey::DrawingStationLabel(overlay.equations, d, 0));
            });
    }

    // Breaks: a long bar across the line and both stations on the right.
    const double labelRoom = fm.height() * 1.6;
    std::vector<QPointF> breakLabels;
    for (const PlanBreak &b : PlanBreaks(line, overlay.equations)) {
        const QPointF at = view.toScreen(b.at.X, b.at.Y);
        if (!screen.contains(at))
            continue;
        const QPointF n = LeftNormal(b.at.azimuth);
        p.setPen(QPen(BreakColour, 2));
        p.drawLine(at - n * kBreakPx, at + n * kBreakPx);
        DrawAlong(p, at - n * (kBreakPx + 3), -n, b.text);
        breakLabels.push_back(at);
    }
    const auto nearABreak = [&](const QPointF &at) {
        return std::any_of(breakLabels.begin(), breakLabels.end(), [&](const QPointF &b) {
            return std::hypot(at.x() - b.x(), at.y() - b.y()) < labelRoom;
        });
    };

    // Joints: a bar across the line and the station on the right, where it has room.
    QPointF lastLabel(1e9, 1e9);
    for (const Joint &j : Joints(line)) {
        const QPointF at = view.toScreen(j.at.X, j.at.Y);
        if (!screen.contains(at))
            continue;
        const QPointF n = LeftNormal(j.at.azimuth);
        p.setPen(QPen(Qt::black, 1.5));
        p.drawLine(at - n * kJointPx, at + n * kJointPx);
        const QPointF d = at - lastLabel;
        const survey::DisplayedStation displayed = overlay.equations.toDisplayed(j.station);
        if (std::hypot(d.x(), d.y()) < labelRoom || OnStep(displayed.value, labelStep) || nearABreak(at))
            continue;
        p.setPen(QPen(Qt::darkGray, 1));
        DrawAlong(p, at - n * (kJointPx + 3), -n, survey::DrawingStationLabel(overlay.equations, displayed, 3));
        lastLabel = at;
    }

    // Findings, numbered as in the list beside the view.
    for (qsizetype i = 0; i < overlay.findings.size(); ++i) {
        const survey::ContinuityFinding &f = overlay.findings[i];
        if (!f.hasPlace)
            continue;
        const QPointF at = view.toScreen(f.x, f.y);
        if (!screen.contains(at))
            continue;
        const bool selected = i == overlay.selectedFinding;
        const double r = selected ? kFindingRadiusPx * 1.5 : kFindingRadiusPx;
        p.setPen(QPen(FindingColour, selected ? 3 : 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at, r, r);
        p.drawText(at + QPointF(r + 2, -r), QString::number(i + 1));
    }

    if (overlay.measured) {
        const MeasuredPoint &m = *overlay.measured;
        const QPointF at = view.toScreen(m.X, m.Y);
        const QPointF foot = view.toScreen(m.footX, m.footY);
        p.setPen(QPen(MeasuredColour, 1, Qt::DashLine));
        p.drawLine(at, foot);
        p.setPen(QPen(MeasuredColour, 2));
        p.drawLine(at - QPointF(kMeasuredPx, kMeasuredPx), at + QPointF(kMeasuredPx, kMeasuredPx));
        p.drawLine(at - QPointF(kMeasuredPx, -kMeasuredPx), at + QPointF(kMeasuredPx, -kMeasuredPx));
        p.drawEllipse(foot, 3, 3);
    }

    if (overlay.decorations)
        PaintDecorations(p, view);
}

} // namespace views
