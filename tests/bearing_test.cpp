// Forward and inverse bearing computations, the bearing sketch and the rules
// of the picked-point lists.
#include "core/base/bearing.h"
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/files/pointlist.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace survey;

TEST(Bearing, ForwardRoundsToMillimetresHalfEven)
{
    // X points north and Y east, so B is A plus d * cos(a) in X and d * sin(a) in Y. At 270
    // degrees the cosine comes out as a tiny negative number, which must not print as -0. In the
    // half case 0.0625 goes down to 0.062 and 0.0635 up to 0.064, both to an even last digit.
    const struct { const char *name; double xa, ya, d, a; const char *xb, *yb; } cases[] = {
        {"45 degrees", 0, 0, 100, 45, "70.711", "70.711"},
        {"due east", 0, 0, 100, 90, "0", "100"},
        {"due west, no negative zero", 0, 0, 100, 270, "0", "-100"},
        {"due south from an offset A", 1000, 500, 25.5, 180, "974.5", "500"},
        {"exact half goes to even", 0.0625, 0.0635, 0, 30, "0.062", "0.064"},
        {"negative distance", 0, 0, -10, 0, "-10", "0"},
    };
    for (const auto &c : cases) {
        const PlanePoint b = ComputePointB(c.xa, c.ya, c.d, c.a);
        EXPECT_EQ(FormatGeneral(b.X), QString::fromUtf8(c.xb)) << c.name;
        EXPECT_EQ(FormatGeneral(b.Y), QString::fromUtf8(c.yb)) << c.name;
    }
    // The sum 2e308 exceeds the largest double, about 1.8e308, and must throw instead of returning
    // infinity.
    EXPECT_THROW(ComputePointB(1e308, 0, 1e308, 0), ArithmeticError);
}

TEST(Bearing, InverseQuadrantsAndTexts)
{
    // Azimuths run clockwise from north through 0 to 360. For the triangle, 126.8699 degrees is
    // 126 degrees and 52.194 minutes, and 0.194 minutes is 11.6 seconds; the sketch uses whole
    // degrees, 127.
    const struct { const char *name; double xb, yb; const char *distance, *azimuth, *dms; int sketch; } cases[] = {
        {"north-east", 100, 100, "141.421", "45", "45-0-0", 45},
        {"due north is 0", 100, 0, "100", "0", "0-0-0", 0},
        {"due east", 0, 50, "50", "90", "90-0-0", 90},
        {"due south", -100, 0, "100", "180", "180-0-0", 180},
        {"due west", 0, -50, "50", "270", "270-0-0", 270},
        {"north-west", 100, -100, "141.421", "315", "315-0-0", 315},
        {"3-4-5 triangle", -3, 4, "5", "126.869897645844", "126-52-11.6", 127},
    };
    for (const auto &c : cases) {
        const std::optional<Bearing> b = ComputeBearing(0, 0, c.xb, c.yb);
        ASSERT_TRUE(b) << c.name;
        EXPECT_EQ(FormatGeneral(b->distance), QString::fromUtf8(c.distance)) << c.name;
        EXPECT_EQ(FormatGeneral(b->azimuth), QString::fromUtf8(c.azimuth)) << c.name;
        EXPECT_EQ(DmsDashText(b->dms), QString::fromUtf8(c.dms)) << c.name;
        EXPECT_EQ(b->sketchDegrees, c.sketch) << c.name;
    }
}

TEST(Bearing, InverseFromAnOffsetAAndCoincidentPoints)
{
    const std::optional<Bearing> b = ComputeBearing(2000, 3000, 2100, 3100);
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->azimuth, 45, 1e-12);
    // Coincident points have no direction, which is an ordinary empty result. A difference that
    // overflows, as in the next line, is an error.
    EXPECT_FALSE(ComputeBearing(5, 5, 5, 5));
    EXPECT_THROW(ComputeBearing(-1.5e308, 0, 1.5e308, 0), ArithmeticError);
}

TEST(Bearing, AzimuthJustBelowNorthRoundsTheSketchTo360)
{
    const double a = 359.6 * std::numbers::pi / 180;
    const std::optional<Bearing> b = ComputeBearing(0, 0, 100 * std::cos(a), 100 * std::sin(a));
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->azimuth, 359.6, 1e-9);
    // The rounded angle is not wrapped to 0, because an arc of 0 degrees is a single point while
    // 360 draws the whole circle.
    EXPECT_EQ(b->sketchDegrees, 360);
}

TEST(Bearing, SketchArcRunsClockwiseFromNorth)
{
    // The sketch hangs on the bottom edge: centre (35, h - 35) and radius 35, with y growing
    // downwards. An arc has one point per degree with both ends included, hence 91 points for 90
    // degrees.
    constexpr int h = 200;
    const QList<QPoint> none = BearingSketchArc(0, h);
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none[0], QPoint(35, h - 70)); // the north tip

    const QList<QPoint> quarter = BearingSketchArc(90, h);
    ASSERT_EQ(quarter.size(), 91);
    EXPECT_EQ(quarter[45], QPoint(60, h - 60)); // 35 + 24.75 and 165 - 24.75, rounded
    EXPECT_EQ(quarter.last(), QPoint(70, h - 35));

    const QList<QPoint> full = BearingSketchArc(360, h);
    ASSERT_EQ(full.size(), 361);
    EXPECT_EQ(full[180], QPoint(35, h));
    EXPECT_EQ(full.last(), full.first());
}

TEST(PointList, SuggestedStationsAndListLines)
{
    // The index counts from 0 and the suggestion is start + index + 1, so 100 with index 0 gives
    // 101 and 1.5 with index 2 gives 4.5. The prefix is put in front unchanged.
    EXPECT_EQ(SuggestedStation(QStringLiteral("K0+"), QStringLiteral("100"), 0), QStringLiteral("K0+101"));
    EXPECT_EQ(SuggestedStation(QStringLiteral("K0+"), QStringLiteral("100"), 1), QStringLiteral("K0+102"));
    EXPECT_EQ(SuggestedStation(QString(), QStringLiteral(" 1.5 "), 2), QStringLiteral("4.5"));
    EXPECT_THROW(SuggestedStation(QStringLiteral("K0+"), QStringLiteral("abc"), 0), ConversionError);
    EXPECT_EQ(PickedPointLine(QStringLiteral("K0+101"), QStringLiteral("5.5"), QStringLiteral("3.25")),
              QStringLiteral("K0+101 x=5.5 y=3.25"));
}

TEST(PointList, WholeCellNumbersRoundHalfEvenWithin32Bits)
{
    // Ties go to the even neighbour: 0.5 to 0, but 1.5 and 2.5 both to 2. The smallest int is
    // written as a subtraction because 2147483648 alone does not fit an int.
    const struct { double value; int whole; } cases[] = {
        {5, 5}, {0.4, 0}, {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-0.6, -1},
        {2147483647.4, 2147483647}, {-2147483648.0, -2147483647 - 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WholeCellNumber(c.value), c.whole) << c.value;
    // The range applies to the rounded value: 2147483647.4 still fits, while .5 rounds up to
    // 2147483648 and does not.
    EXPECT_THROW(WholeCellNumber(2147483647.5), ArithmeticError);
    EXPECT_THROW(WholeCellNumber(-2147483649.0), ArithmeticError);
}
