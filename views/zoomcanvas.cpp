/*
 * Keeps a view fitted to its content until another viewport is set. m_wholeDrawing carries that
 * state: fit sets it, setViewport clears it, and resizeEvent and fitIfLost refit while it holds.
 * Derived canvases supply the bounds, margins and content, and paintEvent draws the crosshair over
 * that content.
 */
#include "views/zoomcanvas.h"

#include <QPainter>

namespace {

// The most of the view's width or height the margins may take together: a
// small window still shows the drawing, its labels cut.
constexpr double kMostMarginShare = 0.6;

// The whole box inside the view less its margins.
CanvasViewport FitWithin(const QRectF &bounds, const QSizeF &size, QMarginsF m, double verticalFactor)
{
    const double across = m.left() + m.right();
    // In a view 100 px wide, margins of 40 and 110 px shrink by 60/150 = 0.4 to 16 and 44, leaving
    // 40 px for the drawing.
    if (across > size.width() * kMostMarginShare) {
        const double f = size.width() * kMostMarginShare / across;
        m.setLeft(m.left() * f);
        m.setRight(m.right() * f);
    }
    const double up = m.top() + m.bottom();
    if (up > size.height() * kMostMarginShare) {
        const double f = size.height() * kMostMarginShare / up;
        m.setTop(m.top() * f);
        m.setBottom(m.bottom() * f);
    }
    const QSizeF inner(size.width() - m.left() - m.right(), size.height() - m.top() - m.bottom());
    CanvasViewport v = CanvasViewport::Fit(bounds, inner, 0, verticalFactor);
    // The inner size served only to find the scale; the viewport covers the full widget.
    v.size = size;
    // The box's centre at the centre of the area inside the margins.
    v.centreE -= (m.left() - m.right()) / 2 / v.pixelsPerMetre;
    // Heights are drawn verticalFactor times larger, so a pixel is that many times fewer metres
    // upwards.
    v.centreN += (m.top() - m.bottom()) / 2 / (v.pixelsPerMetre * verticalFactor);
    return v;
}

} // namespace

ZoomCanvas::ZoomCanvas(QWidget *parent) : PanZoomCanvas(parent) {}

void ZoomCanvas::setViewport(const CanvasViewport &view)
{
    PanZoomCanvas::setViewport(view);
    m_wholeDrawing = false;
}

void ZoomCanvas::fit()
{
    const std::optional<QRectF> b = worldBounds();
    PanZoomCanvas::setViewport(b ? FitWithin(*b, size(), fitMargins(), verticalFactor()) : CanvasViewport{});
    // Set even without bounds, so content that appears later is fitted by the next fitIfLost.
    m_wholeDrawing = true;
}

void ZoomCanvas::fitIfLost()
{
    const std::optional<QRectF> b = worldBounds();
    // QRectF::intersects is false for a box of zero width or height, so the box is widened
    // slightly; a level straight line would otherwise count as lost.
    if (m_wholeDrawing || (b && !b->adjusted(-1e-6, -1e-6, 1e-6, 1e-6).intersects(viewport().worldRect())))
        fit();
}

void ZoomCanvas::clickedAt(const QPointF &screen, Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        Q_EMIT clicked(screen);
}

void ZoomCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    paintContent(p);
    if (const std::optional<QPointF> c = cursorPosition()) {
        // paintContent may leave antialiasing on, which would blur the one-pixel dotted lines.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1, Qt::DotLine));
        p.drawLine(QPointF(0, c->y()), QPointF(width(), c->y()));
        p.drawLine(QPointF(c->x(), 0), QPointF(c->x(), height()));
    }
}

void ZoomCanvas::resizeEvent(QResizeEvent *event)
{
    PanZoomCanvas::resizeEvent(event);
    if (m_wholeDrawing)
        fit();
}
