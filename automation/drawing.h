#pragma once
// A drawing's model space: lines, polylines, points and texts in world
// coordinates (drawing units, x to the right, y up), and the drawing's user
// coordinate system. What the built-in drawing window shows and the DXF files
// hold.
#include "automation/cad.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

namespace automation {

struct DrawingLine {
    CadPoint start;
    CadPoint end;
};

struct DrawingPolyline {
    QList<CadPoint> vertices;
    bool closed = false;
};

struct DrawingText {
    QString text;
    CadPoint insertion;     // left end of the base line
    double height = 2.5;    // drawing units
    double rotation = 0;    // degrees, counter-clockwise from +x
};

// A user coordinate system: its origin in world coordinates and the angle of
// its x axis, degrees counter-clockwise from the world x axis. z is shared
// with the world. The default is the world itself.
struct UserCoordinateSystem {
    double originX = 0;
    double originY = 0;
    double rotation = 0;

    bool isWorld() const { return originX == 0 && originY == 0 && rotation == 0; }
    CadPoint toWorld(const CadPoint &user) const;
    CadPoint toUser(const CadPoint &world) const;
};

struct Drawing {
    QList<DrawingLine> lines;
    QList<DrawingPolyline> polylines;
    QList<CadPoint> points;
    QList<DrawingText> texts;
    UserCoordinateSystem ucs;

    bool isEmpty() const { return lines.isEmpty() && polylines.isEmpty() && points.isEmpty() && texts.isEmpty(); }

    // The world rectangle that holds every entity (texts by their approximate
    // extent); nothing for an empty drawing.
    std::optional<QRectF> extents() const;

    // The line end, polyline vertex, point or text insertion point nearest to
    // (x, y) within tolerance (world units); nothing when none is that close.
    std::optional<CadPoint> nearestSnapPoint(double x, double y, double tolerance) const;
};

// The advance of a text along its base line, in units of its height: a
// Chinese character is square, others about half as wide.
double TextWidthFactor(const QString &text);

} // namespace automation
