// Elevations from the profile table.
#include "core/calcerror.h"
#include "core/exampletables.h"
#include "core/profile.h"
#include "core/texttable.h"

#include <gtest/gtest.h>

using namespace survey;

TEST(Profile, ExampleElevations)
{
    auto t = MakeExampleProfileTable();
    EXPECT_EQ(CountProfileRows(*t), 3);
    const struct { const char *name; double station; double elevation; } cases[] = {
        {"approach grade of row 1", 120, 282.18},
        {"curve start equals the grade", 2940, 423.18},
        {"grade-change point uses the incoming side", 3030, 427.68 - 90.0 * 90.0 / 4000.0},
        {"outgoing side of the first curve", 3100, 424.78},
        {"curve end", 3120, 427.68 - 0.04 * 90},
        {"between curves: next row's point and grade in", 3500, 395.68 + (3500 - 3830) * -0.04},
        {"final grade", 6000, 425.68 + (6000 - 4830) * -0.025},
        {"far final grade", 9999999999.0, 425.68 + (9999999999.0 - 4830) * -0.025},
        {"beyond the open bounds", 1e11, 0},
    };
    for (const auto &c : cases) {
        const ElevationResult r = ElevationAtStation(*t, c.station);
        EXPECT_TRUE(r.ok) << c.name;
        EXPECT_NEAR(r.value, c.elevation, 1e-9) << c.name;
    }
}

TEST(Profile, RadiusZeroIsASharpGradeChange)
{
    auto t = MakeExampleProfileTable();
    t->setCell(2, ProfileColumn::Radius, "0");
    EXPECT_NEAR(ElevationAtStation(*t, 3830).value, 395.68, 1e-9);
    EXPECT_NEAR(ElevationAtStation(*t, 3829).value, 395.68 + 0.04, 1e-9);
    EXPECT_NEAR(ElevationAtStation(*t, 3831).value, 395.68 + 0.03, 1e-9);
    EXPECT_TRUE(ElevationAtStation(*t, 3830).ok);
}

TEST(Profile, BrokenOrEmptyTablesFailWithZero)
{
    auto t = MakeExampleProfileTable();
    t->setCell(2, ProfileColumn::Station, "x");
    ElevationResult r = ElevationAtStation(*t, 120);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(r.error, QStringLiteral("'x' is not a valid floating point value"));

    t->setCell(2, ProfileColumn::Station, " "); // ends the table: row 3 is ignored even though filled
    EXPECT_EQ(CountProfileRows(*t), 1);
    EXPECT_TRUE(ElevationAtStation(*t, 120).ok);

    t->clearData();
    EXPECT_FALSE(ElevationAtStation(*t, 120).ok); // only the final grade of the header row is left
    EXPECT_THROW(ElevationAtStationOrThrow(*t, 120), ConversionError);
}

TEST(Profile, OverlappingCurvesLastIntervalWins)
{
    TextTable t(ProfileColumn::Count, 1);
    FillTable(t, ProfileTableHeader(), {{"a", "0.05", "-0.05", "2000", "100", "10"}, {"b", "-0.05", "0.05", "2000", "150", "8"}});
    // Curve a spans 0..200 and curve b 50..250: the approach of b (200..50) matches nothing.
    const ElevationResult r = ElevationAtStation(t, 120);
    ASSERT_TRUE(r.ok);
    Tnewinput b = ReadProfileRow(t, 2);
    EXPECT_DOUBLE_EQ(r.value, CurveElevation(b, 120));
}
