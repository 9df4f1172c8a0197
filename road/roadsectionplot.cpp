#include "road/roadsectionplot.h"
#include "road/roadwindowparts.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kMargin = 24;       // pixels around the drawing
constexpr int kPointRadius = 4;   // pixels
// The least height span drawn, metres: a level section still gets a scale.
constexpr double kLeastSpan = 0.2;

} // namespace

RoadSectionPlot::RoadSectionPlot(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(320, 160);
    setAccessibleName(QStringLiteral("横断面图"));
}

void RoadSectionPlot::setSection(const survey::RoadSectionAt &section, double pointOffset, double pointHeight,
                                 QString caption)
{
    m_section = section;
    m_pointOffset = pointOffset;
    m_pointHeight = pointHeight;
    m_caption = std::move(caption);
    setAccessibleDescription(m_caption);
    update();
}

void RoadSectionPlot::clear()
{
    m_section.reset();
    update();
}

void RoadSectionPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_section)
        return;
    painter.setRenderHint(QPainter::Antialiasing);

    // The surface's vertices from the left edge to the right edge: (offset, height).
    const std::vector<QPointF> surface = SectionSurface(*m_section);

    double left = std::min(surface.front().x(), m_pointOffset);
    double right = std::max(surface.back().x(), m_pointOffset);
    double low = m_pointHeight, high = m_pointHeight;
    for (const QPointF &p : surface) {
        low = std::min(low, p.y());
        high = std::max(high, p.y());
    }
    if (right - left <= 0)
        right = left + 1;
    if (high - low < kLeastSpan) {
        const double mid = (high + low) / 2;
        low = mid - kLeastSpan / 2;
        high = mid + kLeastSpan / 2;
    }
    const QRectF area = QRectF(rect()).adjusted(kMargin, kMargin + painter.fontMetrics().height(), -kMargin, -kMargin);
    const auto map = [&](double offset, double height) {
        return QPointF(area.left() + (offset - left) / (right - left) * area.width(),
                       area.bottom() - (height - low) / (high - low) * area.height());
    };

    painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    painter.drawLine(map(0, low), map(0, high));
    QPainterPath path;
    path.moveTo(map(surface.front().x(), surface.front().y()));
    for (const QPointF &p : surface)
        path.lineTo(map(p.x(), p.y()));
    painter.setPen(QPen(Qt::darkBlue, 2));
    painter.drawPath(path);
    painter.setBrush(Qt::darkBlue);
    for (const QPointF &p : surface)
        painter.drawEllipse(map(p.x(), p.y()), 2, 2);

    painter.setPen(QPen(Qt::red, 2));
    painter.setBrush(Qt::red);
    painter.drawEllipse(map(m_pointOffset, m_pointHeight), kPointRadius, kPointRadius);

    painter.setPen(Qt::black);
    painter.drawText(QRectF(kMargin, 4, width() - 2 * kMargin, painter.fontMetrics().height() + 4),
                     Qt::AlignLeft | Qt::AlignVCenter, m_caption);
}
