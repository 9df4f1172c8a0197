#pragma once
// The one pair of degree/radian factors, and the seconds of arc in a degree.
// Angles the user sees are decimal degrees; the trigonometric functions take
// radians; kinks between elements are judged in seconds.
//
// <cmath> first: moc, reading a window's header that reaches this one, cannot
// parse <numbers> before another standard header has set up its macros.
#include <cmath>
#include <numbers>

namespace survey {

inline constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
inline constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
inline constexpr double kSecondsPerDegree = 3600.0;

} // namespace survey
