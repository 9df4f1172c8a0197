/*
 * Turns wheel, key and drag input into changes of one view, m_view, which subclasses read when
 * they paint. User input goes through zoomBy or panBy, which change the view, call viewMovedByUser
 * and ask for a repaint; setViewport leaves that hook out, so a subclass can tell its own changes
 * from the user's. A held button is tracked from press to release in m_pressAt, and m_dragging
 * decides at the release whether it was a click.
 */
#include "widgets/panzoomcanvas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

namespace {
// Wheel rotation of one notch, as Qt reports it (eighths of a degree).
constexpr double kWheelNotch = 120;
// Pixels one arrow key moves the drawing, unless the canvas says otherwise.
constexpr double kKeyPanPx = 40;
} // namespace

PanZoomCanvas::PanZoomCanvas(QWidget *parent) : QWidget(parent)
{
    // Without tracking, move events arrive only while a button is held, and m_cursor and
    // pointerMoved would stand still between presses.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background, so a subclass must paint every pixel of the canvas.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    m_view.size = size();
}

void PanZoomCanvas::setViewport(const CanvasViewport &view)
{
    m_view = view;
    m_view.size = size();
    update();
}

void PanZoomCanvas::zoomBy(double factor, QPointF around)
{
    m_view.zoomAbout(around, factor);
    viewMovedByUser();
    update();
}

void PanZoomCanvas::panBy(QPointF pixels)
{
    m_view.panBy(pixels);
    viewMovedByUser();
    update();
}

void PanZoomCanvas::clickedAt(const QPointF &, Qt::MouseButton) {}

QPointF PanZoomCanvas::keyPanStep() const { return {kKeyPanPx, kKeyPanPx}; }

void PanZoomCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_view.size = size();
    update();
}

void PanZoomCanvas::wheelEvent(QWheelEvent *event)
{
    // A notch of 120 zooms by 1.25 and one of -120 by 0.8. A fine wheel sending 60 gives 1.25 to
    // the power 0.5, about 1.118, so two half steps equal one notch.
    const double notches = event->angleDelta().y() / kWheelNotch;
    if (notches != 0)
        zoomBy(std::pow(ZoomStep, notches), event->position());
    event->accept();
}

void PanZoomCanvas::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (m_pressAt)
        return; // a second button while one is held
    m_pressAt = event->position();
    m_lastDragAt = event->position();
    m_pressButton = event->button();
    m_dragging = false;
}

void PanZoomCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    m_cursor = at;
    if (m_pressAt && m_panButtons.testFlag(m_pressButton)) {
        if (!m_dragging && (at - *m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            m_dragging = true;
            setCursor(Qt::ClosedHandCursor);
        }
        // m_lastDragAt is still the press point at the first pan, so the drawing catches up the
        // distance spent on the threshold: pressed at x = 100 and recognised at 110, it moves 10
        // at once.
        if (m_dragging) {
            panBy(at - m_lastDragAt);
            m_lastDragAt = at;
        }
    }
    // Converted after the pan, so the world point matches the view as it now stands.
    Q_EMIT pointerMoved(m_view.toWorld(at));
    if (tracksCursor())
        update();
}

void PanZoomCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressAt || event->button() != m_pressButton)
        return;
    const bool click = !m_dragging;
    m_pressAt.reset();
    if (m_dragging) {
        m_dragging = false;
        setCursor(restingCursor());
    }
    if (click)
        clickedAt(event->position(), event->button());
}

void PanZoomCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends this event in place of the second press. Passing it on lets the second release find
    // m_pressAt and count as a click too.
    if (event->button() == Qt::MiddleButton)
        fitAll();
    else
        mousePressEvent(event);
}

void PanZoomCanvas::keyPressEvent(QKeyEvent *event)
{
    const QPointF step = keyPanStep();
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomBy(ZoomStep);
        break;
    case Qt::Key_Minus:
        zoomBy(1 / ZoomStep);
        break;
    case Qt::Key_Home:
        fitAll();
        break;
    // An arrow looks that way: the drawing moves the other.
    case Qt::Key_Left:
        panBy(QPointF(step.x(), 0));
        break;
    case Qt::Key_Right:
        panBy(QPointF(-step.x(), 0));
        break;
    case Qt::Key_Up:
        panBy(QPointF(0, step.y()));
        break;
    case Qt::Key_Down:
        panBy(QPointF(0, -step.y()));
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void PanZoomCanvas::leaveEvent(QEvent *event)
{
    m_cursor.reset();
    if (tracksCursor())
        update();
    QWidget::leaveEvent(event);
}
