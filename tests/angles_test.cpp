// The angle folds against hand-worked cases: every quadrant of an azimuth,
// and the ends of each stated range.
#include "core/base/angles.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace survey;

namespace {
// atan(3/4) in degrees: the angle of the 3-4-5 triangle at its long leg.
constexpr double k345 = 36.869897645844021;
constexpr double kTolerance = 1e-12;
} // namespace

TEST(Angles, AzimuthFromToInEveryQuadrant)
{
    // X north, Y east: clockwise from north.
    // Each case to 1e-12 degrees, but coordinates of millions of metres, whose
    // differences carry their rounding (8e-9 m on 500 m: 1e-9 degrees).
    const struct { const char *name; double xa, ya, xb, yb, azimuth; double tolerance = kTolerance; } cases[] = {
        {"north", 0, 0, 10, 0, 0},
        {"north-east", 0, 0, 10, 10, 45},
        {"east", 0, 0, 0, 10, 90},
        {"south-east", 0, 0, -10, 10, 135},
        {"south", 0, 0, -10, 0, 180},
        {"south-west", 0, 0, -10, -10, 225},
        {"west", 0, 0, 0, -10, 270},
        {"north-west", 0, 0, 10, -10, 315},
        {"3-4-5, first quadrant", 0, 0, 4, 3, k345},
        {"3-4-5, second quadrant", 0, 0, -4, 3, 180 - k345},
        {"3-4-5, third quadrant", 0, 0, -4, -3, 180 + k345},
        {"3-4-5, fourth quadrant", 0, 0, 4, -3, 360 - k345},
        {"away from the origin", 3404474.517, 38598085.063, 3404474.517 + 400, 38598085.063 + 300, k345, 1e-8},
        {"coincident points", 5, 5, 5, 5, 0},
        // 5.7e-16 degrees short of north: adding 360 rounds up to 360.
        {"a hair west of north", 0, 0, 1000, -1e-14, 360},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(AzimuthFromTo(c.xa, c.ya, c.xb, c.yb), c.azimuth, c.tolerance) << c.name;
}

TEST(Angles, FoldsKeepTheirStatedRanges)
{
    const struct { const char *name; double angle, normalized, withinOneTurn; } turns[] = {
        {"inside", 359.5, 359.5, 359.5},
        {"a whole turn", 360, 0, 0},
        {"two turns and 5", 725, 5, 5},
        {"a quarter back", -90, 270, -90},
        {"two turns and 5 back", -725, 355, -5},
        {"ten turns and a half", 3600.5, 0.5, 0.5},
        {"large", 1e6 + 0.25, 280.25, 280.25},
        {"a hair below zero", -1e-15, 360, -1e-15},
    };
    for (const auto &c : turns) {
        EXPECT_NEAR(NormalizeAzimuth(c.angle), c.normalized, kTolerance) << c.name;
        EXPECT_NEAR(WithinOneTurn(c.angle), c.withinOneTurn, kTolerance) << c.name;
    }
    EXPECT_TRUE(std::isnan(NormalizeAzimuth(INFINITY)));

    // Turning from the first azimuth to the second; AzimuthDifference in
    // (-180, 180], DeflectionAngle in [-180, 180) for azimuths in [0, 360].
    const struct { const char *name; double from, to, difference, deflection; } pairs[] = {
        {"right", 10, 20, 10, 10},
        {"right across north", 350, 10, 20, 20},
        {"left across north", 10, 350, -20, -20},
        {"left", 135, 45, -90, -90},
        {"from 360", 360, 0.25, 0.25, 0.25},
        {"opposite, north to south", 0, 180, 180, -180},
        {"opposite, south to north", 180, 0, 180, -180},
        {"opposite, west to east", 270, 90, 180, -180},
    };
    for (const auto &c : pairs) {
        EXPECT_NEAR(AzimuthDifference(c.from, c.to), c.difference, kTolerance) << c.name;
        EXPECT_NEAR(DeflectionAngle(c.from, c.to), c.deflection, kTolerance) << c.name;
    }
    // Only AzimuthDifference folds azimuths several turns apart.
    EXPECT_NEAR(AzimuthDifference(720.5, 0.25), -0.25, kTolerance);
}
