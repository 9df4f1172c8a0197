#include "views/sectionpainter.h"

#include "core/base/angles.h"
#include "core/base/numberformat.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace views {

namespace {

// Half size of the checked point's cross, pixels.
constexpr double kMarkPx = 6;
// Radius of a joint's dot, pixels.
constexpr double kJointDotPx = 2.5;
// The radius text's distance inside the outline, pixels.
constexpr double kRadiusInsetPx = 14;
// Margin of a fitted section, pixels, and room beyond a label.
constexpr double kMarginPx = 40;
constexpr double kLabelClearancePx = 6;
// The box a checked point adds to the outline's, metres either way.
constexpr double kMarkBoxM = 0.1;
const QString kOverText = QStringLiteral("超挖");

QString RadiusText(const survey::Tinput &e)
{
    return e.startRadius == e.endRadius ? QStringLiteral("R=%1").arg(e.startRadius)
                                        : QStringLiteral("R=%1~%2").arg(e.startRadius).arg(e.endRadius);
}

// Room of a layer's entry in the legend, pixels.
constexpr double kLegendLinePx = 24;

// The widest layer's offset, metres; 0 without layers.
double WidestLayer(const std::optional<SectionMark> &mark)
{
    double widest = 0;
    if (mark)
        for (const SectionLayerLine &l : mark->layers)
            widest = std::max(widest, l.offset);
    return widest;
}

} // namespace

std::vector<SectionLayerLine> SectionLayerLines(double lining, double support, double reserve)
{
    return {{QStringLiteral("二衬"), lining, QColor(0x00, 0x90, 0x40)},
            {QStringLiteral("初支"), lining + reserve, QColor(0xe0, 0x80, 0x00)},
            {QStringLiteral("开挖轮廓线"), lining + reserve + support, QColor(0x90, 0x30, 0x90)}};
}

QList<QPointF> LayerPoints(const survey::SampledElement &element, double offset)
{
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(element.points.size()));
    for (const survey::SampledPoint &s : element.points) {
        // Right of azimuth a: (-sin a, cos a) in X and Y.
        const double a = s.azimuth * survey::kRadiansPerDegree;
        points.append(QPointF(s.X - std::sin(a) * offset, s.Y + std::cos(a) * offset));
    }
    return points;
}

QString SectionTitle(const std::optional<SectionMark> &mark)
{
    const QString title = QStringLiteral("隧道断面图");
    if (!mark || !mark->station)
        return title;
    return title + QLatin1Char(' ') + *mark->station;
}

std::optional<QRectF> SectionBounds(const survey::SampledLine &outline, const std::optional<SectionMark> &mark)
{
    if (outline.elements().empty())
        return std::nullopt;
    const double widest = WidestLayer(mark);
    QRectF b = outline.bounds().adjusted(-widest, -widest, widest, widest);
    if (mark)
        b = b.united(QRectF(mark->Yn - kMarkBoxM, mark->Xn - kMarkBoxM, 2 * kMarkBoxM, 2 * kMarkBoxM));
    return b;
}

QMarginsF SectionFitMargins(const QFont &font, const std::optional<SectionMark> &mark)
{
    const QFontMetricsF fm(font);
    // The verdict runs to the right of the point, the title along the top.
    const double right = mark ? kMarkPx + 3 + fm.horizontalAdvance(mark->verdict) + kLabelClearancePx : 0;
    // The layers' legend runs under the title, a line each.
    const double legend = mark ? static_cast<double>(mark->layers.size()) * fm.height() : 0;
    return {kMarginPx, std::max(kMarginPx, 2 * fm.height() + legend + kLabelClearancePx), std::max(kMarginPx, right),
            kMarginPx};
}

void PaintSection(QPainter &p, const survey::SampledLine &outline, const CanvasViewport &v,
                  const std::optional<SectionMark> &mark)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    const QFontMetricsF fm(p.font());

    // Axes: the design centre line (Yn = 0) and the base elevation (Xn = 0).
    p.setPen(QPen(Qt::gray, 1, Qt::DashDotLine));
    const QPointF origin = v.toScreen(0, 0);
    p.drawLine(QPointF(origin.x(), 0), QPointF(origin.x(), v.size.height()));
    p.drawLine(QPointF(0, origin.y()), QPointF(v.size.width(), origin.y()));
    p.drawText(QPointF(origin.x() + 4, fm.ascent() + 4), QStringLiteral("Xn"));
    p.drawText(QPointF(v.size.width() - fm.horizontalAdvance(QStringLiteral("Yn")) - 4, origin.y() - 4),
               QStringLiteral("Yn"));

    for (const survey::SampledElement &e : outline.elements()) {
        QPolygonF poly;
        for (const survey::SampledPoint &s : e.points)
            poly << v.toScreen(s.X, s.Y);
        p.setPen(QPen(ShapeColour(e), 2));
        p.drawPolyline(poly);
        // The radius at the middle of the arc, inside the outline.
        const survey::SampledPoint mid = e.pointAt((e.element.startStation + e.element.endStation) / 2);
        const QPointF at = v.toScreen(mid.X, mid.Y);
        const double a = mid.azimuth * survey::kRadiansPerDegree;
        const QPointF inward(-std::cos(a), -std::sin(a)); // left of the running direction, on screen
        const QString text = RadiusText(e.element);
        const QPointF anchor = at + inward * kRadiusInsetPx;
        p.setPen(Qt::black);
        p.drawText(anchor - QPointF(fm.horizontalAdvance(text) / 2, -fm.ascent() / 2), text);
    }
    // The layers, dashed, outside the inner outline, and their legend under the title.
    if (mark) {
        double legendY = 2 * fm.height() + 8;
        for (const SectionLayerLine &l : mark->layers) {
            p.setPen(QPen(l.colour, 1.5, Qt::DashLine));
            for (const survey::SampledElement &e : outline.elements()) {
                QPolygonF poly;
                for (const QPointF &w : LayerPoints(e, l.offset))
                    poly << v.toScreen(w.x(), w.y());
                p.drawPolyline(poly);
            }
            p.drawLine(QPointF(8, legendY - fm.ascent() / 3), QPointF(8 + kLegendLinePx, legendY - fm.ascent() / 3));
            p.setPen(Qt::black);
            p.drawText(QPointF(12 + kLegendLinePx, legendY),
                       QStringLiteral("%1（距内轮廓%2 m）").arg(l.name, survey::FormatGeneral(survey::Round3(l.offset))));
            legendY += fm.height();
        }
    }
    p.setBrush(Qt::black);
    p.setPen(Qt::black);
    for (const Joint &j : Joints(outline))
        p.drawEllipse(v.toScreen(j.at.X, j.at.Y), kJointDotPx, kJointDotPx);
    p.setBrush(Qt::NoBrush);

    if (mark) {
        const QPointF at = v.toScreen(mark->Xn, mark->Yn);
        const QColor c = mark->verdict.startsWith(kOverText) ? OverColour : UnderColour;
        p.setPen(QPen(c, 2));
        p.drawLine(at - QPointF(kMarkPx, kMarkPx), at + QPointF(kMarkPx, kMarkPx));
        p.drawLine(at - QPointF(kMarkPx, -kMarkPx), at + QPointF(kMarkPx, -kMarkPx));
        p.drawText(at + QPointF(kMarkPx + 3, -kMarkPx), mark->verdict);
    }

    // The drawing's title, with the section's station, at the top left.
    p.setPen(Qt::black);
    p.drawText(QPointF(8, fm.ascent() + 4), SectionTitle(mark));
}

} // namespace views
