/*
 * Computes the geometry of a drawing: conversion between user and world coordinates, the rectangle
 * around its entities and the snap point nearest to a position. Extents and snapping work directly
 * on the stored world coordinates and ignore the user coordinate system.
 */
#include "automation/drawing.h"
#include "core/base/angles.h"

#include <cmath>

namespace automation {

namespace {

// Advance of a Latin character, in text heights (a CAD font's usual proportion).
constexpr double NarrowCharacterWidth = 0.6;

} // namespace

// Turns first, then shifts by the origin. With origin (10, 20) and rotation 90, user (1, 0)
// becomes world (10, 21).
CadPoint UserCoordinateSystem::toWorld(const CadPoint &user) const
{
    const double c = std::cos(rotation * survey::kRadiansPerDegree);
    const double s = std::sin(rotation * survey::kRadiansPerDegree);
    return {originX + user.x * c - user.y * s, originY + user.x * s + user.y * c, user.z};
}

// Undoes toWorld() in reverse order, the shift before the turn: world (10, 21) gives user (1, 0)
// again.
CadPoint UserCoordinateSystem::toUser(const CadPoint &world) const
{
    const double c = std::cos(rotation * survey::kRadiansPerDegree);
    const double s = std::sin(rotation * survey::kRadiansPerDegree);
    const double dx = world.x - originX;
    const double dy = world.y - originY;
    return {dx * c + dy * s, -dx * s + dy * c, world.z};
}

// "A1" gives 1.2 and "点A" 1.6; multiply by the text height for drawing units.
double TextWidthFactor(const QString &text)
{
    double width = 0;
    for (QChar c : text)
        width += c.unicode() >= 0x2E80 ? 1.0 : NarrowCharacterWidth;
    return width;
}

std::optional<QRectF> Drawing::extents() const
{
    bool any = false;
    double left = 0, right = 0, bottom = 0, top = 0;
    auto take = [&](double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        // The first finite point sets all four sides. Starting from zero instead would pull the
        // origin into the rectangle of a drawing far away from it.
        if (!any) {
            left = right = x;
            bottom = top = y;
            any = true;
            return;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    };
    for (const DrawingLine &l : lines) {
        take(l.start.x, l.start.y);
        take(l.end.x, l.end.y);
    }
    for (const DrawingPolyline &p : polylines)
        for (const CadPoint &v : p.vertices)
            take(v.x, v.y);
    for (const CadPoint &p : points)
        take(p.x, p.y);
    for (const DrawingText &t : texts) {
        // The four corners of the text's box, turned by its rotation.
        const double w = t.height * TextWidthFactor(t.text);
        const double c = std::cos(t.rotation * survey::kRadiansPerDegree);
        const double s = std::sin(t.rotation * survey::kRadiansPerDegree);
        take(t.insertion.x, t.insertion.y);
        take(t.insertion.x + w * c, t.insertion.y + w * s);
        take(t.insertion.x - t.height * s, t.insertion.y + t.height * c);
        take(t.insertion.x + w * c - t.height * s, t.insertion.y + w * s + t.height * c);
    }
    if (!any)
        return std::nullopt;
    // With y pointing up, the rectangle's top() is the smallest y and bottom() the largest.
    // Serialize() relies on this for $EXTMIN and $EXTMAX.
    return QRectF(QPointF(left, bottom), QPointF(right, top));
}

std::optional<CadPoint> Drawing::nearestSnapPoint(double x, double y, double tolerance) const
{
    std::optional<CadPoint> best;
    // Distances are compared squared, which saves the root. The limit starts at the tolerance and
    // shrinks with each hit; a candidate exactly at the limit is accepted, so of equally near ones
    // the last considered wins, such as a text's insertion point over a line end.
    double bestDistance = tolerance * tolerance;
    auto consider = [&](const CadPoint &p) {
        const double d = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
        if (d <= bestDistance) {
            bestDistance = d;
            best = p;
        }
    };
    for (const DrawingLine &l : lines) {
        consider(l.start);
        consider(l.end);
    }
    for (const DrawingPolyline &p : polylines)
        for (const CadPoint &v : p.vertices)
            consider(v);
    for (const CadPoint &p : points)
        consider(p);
    for (const DrawingText &t : texts)
        consider(t.insertion);
    return best;
}

} // namespace automation
