/*
 * Paints a road cross section as a white widget with a caption line, and supplies the scale and
 * marks that such a drawing uses. The widget keeps the section and caption between paints, and
 * each paint hands the area inside the margins to drawSection. Inside that area one
 * DesignSectionScale, built from the extent of what is to be drawn, turns offsets and heights into
 * pixels. The line and mark functions all map through the scale they are given, so what is drawn
 * with the same scale lines up.
 */
#include "road/designsectionplot.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

constexpr int kMargin = 24; // pixels around the drawing

} // namespace

DesignSectionPlot::DesignSectionPlot(const QString &accessibleName, QSize minimumSize, QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(minimumSize);
    setAccessibleName(accessibleName);
}

void DesignSectionPlot::showSection(const survey::RoadSectionAt &section, QString caption)
{
    m_section = section;
    m_caption = std::move(caption);
    setAccessibleDescription(m_caption);
    update();
}

void DesignSectionPlot::clear()
{
    m_section.reset();
    update();
}

void DesignSectionPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Without a section drawSection is not called, so section() has a value to return there.
    if (!m_section)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    // The top gives up one text line more than the other sides for the caption: with a font 15
    // pixels high the area starts 39 pixels down.
    const QRectF area = QRectF(rect()).adjusted(kMargin, kMargin + painter.fontMetrics().height(), -kMargin, -kMargin);
    drawSection(painter, area);
    // drawSection may leave another pen set, so the caption chooses its own.
    painter.setPen(Qt::black);
    painter.drawText(QRectF(kMargin, 4, width() - 2 * kMargin, painter.fontMetrics().height() + 4),
                     Qt::AlignLeft | Qt::AlignVCenter, m_caption);
}

// Only ever widens. A default extent already holds (0, 0), so heights around 500 would span from 0
// unless low and high are set first.
void SectionExtent::take(QPointF p)
{
    left = std::min(left, p.x());
    right = std::max(right, p.x());
    low = std::min(low, p.y());
    high = std::max(high, p.y());
}

void SectionExtent::take(const std::vector<QPointF> &points)
{
    for (const QPointF &p : points)
        take(p);
}

DesignSectionScale::DesignSectionScale(const QRectF &area, SectionExtent extent, double leastSpan,
                                       double mostExaggeration)
    : m_area(area), m_extent(extent)
{
    // A single offset would make the width zero and the division below fail, so it is given one
    // unit.
    if (m_extent.right - m_extent.left <= 0)
        m_extent.right = m_extent.left + 1;
    // Heights that are nearly flat are widened about their middle: 10 to 10.5 with a least span of
    // 2 becomes 9.25 to 11.25.
    if (m_extent.high - m_extent.low < leastSpan) {
        const double mid = (m_extent.high + m_extent.low) / 2;
        m_extent.low = mid - leastSpan / 2;
        m_extent.high = mid + leastSpan / 2;
    }
    const double span = m_extent.high - m_extent.low;
    m_sx = area.width() / (m_extent.right - m_extent.left);
    // For an area 400 by 200, 40 wide and 4 high in the section, m_sx is 10 and the height alone
    // would allow 50. With a limit of 2 m_sy is 20, the drawing is 80 pixels tall, and the lowest
    // height sits 60 above the bottom.
    m_sy = std::min(area.height() / span, m_sx * mostExaggeration);
    m_base = area.bottom() - (area.height() - span * m_sy) / 2;
}

// Pixels grow downwards while heights grow upwards, hence the subtraction from m_base.
QPointF DesignSectionScale::map(QPointF p) const
{
    return QPointF(m_area.left() + (p.x() - m_extent.left) * m_sx, m_base - (p.y() - m_extent.low) * m_sy);
}

void DrawSectionCentreLine(QPainter &painter, const DesignSectionScale &scale)
{
    painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    painter.drawLine(scale.map({0, scale.low()}), scale.map({0, scale.high()}));
}

void DrawSectionLine(QPainter &painter, const DesignSectionScale &scale, const std::vector<QPointF> &points,
                     const QPen &pen)
{
    if (points.size() < 2)
        return;
    QPainterPath path;
    path.moveTo(scale.map(points.front()));
    for (const QPointF &p : points)
        path.lineTo(scale.map(p));
    painter.setPen(pen);
    // A brush left by DrawSectionPoint would otherwise fill the shape the line encloses.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void DrawSectionPoint(QPainter &painter, const DesignSectionScale &scale, QPointF point, const QColor &colour)
{
    painter.setPen(QPen(colour, 2));
    painter.setBrush(colour);
    painter.drawEllipse(scale.map(point), SectionPointRadius, SectionPointRadius);
}
