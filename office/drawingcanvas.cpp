/*
 * Paints a Drawing it does not own and turns mouse and key input into picked points or
 * cancellations. The base class holds the viewport, and both painting and picking go through its
 * world-to-screen conversion, so a click lands on what is shown. paintEvent() draws entities, then
 * the coordinate-system icon, then the cursor, so that later layers stay on top. The picking flag
 * decides the cursor shape and whether the cross-hair is painted; clicks are reported either way,
 * and the receiver decides whether it wants them.
 */
#include "office/drawingcanvas.h"
#include "core/base/angles.h"
#include "core/base/messages.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace automation {

namespace {

const QColor Background(33, 40, 48);
const QColor NoDrawingBackground(72, 76, 82);
const QColor EntityColour(232, 232, 232);
const QColor PointColour(255, 214, 102);
const QColor SnapColour(255, 190, 0);
const QColor CrossHairColour(210, 210, 210, 170);
const QColor UcsXColour(232, 86, 86);
const QColor UcsYColour(104, 200, 104);

// Pixels per drawing unit before the first zoom.
constexpr double InitialScale = 5;
// Share of the view left free around the drawing by zoom extents.
constexpr double ExtentsMargin = 0.05;
// Above this many line segments lines are drawn without antialiasing, which
// keeps large drawings quick to repaint.
constexpr int SmoothLinesUpTo = 20000;
// Half the size of a point's cross and of the snap marker, pixels.
constexpr double PointCross = 3;
constexpr double SnapMarker = 6;
// Length of the coordinate-system icon's arrows, pixels.
constexpr double UcsArrow = 36;
// Line pitch of a multi-line text, in text heights (a CAD program's default).
constexpr double LinePitch = 5.0 / 3.0;
// Texts are drawn with the font's em as tall as the text height: a Chinese
// character then fills a square of the height, as with a CAD program's
// Chinese big font. Pixel size of the font the glyphs are scaled from:
constexpr int TextPixels = 100;
// Texts smaller than this on screen are not drawn, pixels.
constexpr double SmallestText = 1;
// The arrow keys move the view by this share of its size.
constexpr double KeyPan = 0.125;

// The part of a line inside a rectangle (Liang-Barsky), nothing when none is.
std::optional<QLineF> Clip(QPointF a, QPointF b, const QRectF &r)
{
    // t runs from 0 at a to 1 at b, and each rectangle side narrows the range t0..t1 still inside.
    // For a horizontal line from x = -50 to x = 150 and a rectangle from 0 to 100, the left side
    // gives t0 = 50/200 = 0.25 and the right side t1 = 150/200 = 0.75, so x = 0 to x = 100 is
    // left.
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // The line is parallel to this side: it is either wholly outside it or not limited by it,
        // and dividing by p[i] must be avoided.
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the line enters through this side, a positive one that it leaves.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return std::nullopt;
    }
    return QLineF(a.x() + t0 * dx, a.y() + t0 * dy, a.x() + t1 * dx, a.y() + t1 * dy);
}

} // namespace

DrawingCanvas::DrawingCanvas(QWidget *parent) : PanZoomCanvas(parent)
{
    setPanButtons(Qt::LeftButton | Qt::MiddleButton);
    setMinimumSize(200, 150);
    setAccessibleName(QStringLiteral("模型空间"));
    CanvasViewport view;
    // One metre of the shared viewport stands for one drawing unit here.
    view.pixelsPerMetre = InitialScale;
    setViewport(view);
}

// The canvas keeps only the pointer, so the owner must pass a new one, or nullptr, before the next
// paint once the old drawing is gone.
void DrawingCanvas::setDrawing(const Drawing *drawing)
{
    m_drawing = drawing;
    update();
}

void DrawingCanvas::zoomExtents()
{
    const auto extents = m_drawing ? m_drawing->extents() : std::nullopt;
    if (!extents)
        return;
    CanvasViewport view = viewport();
    view.centreE = extents->center().x();
    view.centreN = extents->center().y();
    const double usable = 1 - 2 * ExtentsMargin;
    const double w = extents->width(), h = extents->height();
    // A drawing with neither width nor height, such as a single point, is only centred and keeps
    // the present scale.
    if (w > 0 || h > 0) {
        // A direction without extent puts no limit on the scale. Otherwise a view 900 pixels wide
        // showing 90 units gives 900 * 0.9 / 90 = 9 pixels per unit, and the smaller of the two
        // scales makes both directions fit.
        const double sx = w > 0 ? width() * usable / w : CanvasViewport::LargestScale;
        const double sy = h > 0 ? height() * usable / h : CanvasViewport::LargestScale;
        view.pixelsPerMetre = std::clamp(std::min(sx, sy), CanvasViewport::SmallestScale, CanvasViewport::LargestScale);
    }
    setViewport(view);
}

