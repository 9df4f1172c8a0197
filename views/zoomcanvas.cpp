#include "views/zoomcanvas.h"

#include <QPainter>

ZoomCanvas::ZoomCanvas(QWidget *parent) : PanZoomCanvas(parent) {}

void ZoomCanvas::setViewport(const CanvasViewport &view)
{
    PanZoomCanvas::setViewport(view);
    m_wholeDrawing = false;
}

void ZoomCanvas::fit()
{
    const std::optional<QRectF> b = worldBounds();
    PanZoomCanvas::setViewport(b ? CanvasViewport::Fit(*b, size(), FitMarginPx, verticalFactor()) : CanvasViewport{});
    m_wholeDrawing = true;
}

void ZoomCanvas::fitIfLost()
{
    const std::optional<QRectF> b = worldBounds();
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
