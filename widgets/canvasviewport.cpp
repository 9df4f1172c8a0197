/*
 * Maps between world metres and screen pixels from one centre, scale and vertical factor, and
 * alters that state to fit, zoom and pan. toScreen and toWorld are inverses and must change
 * together; both turn the sign of the up axis, because screen y grows downwards.
 */
#include "widgets/canvasviewport.h"

#include <algorithm>
#include <cmath>

namespace {
// The least a fitted view shows, metres across its shorter side.
constexpr double kPointViewMetres = 10;
} // namespace

QPointF CanvasViewport::toScreen(double northing, double easting) const
{
    return {size.width() / 2 + (easting - centreE) * pixelsPerMetre,
            size.height() / 2 - (northing - centreN) * pixelsPerMetre * verticalFactor};
}

QPointF CanvasViewport::toWorld(const QPointF &s) const
{
    return {centreE + (s.x() - size.width() / 2) / pixelsPerMetre,
            centreN - (s.y() - size.height() / 2) / (pixelsPerMetre * verticalFactor)};
}

QRectF CanvasViewport::worldRect() const
{
    const double w = size.width() / pixelsPerMetre;
    const double h = size.height() / (pixelsPerMetre * verticalFactor);
    // World y runs upwards, so the rectangle's top() is the lowest northing in view.
    return {centreE - w / 2, centreN - h / 2, w, h};
}

CanvasViewport CanvasViewport::Fit(const QRectF &bounds, const QSizeF &size, double marginPx, double verticalFactor)
{
    CanvasViewport v;
    v.size = size;
    v.verticalFactor = verticalFactor;
    v.centreE = bounds.center().x();
    v.centreN = bounds.center().y();
    const double w = std::max(size.width() - 2 * marginPx, 1.0);
    const double h = std::max(size.height() - 2 * marginPx, 1.0);
    // A single point or a straight line can have no width or height; the tiny floor avoids
    // dividing by zero.
    const double bw = std::max(bounds.width(), 1e-9);
    const double bh = std::max(bounds.height(), 1e-9);
    // The tighter direction decides: 100 m by 20 m in an 880 by 480 view, margin 40 and factor 10,
    // gives min(800/100, 400/200) = 2.
    v.pixelsPerMetre = std::min(w / bw, h / (bh * verticalFactor));
    if (!std::isfinite(v.pixelsPerMetre) || v.pixelsPerMetre > w / kPointViewMetres)
        v.pixelsPerMetre = std::min(w, h) / kPointViewMetres;
    return v;
}

void CanvasViewport::zoomAbout(const QPointF &screen, double factor)
{
    // Read before the scale changes, since afterwards the same pixel stands for another world
    // point.
    const QPointF fixed = toWorld(screen);
    pixelsPerMetre = std::clamp(pixelsPerMetre * factor, SmallestScale, LargestScale);
    // Put the world point back under `screen`.
    centreE = fixed.x() - (screen.x() - size.width() / 2) / pixelsPerMetre;
    centreN = fixed.y() + (screen.y() - size.height() / 2) / (pixelsPerMetre * verticalFactor);
}

void CanvasViewport::panBy(const QPointF &pixels)
{
    centreE -= pixels.x() / pixelsPerMetre;
    centreN += pixels.y() / (pixelsPerMetre * verticalFactor);
}
