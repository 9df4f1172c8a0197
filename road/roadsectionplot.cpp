#include "road/roadsectionplot.h"
#include "road/roadwindowparts.h"

#include <QPainter>

namespace {

// The least height span drawn, metres: a level section still gets a scale.
constexpr double kLeastSpan = 0.2;

} // namespace

RoadSectionPlot::RoadSectionPlot(QWidget *parent)
    : DesignSectionPlot(QStringLiteral("横断面图"), QSize(320, 160), parent)
{
}

void RoadSectionPlot::setSection(const survey::RoadSectionAt &section, double pointOffset, double pointHeight,
                                 QString caption)
{
    m_point = QPointF(pointOffset, pointHeight);
    showSection(section, std::move(caption));
}

void RoadSectionPlot::drawSection(QPainter &painter, const QRectF &area)
{
    // The surface's vertices from the left edge to the right edge: (offset, height).
    const std::vector<QPointF> surface = SectionSurface(section());
    SectionExtent extent{m_point.x(), m_point.x(), m_point.y(), m_point.y()};
    extent.take(surface);
    const DesignSectionScale scale(area, extent, kLeastSpan);

    DrawSectionCentreLine(painter, scale);
    DrawSectionLine(painter, scale, surface, QPen(Qt::darkBlue, 2));
    painter.setBrush(Qt::darkBlue);
    for (const QPointF &p : surface)
        painter.drawEllipse(scale.map(p), 2, 2);
    DrawSectionPoint(painter, scale, m_point, Qt::red);
}
