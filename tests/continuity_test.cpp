// Continuity check of the element, profile and section tables.
#include "core/line/alignment.h"
#include "core/base/calcerror.h"
#include "core/checks/continuity.h"
#include "core/designdata/exampletables.h"
#include "core/line/geometry.h"
#include "core/line/inverse.h"
#include "core/base/kstation.h"
#include "core/designdata/landxml.h"
#include "core/base/numberformat.h"
#include "core/profile/profile.h"
#include "core/files/texttable.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <memory>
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
    std::string all; // what was found, to read a failure by
    for (const ContinuityFinding &f : found)
        all += " kind " + std::to_string(static_cast<int>(f.kind)) + " row " + std::to_string(f.row) + " column " +
               std::to_string(f.column) + ";";
    ASSERT_EQ(found.size(), static_cast<qsizetype>(expected.size())) << all;
    int i = 0;
    for (const Expected &e : expected) {
        EXPECT_EQ(found[i].kind, e.kind) << "finding " << i;
        EXPECT_EQ(found[i].row, e.row) << "finding " << i;
        EXPECT_EQ(found[i].column, e.column) << "finding " << i;
        ++i;
    }
}

struct Piece {
    double length;
    const char *turn;
    double startRadius;
    double endRadius;
};

// A line of pieces laid end to end from (0, 0), heading north, each row
// starting where the engine ends the one before: continuous by construction.
std::unique_ptr<TextTable> ChainedTable(std::initializer_list<Piece> pieces)
{
    QList<QStringList> rows;
    Tinput e;
    for (const Piece &p : pieces) {
        const QString turn = QString::fromUtf8(p.turn);
        e.endStation = e.startStation + p.length;
        e.turn = TurnOfCell(turn);
        e.startRadius = p.startRadius;
        e.endRadius = p.endRadius;
        rows.append({QStringLiteral("e%1").arg(rows.size() + 1), FormatGeneral(e.startStation),
                     FormatGeneral(e.endStation), FormatGeneral(e.startX), FormatGeneral(e.startY),
                     FormatGeneral(e.startAzimuth), turn, FormatGeneral(e.startRadius), FormatGeneral(e.endRadius)});
        const StakePoint end = ElementPoint(e, e.endStation);
        e.startStation = e.endStation;
        e.startX = end.X;
        e.startY = end.Y;
        e.startAzimuth = end.azimuth;
    }
    auto t = std::make_unique<TextTable>(ElementColumn::Count, 1);
    FillTable(*t, ElementTableHeader(), rows);
    return t;
}

} // namespace

TEST(Continuity, CurvatureChangesOfTheDesignAreNotesNotFindings)
{
    // A curve without transitions, a compound curve and a reverse curve: the
    // radius changes at four joints, as designed.
    const auto t = ChainedTable({{100, "无", 0, 0},
                                 {80, "右", 300, 300},
                                 {60, "右", 500, 500},
                                 {50, "左", 400, 400},
                                 {100, "无", 0, 0}});
    ContinuityFindings notes;
    EXPECT_TRUE(CheckElementTable(*t, {}, &notes).isEmpty());
    EXPECT_TRUE(CheckElementTable(*t).isEmpty());
    ExpectFindings(notes, {{FindingKind::CurvatureChange, 2, ElementColumn::StartRadius},
                           {FindingKind::CurvatureChange, 3, ElementColumn::StartRadius},
                           {FindingKind::CurvatureChange, 4, ElementColumn::StartRadius},
                           {FindingKind::CurvatureChange, 5, ElementColumn::StartRadius}});
    EXPECT_DOUBLE_EQ(notes[0].previousRadius, 0);
    EXPECT_DOUBLE_EQ(notes[0].nextRadius, 300);
    EXPECT_DOUBLE_EQ(notes[2].previousRadius, 500);
    EXPECT_DOUBLE_EQ(notes[2].nextRadius, -400);
    EXPECT_EQ(notes[2].otherRow, 3);
}

