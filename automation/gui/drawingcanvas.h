#pragma once
// The model-space view of the drawing window: draws a Drawing with y up,
// zooms with the wheel, pans with a drag, and reports clicks in world
// coordinates, snapped to the nearest line end, vertex, point or text
// insertion point within SnapPixels.
//
// The view is a centre (world) and a scale (pixels per drawing unit);
// nothing is cached, so a drawing changed from outside shows at the next
// paint.
#include "automation/drawing.h"

#include <QWidget>

namespace automation {

class DrawingCanvas : public QWidget {
    Q_OBJECT
public:
    // How near, in screen pixels, the cursor must come to a snap point.
    static constexpr double SnapPixels = 8;

    explicit DrawingCanvas(QWidget *parent = nullptr);

    // The drawing shown; nullptr shows an empty, grey model space.
    void setDrawing(const Drawing *drawing);
    const Drawing *drawing() const { return m_drawing; }

    // Fits the whole drawing into the view (leaves the view alone when the
    // drawing is empty).
    void zoomExtents();
    // Zooms by factor (> 1 enlarges) keeping the world point under `around` in place.
    void zoomBy(double factor, QPointF around);
    void zoomBy(double factor) { zoomBy(factor, QPointF(width() / 2.0, height() / 2.0)); }
    // Moves the view by a screen offset.
    void panBy(QPointF pixels);

    QPointF toScreen(double x, double y) const;
    CadPoint toWorld(QPointF screen) const;
    double scale() const { return m_scale; }

    // The point a click at a screen position picks: the nearest snap point
    // within SnapPixels, or the position itself (z = 0).
    CadPoint pickAt(QPointF screen) const;

    // While picking, the canvas shows a cross-hair and the snap marker.
    void setPicking(bool picking);
    bool isPicking() const { return m_picking; }

Q_SIGNALS:
    // The cursor's world position, for the coordinate readout.
    void cursorMoved(double x, double y);
    // A left click (press and release without dragging), snapped.
    void clicked(const automation::CadPoint &world);
    // Escape or a right click.
    void cancelled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void paintEntities(QPainter &painter) const;
    void paintUcsIcon(QPainter &painter) const;
    void paintCursor(QPainter &painter) const;

    const Drawing *m_drawing = nullptr;
    double m_centerX = 0;
    double m_centerY = 0;
    double m_scale = 5;          // pixels per drawing unit
    bool m_picking = false;
    std::optional<QPointF> m_cursor; // last mouse position inside the canvas
    // A button held down: where, which, and whether it became a drag.
    std::optional<QPointF> m_pressAt;
    Qt::MouseButton m_pressButton = Qt::NoButton;
    bool m_dragging = false;
    QPointF m_lastDragAt;
};

} // namespace automation
