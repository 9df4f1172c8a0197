#pragma once
// The two plane-survey computations between points A and B, and the small
// bearing sketch that goes with the inverse one.
//
//   forward: XA, YA, distance AB, azimuth A->B  -> XB, YB
//   inverse: XA, YA, XB, YB -> distance AB, azimuth A->B (decimal and d-m-s)
//
// X is the northing and Y the easting, in metres; azimuths are decimal
// degrees clockwise from +X. Every coordinate and distance handed back is
// rounded to the millimetre, an exact half to the even neighbour; the azimuth
// is not rounded.
#include "core/base/numberformat.h"
#include "core/base/planepoint.h"

#include <QList>
#include <QPoint>
#include <optional>

namespace survey {

// B = A + distance * (cos a, sin a), millimetres. Throws ArithmeticError when
// a result is not finite.
PlanePoint ComputePointB(double xa, double ya, double distance, double azimuth);

struct Bearing {
    double distance = 0;   // AB, rounded to millimetres
    double azimuth = 0;    // A->B, degrees in [0, 360), unrounded
    int sketchDegrees = 0; // the azimuth to the nearest whole degree, halves to even (0..360)
    DmsAngle dms;          // the azimuth split by DegreesToDms
};

// Distance and azimuth from A to B; nothing when A and B coincide. Due north
// (dY = 0, dX > 0) is 0, due south 180; a negative dY gives 180..360. Throws
// ArithmeticError when the coordinates are too large to difference.
std::optional<Bearing> ComputeBearing(double xa, double ya, double xb, double yb);

// The bearing sketch sits in the bottom-left corner of its window: centre at
// (kSketchInset, clientHeight - kSketchInset), radius kSketchRadius, pixels.
inline constexpr int kSketchInset = 35;
inline constexpr int kSketchRadius = 35;

// The arc of the sketch: one client-pixel point for each whole degree
// a = 0 .. degrees, clockwise from north (screen up), each coordinate rounded
// half to even. Joined in order, they draw the arc from north through the
// bearing; degrees = 360 closes the circle.
QList<QPoint> BearingSketchArc(int degrees, int clientHeight);

} // namespace survey
