#pragma once
// Angles: the one pair of degree/radian factors, the seconds of arc in a
// degree, and every fold of an angle into a range.
//
// Angles the user sees are decimal degrees; the trigonometric functions take
// radians; kinks between elements are judged in seconds. An azimuth is
// measured from +X (the northing axis) clockwise towards +Y (the easting
// axis), so due north is 0, due east 90, due south 180 and due west 270.
// Each function below states its range and what happens at its ends; a -0
// that comes back prints as "0" (FormatGeneral) and computes as 0.
//
// <cmath> first: moc, reading a window's header that reaches this one, cannot
// parse <numbers> before another standard header has set up its macros.
#include <cmath>
#include <numbers>

namespace survey {

inline constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
inline constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
inline constexpr double kSecondsPerDegree = 3600.0;

// The azimuth of the direction from A to B, degrees in [0, 360]: atan2 of the
// differences, 360 added to a negative one. 360 itself comes back only for a
// direction less than 3e-14 degrees west of north, where adding 360 rounds
// up. A equal to B gives 0 (180 or -0 when a zero difference is -0): callers
// for whom that direction means nothing refuse coincident points first.
inline double AzimuthFromTo(double xa, double ya, double xb, double yb)
{
    const double az = std::atan2(yb - ya, xb - xa) * kDegreesPerRadian;
    return az < 0 ? az + 360.0 : az;
}

// Any angle in degrees folded into [0, 360] by whole turns: 725 gives 5, -90
// gives 270, 360 gives 0, -0 stays -0. 360 itself comes back only for an
// angle less than 3e-14 degrees below a whole turn (the sum rounds up); NaN
// and infinities give NaN.
inline double NormalizeAzimuth(double degrees)
{
    const double az = std::fmod(degrees, 360.0);
    return az < 0 ? az + 360.0 : az;
}

// The turn from azimuth a to azimuth b, b - a folded into (-180, 180]
// degrees: positive clockwise (towards increasing azimuth, a right turn),
// negative anticlockwise; exactly opposite directions give +180. The fold
// adds no rounding to that of b - a (fmod is exact, and so is the one
// subtraction or addition of 360 it may need).
inline double AzimuthDifference(double a, double b)
{
    double d = std::fmod(b - a, 360.0);
    if (d > 180.0)
        d -= 360.0;
    if (d <= -180.0)
        d += 360.0;
    return d;
}

// The deflection of a polyline at a vertex, from the azimuth in to the
// azimuth out, both in [0, 360] (as AzimuthFromTo gives them): folded into
// [-180, 180) degrees with the sign of AzimuthDifference (positive turning
// right); exactly opposite directions give -180. An azimuth out more than 540
// below the azimuth in would fall below that range. Unlike AzimuthDifference
// it folds by shifting through 540, which rounds the difference to a multiple
// of about 1.1e-13 degrees; the intersection-point method's tables have always
// been computed with that rounding, and their last digits depend on it.
inline double DeflectionAngle(double azimuthIn, double azimuthOut)
{
    return std::fmod(azimuthOut - azimuthIn + 540.0, 360.0) - 180.0;
}

// An azimuth reduced by whole turns towards 0, for the trigonometric
// functions: in (-360, 360) with the sign of the input, and identical for
// azimuths already inside. cos and sin are periodic, but a huge azimuth such
// as 1.8e17 degrees loses everything below half a radian once it becomes
// radians; taken within one turn first, it keeps its fraction.
inline double WithinOneTurn(double degrees) { return std::fmod(degrees, 360.0); }

} // namespace survey
