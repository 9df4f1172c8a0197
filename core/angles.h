#pragma once
// The one pair of degree/radian factors. Angles the user sees are decimal
// degrees; the trigonometric functions take radians.
#include <numbers>

namespace survey {

inline constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
inline constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

} // namespace survey
