#pragma once
// The model-space view of the drawing window: draws a Drawing with y up,
// zooms and pans as every canvas of the program does (PanZoomCanvas; a drag
// with the middle button pans too, and the arrow keys move an eighth of the
// view), and reports clicks in world coordinates, snapped to the nearest line
// end, vertex, point or text insertion point within SnapPixels.
//
// Nothing is cached, so a drawing changed from outside shows at the next
// paint.
#include "automation/drawing.h"

#include "widgets/panzoomcanvas.h"

namespace automation {

class DrawingCanvas : public PanZoomCanvas {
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

    QPointF toScreen(double x, double y) const { return viewport().toScreen(y, x); }
    CadPoint toWorld(QPointF screen) const;
    // Pixels per drawing unit.
    double scale() const { return viewport().pixelsPerMetre; }

    // The point a click at a screen position picks: the nearest snap point
    // within SnapPixels, or the position itself (z = 0).
    CadPoint pickAt(QPointF screen) const;

    // While picking, the canvas shows a cross-hair and the snap marker.
    void setPicking(bool picking);
    bool isPicking() const { return m_picking; }

Q_SIGNALS:
    // A left click (press and release without dragging), snapped.
    void clicked(const automation::CadPoint &world);
    // Escape or a right click.
    void cancelled();

protected:
    void fitAll() override { zoomExtents(); }
    void clickedAt(const QPointF &screen, Qt::MouseButton button) override;
    QPointF keyPanStep() const override;
    bool tracksCursor() const override { return m_picking; }
    Qt::CursorShape restingCursor() const override { return m_picking ? Qt::BlankCursor : Qt::CrossCursor; }
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void paintEntities(QPainter &painter) const;
    void paintUcsIcon(QPainter &painter) const;
    void paintCursor(QPainter &painter) const;

    const Drawing *m_drawing = nullptr;
    bool m_picking = false;
};

} // namespace automation
