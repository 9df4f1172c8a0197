#pragma once
// One vertical curve on its own: the quantities the single-curve tool shows.
//
// From the grade-change point (station S), the grades I1 before and I2 after
// (decimal ratios, rising positive) and the radius R, metres:
//   w = I1 - I2 (w > 0 crest, else sag), L = |w R|, T = L / 2, E = T^2 / (2R),
//   curve from BC = S - T to EC = S + T.
// The elevations along it are CurveElevation's (core/profile/profile.h).
#include "core/profile/profile.h"

namespace survey {

struct VerticalCurveParameters {
    double omega = 0;    // w
    double length = 0;   // L
    double tangent = 0;  // T
    double external = 0; // E
    double start = 0;    // BC
    double end = 0;      // EC
    bool crest() const { return omega > 0; }
};

// Throws ArithmeticError for radius 0 (E would be 0 / 0) and for any
// non-finite quantity.
VerticalCurveParameters CurveParameters(const Tnewinput &curve);

} // namespace survey
