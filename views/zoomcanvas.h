#pragma once
// A drawing surface that zooms about the cursor (wheel, or + and - keys),
// pans by dragging (or the arrow keys), fits the drawing (Home key) and shows
// a crosshair under the mouse. The plan and profile views draw on it.
#include "views/planpainter.h"

#include <QWidget>
#include <optional>

class ZoomCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ZoomCanvas(QWidget *parent = nullptr);

    const views::PlanViewport &viewport() const { return m_view; }
    void setViewport(const views::PlanViewport &view);
    // Shows the whole drawing, and keeps showing it whole (through resizes
    // and changes of the drawing) until the user zooms or pans.
    void fit();
    // The crosshair's place in the view, while the mouse is over it.
    std::optional<QPointF> crosshair() const { return m_crosshair; }

    // Zoom step of one wheel notch or key press.
    static constexpr double ZoomStep = 1.25;
    // Mouse travel, pixels, below which a press and release is a click, not a pan.
    static constexpr int ClickSlopPx = 3;
    // Empty border around a fitted drawing, pixels.
    static constexpr double FitMarginPx = 40;

Q_SIGNALS:
    // (easting, northing) under the mouse, or station and elevation in the profile.
    void pointerMoved(const QPointF &world);
    void clicked(const QPointF &screen);

protected:
    // The drawing's box (x across, y up); nothing when there is nothing to draw.
    virtual std::optional<QRectF> worldBounds() const = 0;
    virtual void paintContent(QPainter &painter) = 0;
    virtual double verticalFactor() const { return 1; }
    // Fits again while the whole drawing is wanted, or when the drawing lies
    // wholly outside the view (a new table).
    void fitIfLost();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    views::PlanViewport m_view;
    bool m_wholeDrawing = true; // fitted, and not zoomed or panned since
    std::optional<QPointF> m_crosshair;
    std::optional<QPointF> m_pressAt;
    QPointF m_lastDrag;
    bool m_dragging = false;
};
