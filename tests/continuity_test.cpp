// Continuity check of the element, profile and section tables.
#include "core/continuity.h"
#include "core/exampletables.h"
#include "core/profile.h"
#include "core/texttable.h"

#include <gtest/gtest.h>
#include <cmath>
#include <numbers>

using namespace survey;

namespace {

struct Expected {
    FindingKind kind;
    int row;
    int column;
};

void ExpectFindings(const ContinuityFindings &found, std::initializer_list<Expected> expected)
{
    ASSERT_EQ(found.size(), static_cast<qsizetype>(expected.size()));
    int i = 0;
    for (const Expected &e : expected) {
        EXPECT_EQ(found[i].kind, e.kind) << "finding " << i;
        EXPECT_EQ(found[i].row, e.row) << "finding " << i;
        EXPECT_EQ(found[i].column, e.column) << "finding " << i;
        ++i;
    }
}

} // namespace

TEST(Continuity, ExampleTables)
{
    EXPECT_TRUE(CheckElementTable(*MakeExampleElementTable()).isEmpty());
    EXPECT_TRUE(CheckProfileTable(*MakeExampleProfileTable()).isEmpty());
    // The example section's arcs meet without transitions (no radius jumps
    // are reported for an outline), but its left foot arc starts 15.6 mm from
    // where the left wall ends.
    const ContinuityFindings f = CheckSectionTable(*MakeExampleSectionTable());
    ExpectFindings(f, {{FindingKind::PositionGap, 5, ElementColumn::StartX}});
    EXPECT_NEAR(f[0].amount, 15.6, 0.1);
}

TEST(Continuity, FiveCentimetreGapAtOneJoint)
{
    // Rows 3 to 5 moved 50 mm north: the line breaks at the joint of rows 2 and 3 only.
    auto t = MakeExampleElementTable();
    t->setCell(3, ElementColumn::StartX, "404490.896");
    t->setCell(4, ElementColumn::StartX, "404512.376");
    t->setCell(5, ElementColumn::StartX, "404517.643");
    const ContinuityFindings f = CheckElementTable(*t);
    ExpectFindings(f, {{FindingKind::PositionGap, 3, ElementColumn::StartX}});
    EXPECT_NEAR(f[0].amount, 50, 1.5);
    EXPECT_EQ(f[0].otherRow, 2);
    EXPECT_TRUE(f[0].hasPlace);
    EXPECT_DOUBLE_EQ(f[0].station, 131.884);

    // One mistyped start shows at both joints of its row. 4 mm is below the
    // threshold; a lower one finds it.
    auto u = MakeExampleElementTable();
    u->setCell(3, ElementColumn::StartX, "404490.850");
    EXPECT_TRUE(CheckElementTable(*u).isEmpty());
    ContinuityLimits strict;
    strict.positionMm = 3;
    EXPECT_TRUE(CheckElementTable(*MakeExampleElementTable(), strict).isEmpty());
    ExpectFindings(CheckElementTable(*u, strict), {{FindingKind::PositionGap, 3, ElementColumn::StartX},
                                                   {FindingKind::PositionGap, 4, ElementColumn::StartX}});
}

TEST(Continuity, ThirtySecondKink)
{
    // Rows 4 and 5 turned 30" about the start of row 4: a kink at that joint only.
    auto t = MakeExampleElementTable();
    t->setCell(4, ElementColumn::StartAzimuth, "80.480777");
    t->setCell(5, ElementColumn::StartX, "404517.585");
    t->setCell(5, ElementColumn::StartY, "598224.836");
    t->setCell(5, ElementColumn::StartAzimuth, "86.5832777");
    const ContinuityFindings f = CheckElementTable(*t);
    ExpectFindings(f, {{FindingKind::AzimuthKink, 4, ElementColumn::StartAzimuth}});
    EXPECT_NEAR(f[0].amount, 30, 2);
    ContinuityLimits loose;
    loose.azimuthSeconds = 40;
    EXPECT_TRUE(CheckElementTable(*t, loose).isEmpty());
}

TEST(Continuity, KinkAcrossNorthIsSmall)
{
    // A straight at 359.999° followed by one at 0.001°: 7.2", not 360°.
    TextTable t(ElementColumn::Count, 1);
    const double a = 359.999 * std::numbers::pi / 180;
    const QString x = QString::number(100 * std::cos(a), 'f', 6);
    const QString y = QString::number(100 * std::sin(a), 'f', 6);
    FillTable(t, ElementTableHeader(),
              {{"a", "0", "100", "0", "0", "359.999", "无", "0", "0"},
               {"b", "100", "200", x, y, "0.001", "无", "0", "0"}});
    EXPECT_TRUE(CheckElementTable(t).isEmpty());
    ContinuityLimits strict;
    strict.azimuthSeconds = 5;
    const ContinuityFindings f = CheckElementTable(t, strict);
    ExpectFindings(f, {{FindingKind::AzimuthKink, 2, ElementColumn::StartAzimuth}});
    EXPECT_NEAR(f[0].amount, 7.2, 0.01);
}

