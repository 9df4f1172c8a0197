#pragma once
// The clothoid from its straight end: local coordinates and the shift of the
// circle it leads into. Metres and radians.
//
// Along the clothoid of parameter A^2 = R Ls the tangent turns by
// theta(l) = l^2 / (2 A^2); its point is x = integral cos, y = integral sin,
// summed here from their power series (exact to rounding for theta below 2,
// far beyond any road transition).
namespace survey {

struct ClothoidPoint {
    double x = 0; // along the tangent at the straight end
    double y = 0; // towards the inside of the curve
};

// Point at length l of the clothoid with parameter A^2 (m^2).
ClothoidPoint ClothoidAt(double l, double a2);

// Shift p of the circle of radius R and the tangent extension q when a
// transition of length Ls is laid in front of it (p = y - R(1 - cos b),
// q = x - R sin b, b = Ls / 2R). Both 0 for Ls = 0.
struct CircleShift {
    double p = 0;
    double q = 0;
    double beta = 0; // tangent angle turned over the transition, radians
};
CircleShift ShiftForTransition(double radius, double ls);

} // namespace survey
