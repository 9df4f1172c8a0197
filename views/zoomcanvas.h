#pragma once
// The canvas of the plan, profile and section views: white paper, a dotted
// crosshair under the mouse, and the whole drawing kept in view (through
// resizes and changes of the drawing) until the user zooms or pans.
#include "views/planpainter.h"

#include "widgets/panzoomcanvas.h"

#include <QMarginsF>
#include <QPointF>
#include <optional>

class ZoomCanvas : public PanZoomCanvas {
    Q_OBJECT
public:
    explicit ZoomCanvas(QWidget *parent = nullptr);

    // Shows this part of the drawing, which ends keeping the whole in view.
    void setViewport(const CanvasViewport &view);
    // Shows the whole drawing, and keeps showing it whole until the user
    // zooms or pans.
    void fit();

    // Empty border around a fitted drawing that has no labels beside it, pixels.
    static constexpr double FitMarginPx = 40;
    // The least room a window's layout leaves the drawing, pixels: a
    // drawing, its scale bar and north arrow still readable.
    static constexpr int LeastWidthPx = 240;
    static constexpr int LeastHeightPx = 180;
    QSize minimumSizeHint() const override { return {LeastWidthPx, LeastHeightPx}; }

Q_SIGNALS:
    void clicked(const QPointF &screen);

protected:
    // The drawing's box (x across, y up); nothing when there is nothing to draw.
    virtual std::optional<QRectF> worldBounds() const = 0;
    virtual void paintContent(QPainter &painter) = 0;
    virtual double verticalFactor() const { return 1; }
    // Empty border a fitted drawing leaves on each side, pixels: room for the
    // labels drawn beside the drawing's outermost points.
    virtual QMarginsF fitMargins() const { return {FitMarginPx, FitMarginPx, FitMarginPx, FitMarginPx}; }
    // Fits again while the whole drawing is wanted, or when the drawing lies
    // wholly outside the view (a new table).
    void fitIfLost();

    void fitAll() override { fit(); }
    void clickedAt(const QPointF &screen, Qt::MouseButton button) override;
    void viewMovedByUser() override { m_wholeDrawing = false; }
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_wholeDrawing = true; // fitted, and not zoomed or panned since
};