TEST(Continuity, StationsRadiiAndTurns)
{
    auto t = MakeExampleElementTable();
    t->setCell(2, ElementColumn::EndStation, "131.9");      // overlaps row 3 by 16 mm, and ends 16 mm further on
    t->setCell(4, ElementColumn::Turn, QStringLiteral("左")); // reverses the turn at the joint and bends row 4 away
    t->setCell(5, ElementColumn::StartRadius, "5000");      // a straight's end meeting radius 5000
    const ContinuityFindings f = CheckElementTable(*t);
    ExpectFindings(f, {{FindingKind::StationOverlap, 3, ElementColumn::StartStation},
                       {FindingKind::PositionGap, 3, ElementColumn::StartY},
                       {FindingKind::RadiusJump, 4, ElementColumn::Turn},
                       {FindingKind::PositionGap, 5, ElementColumn::StartX},
                       {FindingKind::AzimuthKink, 5, ElementColumn::StartAzimuth},
                       {FindingKind::RadiusJump, 5, ElementColumn::StartRadius}});
    EXPECT_NEAR(f[0].amount, 0.016, 1e-9);
    EXPECT_NEAR(f[1].amount, 16, 0.5);
    EXPECT_DOUBLE_EQ(f[2].previousRadius, 260);
    EXPECT_DOUBLE_EQ(f[2].nextRadius, -260);
    EXPECT_DOUBLE_EQ(f[5].previousRadius, 0);
    EXPECT_DOUBLE_EQ(f[5].nextRadius, -5000);
}

TEST(Continuity, OrderLengthAndEmptyTable)
{
    TextTable t(ElementColumn::Count, 1);
    FillTable(t, ElementTableHeader(),
              {{"a", "100", "200", "100", "0", "0", "无", "0", "0"},
               {"b", "0", "100", "0", "0", "0", "无", "0", "0"},
               {"c", "200", "200", "200", "0", "0", "无", "0", "0"},
               {"d", "300", "250", "200", "0", "0", "无", "0", "0"},
               {"e", "200", "300", "2OO", "0", "0", "无", "0", "0"}});
    // In station order b and a meet cleanly; c, d and e are left out of the joints.
    const ContinuityFindings f = CheckElementTable(t);
    ExpectFindings(f, {{FindingKind::OutOfOrder, 2, ElementColumn::StartStation},
                       {FindingKind::ZeroLength, 3, ElementColumn::EndStation},
                       {FindingKind::ReversedRange, 4, ElementColumn::EndStation},
                       {FindingKind::Unreadable, 5, ElementColumn::StartX}});
    EXPECT_EQ(f[3].text, "2OO");
    EXPECT_DOUBLE_EQ(f[0].amount, 100);

    t.setCell(1, ElementColumn::StartStation, " ");
    ExpectFindings(CheckElementTable(t), {{FindingKind::EmptyTable, 1, ElementColumn::StartStation}});
}

TEST(Continuity, SectionOutlineWithAGap)
{
    auto t = MakeExampleSectionTable();
    t->setCell(4, ElementColumn::StartY, "-3.8393"); // the left wall starts 5 cm right of the crown's end
    const ContinuityFindings f = CheckSectionTable(*t);
    ExpectFindings(f, {{FindingKind::PositionGap, 4, ElementColumn::StartY},
                       {FindingKind::PositionGap, 5, ElementColumn::StartY}});
    EXPECT_NEAR(f[0].amount, 50, 1);
}

TEST(Continuity, ProfileTable)
{
    auto t = MakeExampleProfileTable();
    t->setCell(2, ProfileColumn::GradeIn, "-0.041");   // does not continue row 1's -0.04
    t->setCell(3, ProfileColumn::Elevation, "425.7");  // 20 mm above 395.68 + 0.03 * 1000
    ExpectFindings(CheckProfileTable(*t), {{FindingKind::GradeMismatch, 2, ProfileColumn::GradeIn},
                                           {FindingKind::ElevationMismatch, 3, ProfileColumn::Elevation}});
    EXPECT_NEAR(CheckProfileTable(*t)[1].amount, 20, 1e-6);

    auto u = MakeExampleProfileTable();
    u->setCell(2, ProfileColumn::Radius, "21000");     // T = 735 m and curve 1's 90 m pass each other by 25 m
    ExpectFindings(CheckProfileTable(*u), {{FindingKind::CurveOverlap, 2, ProfileColumn::Radius}});
    u->setCell(2, ProfileColumn::Radius, "30000");     // T = 1050 m: passes both neighbours
    ExpectFindings(CheckProfileTable(*u), {{FindingKind::CurveTooLong, 2, ProfileColumn::Radius},
                                           {FindingKind::CurveTooLong, 2, ProfileColumn::Radius}});
    u->setCell(2, ProfileColumn::Radius, "1800");
    u->setCell(3, ProfileColumn::Station, "3800");
    u->setCell(3, ProfileColumn::GradeIn, "x");
    ExpectFindings(CheckProfileTable(*u), {{FindingKind::Unreadable, 3, ProfileColumn::GradeIn}});
    u->setCell(3, ProfileColumn::GradeIn, "0.03");
    ExpectFindings(CheckProfileTable(*u), {{FindingKind::OutOfOrder, 3, ProfileColumn::Station}});
}