CadPoint DrawingCanvas::toWorld(QPointF screen) const
{
    const QPointF at = viewport().toWorld(screen);
    return {at.x(), at.y(), 0};
}

CadPoint DrawingCanvas::pickAt(QPointF screen) const
{
    const CadPoint at = toWorld(screen);
    // The radius is fixed on screen, so it shrinks in drawing units as the view is enlarged: at 5
    // pixels per unit, 8 pixels are 1.6 units. A snapped point is returned as the drawing supplies
    // it, while a free one has z = 0.
    if (m_drawing)
        if (const auto snapped = m_drawing->nearestSnapPoint(at.x, at.y, SnapPixels / scale()))
            return *snapped;
    return at;
}

void DrawingCanvas::setPicking(bool picking)
{
    // Set first, since restingCursor() reads it to choose between the blank and the cross cursor.
    m_picking = picking;
    setCursor(restingCursor());
    update();
}

void DrawingCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_drawing) {
        painter.fillRect(rect(), NoDrawingBackground);
        painter.setPen(QColor(200, 200, 200));
        painter.drawText(rect(), Qt::AlignCenter, survey::NoDrawingText);
        // The painting methods below dereference m_drawing without a test and rely on this return.
        return;
    }
    painter.fillRect(rect(), Background);
    paintEntities(painter);
    paintUcsIcon(painter);
    paintCursor(painter);
}

void DrawingCanvas::paintEntities(QPainter &painter) const
{
    // Two pixels wider than the view, so the ends of clipped lines fall outside what can be seen.
    const QRectF visible = QRectF(rect()).adjusted(-2, -2, 2, 2);
    QList<QLineF> segments;
    auto addSegment = [&](const CadPoint &a, const CadPoint &b) {
        if (const auto clipped = Clip(toScreen(a.x, a.y), toScreen(b.x, b.y), visible))
            segments.append(*clipped);
    };
    for (const DrawingLine &l : m_drawing->lines)
        addSegment(l.start, l.end);
    for (const DrawingPolyline &p : m_drawing->polylines) {
        for (qsizetype i = 1; i < p.vertices.size(); ++i)
            addSegment(p.vertices[i - 1], p.vertices[i]);
        // With two vertices the closing segment would only repeat the one already added.
        if (p.closed && p.vertices.size() > 2)
            addSegment(p.vertices.last(), p.vertices.first());
    }
    // Counted after clipping, so a large drawing is smoothed again once few enough segments remain
    // in view.
    painter.setRenderHint(QPainter::Antialiasing, segments.size() <= SmoothLinesUpTo);
    // Width 0 gives a pen one pixel wide at any scale.
    painter.setPen(QPen(EntityColour, 0));
    painter.drawLines(segments);

    painter.setPen(QPen(PointColour, 0));
    for (const CadPoint &p : m_drawing->points) {
        const QPointF s = toScreen(p.x, p.y);
        if (!visible.contains(s))
            continue;
        painter.drawLine(s - QPointF(PointCross, 0), s + QPointF(PointCross, 0));
        painter.drawLine(s - QPointF(0, PointCross), s + QPointF(0, PointCross));
    }

    QFont font = this->font();
    font.setPixelSize(TextPixels);
    painter.setFont(font);
    painter.setPen(EntityColour);
    for (const DrawingText &t : m_drawing->texts) {
        const double pixels = t.height * scale();
        // The second test drops heights that overflow or are not numbers before they reach the
        // painter's transformation.
        if (pixels < SmallestText || !std::isfinite(pixels))
            continue;
        const QPointF at = toScreen(t.insertion.x, t.insertion.y);
        const QStringList lines = t.text.split(u'\n');
        // Skip texts wholly outside the view (a generous box around the insertion point).
        qsizetype longest = 0;
        for (const QString &line : lines)
            longest = std::max(longest, line.size());
        // Allows for any rotation by using the same reach in every direction. One line of 4
        // characters at 10 pixels gives 10 * (4 + 1.67 + 1) * 1.5, about 100 pixels.
        const double reach = pixels * (longest + lines.size() * LinePitch + 1) * 1.5;
        if (!visible.adjusted(-reach, -reach, reach, reach).contains(at))
            continue;
        painter.save();
        painter.translate(at);
        // The painter turns clockwise for positive angles because screen y points down; the sign
        // makes positive rotations run anticlockwise.
        painter.rotate(-t.rotation);
        const double k = pixels / TextPixels;
        painter.scale(k, k);
        // Offsets are in the unscaled font's pixels. For a text 20 pixels high k is 0.2, so a
        // pitch of about 167 becomes 33 on screen.
        for (qsizetype i = 0; i < lines.size(); ++i)
            painter.drawText(QPointF(0, i * LinePitch * TextPixels), lines[i]);
        painter.restore();
    }
}

