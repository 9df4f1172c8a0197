#include "road/slopesectionplot.h"
#include "road/roadwindowparts.h"

#include "core/road/slopetable.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kMargin = 24;     // pixels around the drawing
constexpr int kPointRadius = 4; // pixels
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
        if (side.catchPoint && k == side.catchPoint->segment) {
            path.emplace_back(sign * side.catchPoint->offset, side.catchPoint->height);
            break;
        }
        path.emplace_back(sign * s.end.offset, s.end.height);
    }
    return path;
}

} // namespace

SlopeSectionPlot::SlopeSectionPlot(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(360, 200);
    setAccessibleName(QStringLiteral("边坡横断面图"));
}

void SlopeSectionPlot::setSection(const survey::RoadSectionAt &section, Side left, Side right,
                                  std::vector<QPointF> shots, QString caption)
{
    m_section = section;
    m_sides[0] = std::move(left);
    m_sides[1] = std::move(right);
    m_shots = std::move(shots);
    m_caption = std::move(caption);
    setAccessibleDescription(m_caption);
    update();
}

void SlopeSectionPlot::clear()
{
    m_section.reset();
    update();
}

void SlopeSectionPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_section)
        return;
    painter.setRenderHint(QPainter::Antialiasing);

    const std::vector<QPointF> surface = SectionSurface(*m_section);

    std::vector<QPointF> slopes[2], grounds[2];
    for (int s = 0; s < 2; ++s) {
        const double sign = s == 0 ? -1 : 1;
        slopes[s] = SlopePath(m_sides[s], sign);
        for (const survey::SlopeVertex &v : m_sides[s].ground)
            if (v.offset >= 0)
                grounds[s].emplace_back(sign * v.offset, v.height);
        std::sort(grounds[s].begin(), grounds[s].end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    }

    double left = 0, right = 0, low = surface.front().y(), high = low;
    const auto take = [&](const std::vector<QPointF> &points) {
        for (const QPointF &p : points) {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            low = std::min(low, p.y());
            high = std::max(high, p.y());
        }
    };
    take(surface);
    for (int s = 0; s < 2; ++s) {
        take(slopes[s]);
        take(grounds[s]);
    }
    take(m_shots);
    if (right - left <= 0)
        right = left + 1;
    if (high - low < kLeastSpan) {
        const double mid = (high + low) / 2;
        low = mid - kLeastSpan / 2;
        high = mid + kLeastSpan / 2;
    }
    const QRectF area = QRectF(rect()).adjusted(kMargin, kMargin + painter.fontMetrics().height(), -kMargin, -kMargin);
    const double sx = area.width() / (right - left);
    double sy = area.height() / (high - low);
    sy = std::min(sy, sx * kMostExaggeration);
    const double base = area.bottom() - (area.height() - (high - low) * sy) / 2;
    const auto map = [&](QPointF p) {
        return QPointF(area.left() + (p.x() - left) * sx, base - (p.y() - low) * sy);
    };
    const auto polyline = [&](const std::vector<QPointF> &points, const QPen &pen) {
        if (points.size() < 2)
            return;
        QPainterPath path;
        path.moveTo(map(points.front()));
        for (const QPointF &p : points)
            path.lineTo(map(p));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    };

    painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    painter.drawLine(map({0, low}), map({0, high}));
    for (int s = 0; s < 2; ++s)
        polyline(grounds[s], QPen(kGroundColour, 2));
    polyline(surface, QPen(kSurfaceColour, 2));
    for (int s = 0; s < 2; ++s)
        polyline(slopes[s], QPen(kSlopeColour, 2));

    for (int s = 0; s < 2; ++s) {
        const Side &side = m_sides[s];
        if (!side.slope || !side.catchPoint)
            continue;
        const QPointF at = map({(s == 0 ? -1 : 1) * side.catchPoint->offset, side.catchPoint->height});
        painter.setPen(QPen(kCatchColour, 2));
        painter.setBrush(kCatchColour);
        painter.drawEllipse(at, kPointRadius, kPointRadius);
        const QString name = survey::CatchPointName(side.slope->kind);
        const int w = painter.fontMetrics().horizontalAdvance(name);
        painter.setPen(Qt::black);
        painter.drawText(at + QPointF(s == 0 ? -w - 6 : 6, -6), name);
    }
    painter.setPen(QPen(kShotColour, 2));
    for (const QPointF &p : m_shots) {
        const QPointF at = map(p);
        painter.drawLine(at + QPointF(-kPointRadius, -kPointRadius), at + QPointF(kPointRadius, kPointRadius));
        painter.drawLine(at + QPointF(-kPointRadius, kPointRadius), at + QPointF(kPointRadius, -kPointRadius));
    }

    painter.setPen(Qt::black);
    painter.drawText(QRectF(kMargin, 4, width() - 2 * kMargin, painter.fontMetrics().height() + 4),
                     Qt::AlignLeft | Qt::AlignVCenter, m_caption);
}