TEST(Continuity, TransitionsMustMeetTheirNeighboursRadiusUpToRounding)
{
    const struct { const char *name; double arcRadius; bool jump; } cases[] = {
        {"rounded in the file", 575.98, false}, // the spiral ends at 575.969
        {"the same radius", 575.969, false},
        {"a digit slipped", 557.969, true},
        {"another radius", 700, true},
    };
    for (const auto &c : cases) {
        const auto t = ChainedTable({{100, "无", 0, 0}, {120, "右", 0, 575.969}, {80, "右", c.arcRadius, c.arcRadius}});
        ContinuityFindings notes;
        const ContinuityFindings f = CheckElementTable(*t, {}, &notes);
        EXPECT_TRUE(notes.isEmpty()) << c.name;
        if (c.jump)
            ExpectFindings(f, {{FindingKind::RadiusJump, 3, ElementColumn::StartRadius}});
        else
            EXPECT_TRUE(f.isEmpty()) << c.name;
    }
}

TEST(Continuity, EveryRuleByWhichACommandRefusesATableIsAFinding)
{
    std::unique_ptr<TextTable> table;
    auto refusedBy = [&](const char *name, std::initializer_list<QStringList> rows, std::initializer_list<Expected> expected,
                         const std::function<void()> &command) {
        SCOPED_TRACE(name);
        table = std::make_unique<TextTable>(ElementColumn::Count, 1);
        FillTable(*table, ElementTableHeader(), rows);
        const TextTable &t = *table;
        ExpectFindings(CheckElementTable(t), expected);
        EXPECT_THROW(command(), CalcError);
    };
    using namespace ElementColumn;
    // A fresh engine view for each table: the commands' own first steps.
    auto stake = [&] { Alignment(*table).pointAt(0); };
    refusedBy("a 1e300 m straight", {{"x", "0", "1e300", "0", "0", "0", "x", "0", "0"}},
              {{FindingKind::StationOutOfRange, 1, EndStation}, {FindingKind::TooLong, 1, EndStation}}, stake);
    refusedBy("an arc turning 573 degrees", {{"x", "0", "100", "0", "0", "0", "右", "10", "10"}},
              {{FindingKind::TurnsTooFar, 1, StartRadius}}, stake);
    refusedBy("a 1e-320 m spiral", {{"x", "0", "1e-320", "0", "0", "0", "右", "0", "100"}},
              {{FindingKind::NotComputable, 1, StartRadius}}, [&] { Alignment(*table).pointAt(1e-320); });
    refusedBy("a curvature from right to left", {{"x", "0", "100", "0", "0", "0", "右", "500", "-500"}},
              {{FindingKind::CurvatureReverses, 1, EndRadius}},
              [&] { ExportLandXml(*table, nullptr, {}, nullptr); });
    refusedBy("1200 km from first start to last end",
              {{"a", "0", "600000", "0", "0", "0", "无", "0", "0"}, {"b", "600000", "1200000", "600000", "0", "0", "无", "0", "0"}},
              {{FindingKind::SpanTooWide, 2, EndStation}}, [&] { CheckSearchSpan(Alignment(*table)); });
    refusedBy("stations beyond the range", {{"x", "2e9", "2000000100", "0", "0", "0", "无", "0", "0"}},
              {{FindingKind::StationOutOfRange, 1, StartStation}, {FindingKind::StationOutOfRange, 1, EndStation}},
              [&] { FormatKStation(Alignment(*table).element(1).startStation); });

    // A section outline is never exported: a reversing curvature is no finding there.
    TextTable outline(ElementColumn::Count, 1);
    FillTable(outline, ElementTableHeader(), {{"x", "0", "100", "0", "0", "0", "右", "500", "-500"}});
    EXPECT_TRUE(CheckSectionTable(outline).isEmpty());
    EXPECT_EQ(CheckElementTable(outline).size(), 1);

    // A vertical curve too long to form fails every elevation: a finding, not a failure of the check.
    TextTable profile(ProfileColumn::Count, 1);
    FillTable(profile, ProfileTableHeader(), {{"p", "5", "-5", "1e308", "100", "10"}}); // L = 10 R
    ExpectFindings(CheckProfileTable(profile), {{FindingKind::NotComputable, 1, ProfileColumn::Radius}});
    EXPECT_FALSE(ElevationAtStation(profile, 100).ok);
}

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
