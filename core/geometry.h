#pragma once
// Centre-line points of one curve element.
//
// Plane coordinates X (northing), Y (easting) in metres; azimuths in decimal
// degrees from +X towards +Y. An element's curvature runs linearly with the
// distance t from its start: k(t) = 1/Rs + C t, C = (1/Re - 1/Rs) / L, so its
// tangent angle is theta(t) = a + t/Rs + C t^2/2 and the point is the integral
// of (cos theta, sin theta). The integral is taken by the midpoint rule with
// k^2 parts at attempt k, until two attempts agree to 0.00001 m in X and Y.
//
// Accuracy: the stopping rule bounds the change between attempts, not the
// error, which is a few times larger. Against the exact clothoid (Fresnel
// integrals) the worst error along a transition from a straight is 0.03 mm
// for R 260 / L 100 and 0.08 mm for R 60 / L 500, so points are good to
// 0.1 mm for transitions of road size; arcs and straights are better. The
// azimuth is exact up to rounding.
#include "core/elementtable.h"

namespace survey {

struct StakePoint {
    double X = 0;
    double Y = 0;
    double station = 0;
    double azimuth = 0; // degrees, within 0..360 after one correction each way
};

// Stands in for a radius of exactly 0 (infinite): 45^10, held as the nearest double.
constexpr double StraightRadius = 34050628916015625.0;
// Stopping rule of the integration, metres: two attempts agreeing this well end it.
constexpr double IntegrationTolerance = 0.00001;
// Attempts allowed before giving up. Road-size elements settle within a few
// dozen; attempt 200 already sums 40,000 parts for an element far beyond that.
constexpr int MaxIntegrationAttempts = 200;

struct ElementOffset {
    double dx = 0;
    double dy = 0;
    double azimuth = 0;
};

// Offsets from the element start at distance l of an element of length L,
// start azimuth a (degrees) and signed radii Re, Rs. Throws ArithmeticError on
// L == 0 (C cannot be formed) or a non-finite result, ConvergenceError beyond
// MaxIntegrationAttempts.
ElementOffset IntegrateElement(double a, double l, double L, double Re, double Rs);

// The point of an element at any station (extrapolated outside the element).
StakePoint ElementPoint(const Tinput &element, double station);

} // namespace survey
