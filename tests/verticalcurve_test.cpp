// The quantities of one vertical curve.
#include "core/base/calcerror.h"
#include "core/profile/verticalcurve.h"

#include <gtest/gtest.h>

using namespace survey;

namespace {
// The gradients are plain ratios, so 0.05 is a rise of 5 % and a negative value is a fall. The
// elevation is the same for each curve, as no expectation here reads one.
Tnewinput Curve(double station, double i1, double i2, double radius)
{
    Tnewinput c;
    c.station = station;
    c.gradeIn = i1;
    c.gradeOut = i2;
    c.radius = radius;
    c.elevation = 427.68;
    return c;
}
} // namespace

TEST(VerticalCurve, ParametersOfCrestSagAndNoGradeChange)
{
    // The expected numbers follow from omega = i1 - i2, length = R|omega|, tangent = length / 2
    // and external = tangent² / 2R. For the crest: 0.05 + 0.04 = 0.09, 2000 * 0.09 = 180, 90² /
    // 4000 = 2.025, and the curve runs from 3030 - 90 to 3030 + 90.
    struct Case {
        const char *name;
        Tnewinput curve;
        double omega, length, tangent, external, start, end;
        bool crest;
    };
    const Case cases[] = {
        {"crest of the example", Curve(3030, 0.05, -0.04, 2000), 0.09, 180, 90, 2.025, 2940, 3120, true},
        {"sag", Curve(1000, -0.02, 0.03, 4000), -0.05, 200, 100, 1.25, 900, 1100, false},
        {"no grade change", Curve(500, 0.01, 0.01, 3000), 0, 0, 0, 0, 500, 500, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const VerticalCurveParameters p = CurveParameters(c.curve);
        EXPECT_NEAR(p.omega, c.omega, 1e-15);
        EXPECT_NEAR(p.length, c.length, 1e-9);
        EXPECT_NEAR(p.tangent, c.tangent, 1e-9);
        EXPECT_NEAR(p.external, c.external, 1e-9);
        EXPECT_NEAR(p.start, c.start, 1e-9);
        EXPECT_NEAR(p.end, c.end, 1e-9);
        EXPECT_EQ(p.crest(), c.crest);
    }
}

TEST(VerticalCurve, RadiusZeroFailsAsZeroByZero)
{
    // The message is compared as well as the type, hence the try block; an exception of another
    // type escapes the handler and gtest reports it as a failure.
    try {
        CurveParameters(Curve(3030, 0.05, -0.04, 0));
        FAIL() << "no failure";
    } catch (const ArithmeticError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid floating point operation"));
    }
}
