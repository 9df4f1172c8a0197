#pragma once
// A canvas that zooms about the cursor (wheel, or the + and - keys), pans by
// dragging (or the arrow keys) and fits its drawing (Home key, or a double
// click of the middle button). The drawing window of the built-in CAD program
// and the plan, profile and section views draw on it.
//
// A press and release that moves less than the platform's drag distance is a
// click, handed to clickedAt(); a longer one pans. Each subclass paints its
// own content through viewport().
#include "widgets/canvasviewport.h"

#include <QWidget>
#include <optional>

class PanZoomCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PanZoomCanvas(QWidget *parent = nullptr);

    const CanvasViewport &viewport() const { return m_view; }
    // Zooms by factor (> 1 enlarges) keeping the world point under `around` in place.
    void zoomBy(double factor, QPointF around);
    void zoomBy(double factor) { zoomBy(factor, QPointF(width() / 2.0, height() / 2.0)); }
    // Moves the drawing by a screen offset.
    void panBy(QPointF pixels);
    // The mouse position while the mouse is over the canvas.
    std::optional<QPointF> cursorPosition() const { return m_cursor; }

    // Zoom step of one wheel notch or key press.
    static constexpr double ZoomStep = 1.25;

Q_SIGNALS:
    // The world point (across, up) under the mouse.
    void pointerMoved(const QPointF &world);

protected:
    // Sets the view (its size follows the canvas).
    void setViewport(const CanvasViewport &view);
    // Shows the whole drawing.
    virtual void fitAll() = 0;
    // A click (press and release without dragging) at a point of the view.
    virtual void clickedAt(const QPointF &screen, Qt::MouseButton button);
    // The user zoomed or panned.
    virtual void viewMovedByUser() {}
    // The arrow keys move the drawing this far, pixels.
    virtual QPointF keyPanStep() const;
    // True when the canvas draws something at the mouse, so a move repaints it.
    virtual bool tracksCursor() const { return true; }
    // The mouse cursor when no drag runs.
    virtual Qt::CursorShape restingCursor() const { return Qt::CrossCursor; }
    // The buttons a drag pans with.
    void setPanButtons(Qt::MouseButtons buttons) { m_panButtons = buttons; }

    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    CanvasViewport m_view;
    Qt::MouseButtons m_panButtons = Qt::LeftButton;
    std::optional<QPointF> m_cursor; // last mouse position inside the canvas
    // A button held down: where, which, and whether it became a drag.
    std::optional<QPointF> m_pressAt;
    Qt::MouseButton m_pressButton = Qt::NoButton;
    bool m_dragging = false;
    QPointF m_lastDragAt;
};
