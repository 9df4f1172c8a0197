/*
 * Draws a road cross-section with the slopes, ground and shots that belong to it. setSection
 * stores both sides and the shots, then hands the road section to the base class. drawSection
 * turns the stored sides into signed points, takes one extent over all lines and shots, and maps
 * them through a single scale. Side offsets are kept outwards and get their sign during drawing,
 * index 0 being the left side; shots arrive already signed.
 */
#include "road/slopesectionplot.h"
#include "road/roadwindowparts.h"

#include "core/road/slopetable.h"

#include <QPainter>
#include <algorithm>

namespace {

// The least height span drawn, metres: a level section still gets a scale.
constexpr double kLeastSpan = 1;
// Heights are drawn at most this many times the scale of offsets: a low
// section stays readable, while a slope of 1:1.5 still looks like one.
constexpr double kMostExaggeration = 2;

const QColor kSurfaceColour(0, 0, 139);
const QColor kSlopeColour(0, 128, 0);
const QColor kGroundColour(139, 90, 43);
const QColor kCatchColour(Qt::red);
const QColor kShotColour(Qt::magenta);

// The slope's vertices to the catch point (or its whole line), offsets signed.
std::vector<QPointF> SlopePath(const SlopeSectionPlot::Side &side, double sign)
{
    std::vector<QPointF> path;
    if (!side.slope)
        return path;
    const survey::SlopeLine &line = *side.slope;
    path.emplace_back(sign * line.hinge.offset, line.hinge.height);
    for (size_t k = 0; k < line.segments.size(); ++k) {
        const survey::SlopeSegment &s = line.segments[k];
        // The segment holding the catch point is cut there and the later ones are left out. With
        // the catch point in segment 2 of 5, the path is the hinge, the ends of segments 0 and 1,
        // then the catch point: four points.
        if (side.catchPoint && k == side.catchPoint->segment) {
            path.emplace_back(sign * side.catchPoint->offset, side.catchPoint->height);
            break;
        }
        path.emplace_back(sign * s.end.offset, s.end.height);
    }
    return path;
}

} // namespace

SlopeSectionPlot::SlopeSectionPlot(QWidget *parent)
    : DesignSectionPlot(QStringLiteral("边坡横断面图"), QSize(360, 200), parent)
{
}

void SlopeSectionPlot::setSection(const survey::RoadSectionAt &section, Side left, Side right,
                                  std::vector<QPointF> shots, QString caption)
{
    // Sides and shots are in place before showSection, so the new section is not paired with the
    // old sides.
    m_sides[0] = std::move(left);
    m_sides[1] = std::move(right);
    m_shots = std::move(shots);
    showSection(section, std::move(caption));
}

void SlopeSectionPlot::drawSection(QPainter &painter, const QRectF &area)
{
    const std::vector<QPointF> surface = SectionSurface(section());

    std::vector<QPointF> slopes[2], grounds[2];
    for (int s = 0; s < 2; ++s) {
        const double sign = s == 0 ? -1 : 1;
        slopes[s] = SlopePath(m_sides[s], sign);
        // A negative outward offset lies across the centre line. A batch gives both sides the
        // whole ground, so a point 5 m left of centre is 5 for the left side and kept, -5 for the
        // right side and dropped.
        for (const survey::SlopeVertex &v : m_sides[s].ground)
            if (v.offset >= 0)
                grounds[s].emplace_back(sign * v.offset, v.height);
        // The line joins points in the order given, and the catch point may have been appended
        // after the shots, so they are put in order across the road.
        std::sort(grounds[s].begin(), grounds[s].end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    }

    // Offset 0 keeps the centre line inside the extent. The surface must hold at least one point,
    // since its first height starts the range.
    SectionExtent extent{0, 0, surface.front().y(), surface.front().y()};
    extent.take(surface);
    for (int s = 0; s < 2; ++s) {
        extent.take(slopes[s]);
        extent.take(grounds[s]);
    }
    extent.take(m_shots);
    const DesignSectionScale scale(area, extent, kLeastSpan, kMostExaggeration);

    DrawSectionCentreLine(painter, scale);
    for (int s = 0; s < 2; ++s)
        DrawSectionLine(painter, scale, grounds[s], QPen(kGroundColour, 2));
    DrawSectionLine(painter, scale, surface, QPen(kSurfaceColour, 2));
    for (int s = 0; s < 2; ++s)
        DrawSectionLine(painter, scale, slopes[s], QPen(kSlopeColour, 2));

    for (int s = 0; s < 2; ++s) {
        const Side &side = m_sides[s];
        if (!side.slope || !side.catchPoint)
            continue;
        const QPointF catchPoint((s == 0 ? -1 : 1) * side.catchPoint->offset, side.catchPoint->height);
        DrawSectionPoint(painter, scale, catchPoint, kCatchColour);
        const QString name = survey::CatchPointName(side.slope->kind);
        const int w = painter.fontMetrics().horizontalAdvance(name);
        painter.setPen(Qt::black);
        // The name stands outside the slope: on the left it ends 6 pixels before the point, so a
        // 40 pixel name starts 46 pixels to the left.
        painter.drawText(scale.map(catchPoint) + QPointF(s == 0 ? -w - 6 : 6, -6), name);
    }
    painter.setPen(QPen(kShotColour, 2));
    const int r = SectionPointRadius;
    for (const QPointF &p : m_shots) {
        const QPointF at = scale.map(p);
        // The cross is built after mapping, so its size stays in pixels whatever the scale.
        painter.drawLine(at + QPointF(-r, -r), at + QPointF(r, r));
        painter.drawLine(at + QPointF(-r, r), at + QPointF(r, -r));
    }
}
