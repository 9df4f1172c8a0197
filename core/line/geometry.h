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
#include "core/line/elementtable.h"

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

// What the attempts of one integration found: for attempt j (1-based),
// change[j] = max(|Sx - Px|, |Sy - Py|), the larger of the two differences the
// stopping rule compares; attempts is the accepted attempt. An attempt proven
// rejected without being summed holds a lower bound of its difference instead,
// and an accepted one proven so an upper bound: what the fast inverse search
// needs to prove from it which attempts nearby stations accept.
struct IntegrationTrace {
    int attempts = 0;
    double change[MaxIntegrationAttempts + 1] = {};
};

// Offsets from the element start at distance l of an element of length L,
// start azimuth a (degrees) and signed radii Re, Rs. Throws ArithmeticError on
// L == 0 (C cannot be formed) or a non-finite result, ConvergenceError beyond
// MaxIntegrationAttempts.
ElementOffset IntegrateElement(double a, double l, double L, double Re, double Rs);
// The same integration, the same sums, also filling trace.
ElementOffset IntegrateElementTraced(double a, double l, double L, double Re, double Rs, IntegrationTrace &trace);
// The same sums, summing every attempt in turn from the first (the
// reference the other two are tested against); trace holds exact differences.
ElementOffset IntegrateElementPlain(double a, double l, double L, double Re, double Rs, IntegrationTrace &trace);

// The point of an element at any station (extrapolated outside the element).
StakePoint ElementPoint(const Tinput &element, double station);
StakePoint ElementPointTraced(const Tinput &element, double station, IntegrationTrace &trace);

// The signed radii ElementPoint integrates with: a radius of exactly 0 becomes
// StraightRadius, and both are negated for a left turn.
struct SignedRadii {
    double start = 0;
    double end = 0;
};
SignedRadii ElementRadii(const Tinput &element);

// What the fast inverse search needs of an element, worked out once per
// table: the integrand's parameters exactly as IntegrateElement forms them.
// theta(t) = a0 + t / rs + C t^2 / 2 (radians).
struct ElementShape {
    bool integrable = false; // C forms (a length of 0 or an overflow makes every station fail)
    double rs = 0;           // signed start radius
    double C = 0;            // curvature change per metre, 1/m^2
    double a0 = 0;           // start azimuth, radians
    double tx = 0;           // start tangent (cos a0, sin a0)
    double ty = 0;
};
ElementShape ShapeOf(const Tinput &element);

} // namespace survey
