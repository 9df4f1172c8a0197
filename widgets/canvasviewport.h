#pragma once
// Which part of a plane a canvas shows, and how large.
//
// World: across (easting, a profile's station, a drawing's x) to the right
// and up (northing, elevation, a drawing's y) upwards, in metres; points are
// given northing first, as everywhere in this program. Screen: paint units
// (pixels) from the top left corner, y down. A vertical factor stretches the
// up direction (a profile drawn ten times higher than long).
#include <QPointF>
#include <QRectF>
#include <QSizeF>

struct CanvasViewport {
    double centreE = 0;        // across at the centre of the view, m
    double centreN = 0;        // up at the centre of the view, m
    double pixelsPerMetre = 1; // across
    double verticalFactor = 1; // exaggeration of the vertical scale (the profile's 10)
    QSizeF size{1, 1};         // paint units (pixels)

    // The scale is kept within these bounds, pixels per metre, so that screen
    // coordinates stay well inside what a painter can hold.
    static constexpr double SmallestScale = 1e-9;
    static constexpr double LargestScale = 1e9;

    QPointF toScreen(double northing, double easting) const;
    // (across, up) of a point of the view.
    QPointF toWorld(const QPointF &screen) const;
    // The world box in view: x across, y up.
    QRectF worldRect() const;
    // The whole box (x across, y up) in a view of `size`, with a margin of
    // `marginPx` on every side; a smaller box than 10 m (a single point) is
    // shown 10 m across.
    static CanvasViewport Fit(const QRectF &bounds, const QSizeF &size, double marginPx, double verticalFactor = 1);
    // Zooms by `factor` keeping the world point under `screen` where it is.
    void zoomAbout(const QPointF &screen, double factor);
    // Moves the drawing by a screen offset (the world follows the mouse).
    void panBy(const QPointF &pixels);
};
