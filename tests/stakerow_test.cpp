// The nine texts of a batch stake-out row.
#include "core/line/alignment.h"
#include "core/base/calcerror.h"
#include "core/designdata/exampletables.h"
#include "core/base/numberformat.h"
#include "core/line/stakerow.h"
#include "core/files/texttable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace survey;

// Checks the header and the nine texts of a stake-out row: stations, left and right stake
// coordinates, intersection angle and elevation. Each row test builds its own example tables and
// an Alignment over the element table, then asks StakeSheetRowAt for one station with a left
// distance, a right distance and an angle. A station off the line throws, while an unreadable
// profile cell only marks the elevation as failed.
TEST(StakeRow, HeaderTakesTheDistanceTextsAsTyped)
{
    const QStringList h = StakeSheetHeader(QStringLiteral("0"), QStringLiteral("5.50"));
    const QStringList expected = {"里程", "0m左边桩X坐标", "0m左边桩Y坐标", "5.50m右边桩X坐标", "5.50m右边桩Y坐标",
                                  "线切角(度)", "线切角(度分秒)", "里程", "高程"};
    EXPECT_EQ(h, expected);
}

TEST(StakeRow, Station120OfTheExampleTables)
{
    auto elements = MakeExampleElementTable();
    auto profile = MakeExampleProfileTable();
    Alignment a(*elements);
    // Distances of 0 put both stakes on the centre point, so texts 1 and 2 come again as 3 and 4.
    const StakeSheetRow row = StakeSheetRowAt(a, *profile, 120, 0, 0, 90);
    ASSERT_EQ(row.texts.size(), 9);
    EXPECT_EQ(row.texts[0], "120");
    EXPECT_EQ(row.texts[1], "404485.53");
    EXPECT_EQ(row.texts[2], "598090.754");
    EXPECT_EQ(row.texts[3], "404485.53");
    EXPECT_EQ(row.texts[4], "598090.754");
    EXPECT_TRUE(row.texts[5].startsWith("62.32")) << row.texts[5].toStdString();
    // 19′16.7″ is 0.3213 of a degree, the same angle as the decimal text before it.
    EXPECT_EQ(row.texts[6], QStringLiteral("62°19′16.7″"));
    EXPECT_EQ(row.texts[7], "120");
    EXPECT_EQ(row.texts[8], "282.18");
    EXPECT_TRUE(row.elevation.ok);
}

TEST(StakeRow, StakesLieOnTheTurnedLineAtTheirDistances)
{
    auto elements = MakeExampleElementTable();
    auto profile = MakeExampleProfileTable();
    Alignment a(*elements);
    const StakePoint c = *a.pointAt(50); // on the first straight, azimuth 59.029611
    const StakeSheetRow row = StakeSheetRowAt(a, *profile, 50, 3, 7, 90);
    const double lx = ParseNumber(row.texts[1]) - c.X, ly = ParseNumber(row.texts[2]) - c.Y;
    const double rx = ParseNumber(row.texts[3]) - c.X, ry = ParseNumber(row.texts[4]) - c.Y;
    EXPECT_NEAR(std::hypot(lx, ly), 3, 0.001);
    EXPECT_NEAR(std::hypot(rx, ry), 7, 0.001);
    // The right stake lies at azimuth + 90: to the right of the running direction.
    const double rightAz = std::atan2(ry, rx) * 180 / std::numbers::pi;
    // Azimuths turn from the X axis towards Y, so atan2(Y, X) gives one directly; 149.03 stays
    // below 180 and needs no wrapping.
    EXPECT_NEAR(rightAz, 59.029611 + 90, 0.02);
    // The cross product of the two offsets vanishes when they are parallel.
    EXPECT_NEAR(lx * ry - ly * rx, 0, 0.01); // the two stakes are on one line through the centre
}

TEST(StakeRow, StationNoElementHoldsThrows)
{
    auto elements = MakeExampleElementTable();
    auto profile = MakeExampleProfileTable();
    Alignment a(*elements);
    try {
        StakeSheetRowAt(a, *profile, 400, 0, 0, 90);
        FAIL() << "no exception";
    } catch (const CalcError &e) {
        EXPECT_EQ(e.message(), StationOutsideLineText);
    }
}

TEST(StakeRow, BrokenProfileGivesZeroAndSaysSo)
{
    auto elements = MakeExampleElementTable();
    auto profile = MakeExampleProfileTable();
    profile->setCell(1, 5, QStringLiteral("x"));
    Alignment a(*elements);
    const StakeSheetRow row = StakeSheetRowAt(a, *profile, 120, 0, 0, 90);
    // The row is still returned; ok tells a failed 0 from a real elevation of 0.
    EXPECT_FALSE(row.elevation.ok);
    EXPECT_EQ(row.texts[8], "0");
}
