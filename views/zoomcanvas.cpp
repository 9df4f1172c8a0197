#include "views/zoomcanvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {
// Degrees of wheel rotation in one notch, as Qt reports them (eighths of a degree).
constexpr double kWheelNotch = 120;
// Pixels one arrow key moves the drawing.
constexpr double kKeyPanPx = 40;
} // namespace

ZoomCanvas::ZoomCanvas(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
}

void ZoomCanvas::setViewport(const views::PlanViewport &view)
{
    m_view = view;
    m_view.size = size();
    m_wholeDrawing = false;
    update();
}

void ZoomCanvas::fit()
{
    const std::optional<QRectF> b = worldBounds();
    m_view = b ? views::PlanViewport::Fit(*b, size(), FitMarginPx, verticalFactor()) : views::PlanViewport{};
    m_view.size = size();
    m_wholeDrawing = true;
    update();
}

void ZoomCanvas::fitIfLost()
{
    const std::optional<QRectF> b = worldBounds();
    if (m_wholeDrawing || (b && !b->adjusted(-1e-6, -1e-6, 1e-6, 1e-6).intersects(m_view.worldRect())))
        fit();
}

void ZoomCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    paintContent(p);
    if (m_crosshair) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1, Qt::DotLine));
        p.drawLine(QPointF(0, m_crosshair->y()), QPointF(width(), m_crosshair->y()));
        p.drawLine(QPointF(m_crosshair->x(), 0), QPointF(m_crosshair->x(), height()));
    }
}

void ZoomCanvas::resizeEvent(QResizeEvent *)
{
    m_view.size = size();
    if (m_wholeDrawing)
        fit();
}

void ZoomCanvas::wheelEvent(QWheelEvent *event)
{
    const double notches = event->angleDelta().y() / kWheelNotch;
    if (notches != 0) {
        m_view.zoomAbout(event->position(), std::pow(ZoomStep, notches));
        m_wholeDrawing = false;
        update();
    }
    event->accept();
}

void ZoomCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressAt = event->position();
    m_lastDrag = event->position();
    m_dragging = false;
}

void ZoomCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    if (m_pressAt && (event->buttons() & Qt::LeftButton)) {
        const QPointF d = at - *m_pressAt;
        if (m_dragging || std::fabs(d.x()) > ClickSlopPx || std::fabs(d.y()) > ClickSlopPx) {
            m_dragging = true;
            m_wholeDrawing = false;
            const QPointF step = at - m_lastDrag;
            m_view.centreE -= step.x() / m_view.pixelsPerMetre;
            m_view.centreN += step.y() / (m_view.pixelsPerMetre * m_view.verticalFactor);
            m_lastDrag = at;
        }
    }
    m_crosshair = at;
    update();
    Q_EMIT pointerMoved(m_view.toWorld(at));
}

void ZoomCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressAt)
        return;
    if (!m_dragging)
        Q_EMIT clicked(event->position());
    m_pressAt.reset();
    m_dragging = false;
}

void ZoomCanvas::leaveEvent(QEvent *)
{
    m_crosshair.reset();
    update();
}

void ZoomCanvas::keyPressEvent(QKeyEvent *event)
{
    const QPointF centre(width() / 2.0, height() / 2.0);
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        m_view.zoomAbout(centre, ZoomStep);
        break;
    case Qt::Key_Minus:
        m_view.zoomAbout(centre, 1 / ZoomStep);
        break;
    case Qt::Key_Home:
        fit();
        return;
    case Qt::Key_Left:
        m_view.centreE -= kKeyPanPx / m_view.pixelsPerMetre;
        break;
    case Qt::Key_Right:
        m_view.centreE += kKeyPanPx / m_view.pixelsPerMetre;
        break;
    case Qt::Key_Up:
        m_view.centreN += kKeyPanPx / (m_view.pixelsPerMetre * m_view.verticalFactor);
        break;
    case Qt::Key_Down:
        m_view.centreN -= kKeyPanPx / (m_view.pixelsPerMetre * m_view.verticalFactor);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    m_wholeDrawing = false;
    update();
}