void DrawingCanvas::paintUcsIcon(QPainter &painter) const
{
    const UserCoordinateSystem &ucs = m_drawing->ucs;
    QPointF origin = toScreen(ucs.originX, ucs.originY);
    const QRectF inner = QRectF(rect()).adjusted(UcsArrow, UcsArrow, -UcsArrow, -UcsArrow);
    // Without room for a whole arrow on every side of the true origin, the icon moves to the lower
    // left corner and then shows directions only.
    if (!inner.contains(origin))
        origin = QPointF(UcsArrow * 0.6, height() - UcsArrow * 0.6);
    const double a = ucs.rotation * survey::kRadiansPerDegree;
    // The y parts are negated for the screen. At a rotation of 90 degrees the x axis becomes (0,
    // -1), pointing up, and the y axis (-1, 0), pointing left.
    const QPointF xAxis(std::cos(a), -std::sin(a));
    const QPointF yAxis(-std::sin(a), -std::cos(a));
    painter.setRenderHint(QPainter::Antialiasing, true);
    QFont font = this->font();
    font.setPixelSize(11);
    painter.setFont(font);
    auto arrow = [&](QPointF axis, const QColor &colour, const QString &label) {
        const QPointF tip = origin + axis * UcsArrow;
        const QPointF side(-axis.y(), axis.x());
        painter.setPen(QPen(colour, 1.5));
        painter.drawLine(origin, tip);
        painter.drawLine(tip, tip - axis * 7 + side * 3.5);
        painter.drawLine(tip, tip - axis * 7 - side * 3.5);
        painter.drawText(tip + axis * 6 - QPointF(4, -4), label);
    };
    arrow(xAxis, UcsXColour, QStringLiteral("X"));
    arrow(yAxis, UcsYColour, QStringLiteral("Y"));
    // A small square at the origin marks a user system that differs from the world system.
    if (!ucs.isWorld()) {
        painter.setPen(QPen(CrossHairColour, 1));
        painter.drawRect(QRectF(origin - QPointF(3, 3), QSizeF(6, 6)));
    }
}

void DrawingCanvas::paintCursor(QPainter &painter) const
{
    const std::optional<QPointF> cursor = cursorPosition();
    if (!m_picking || !cursor)
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPointF c = *cursor;
    painter.setPen(QPen(CrossHairColour, 0));
    painter.drawLine(QPointF(0, c.y()), QPointF(width(), c.y()));
    painter.drawLine(QPointF(c.x(), 0), QPointF(c.x(), height()));
    painter.drawRect(QRectF(c - QPointF(4, 4), QSizeF(8, 8)));

    // Repeats the search of pickAt() from the raw position, because the marker must appear only
    // when a snap point is really in reach.
    const CadPoint raw = toWorld(c);
    if (const auto snapped = m_drawing->nearestSnapPoint(raw.x, raw.y, SnapPixels / scale())) {
        painter.setPen(QPen(SnapColour, 2));
        const QPointF s = toScreen(snapped->x, snapped->y);
        painter.drawRect(QRectF(s - QPointF(SnapMarker, SnapMarker), QSizeF(2 * SnapMarker, 2 * SnapMarker)));
    }
}

void DrawingCanvas::clickedAt(const QPointF &screen, Qt::MouseButton button)
{
    // The left button reports a point even when no pick is waiting.
    if (button == Qt::LeftButton)
        Q_EMIT clicked(pickAt(screen));
    else if (button == Qt::RightButton)
        Q_EMIT cancelled();
}

QPointF DrawingCanvas::keyPanStep() const { return {width() * KeyPan, height() * KeyPan}; }

void DrawingCanvas::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        Q_EMIT cancelled();
    else
        PanZoomCanvas::keyPressEvent(event);
}

} // namespace automation
