#pragma once
// Station labels of the drawings in kilometre notation: 120 -> "K0+120",
// 1081.018 -> "K1+081.018" (three decimals at most, trailing zeros dropped),
// -20 -> "-K0+020". Used by the plan and profile views and their exports.
#include <QString>

namespace views {

// `decimals` places at most (0 for whole metres); the metres within the
// kilometre always have three digits before the point.
QString KStationLabel(double station, int decimals = 3);

} // namespace views
