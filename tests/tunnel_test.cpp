// The section transform and the over/under-excavation chain.
#include "core/line/alignment.h"
#include "core/base/calcerror.h"
#include "core/designdata/exampletables.h"
#include "core/base/numberformat.h"
#include "core/files/texttable.h"
#include "core/tunnel/tunnel.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace survey;

TEST(SectionTransform, WorkedCases)
{
    const struct { const char *name; double za; const char *side; const char *xn, *yn; } cases[] = {
        {"right side", 2, "右侧", "2", "5"},
        {"left side", 2, "左侧", "2", "-5"},
        {"below the base", -1.5, "右侧", "-1.5", "5"},
        {"half millimetre to even", 0.0625, "右侧", "0.062", "5"},
        {"other side text is right", 2, "左", "2", "5"},
    };
    for (const auto &c : cases) {
        const SectionTexts t = TransformToSectionTexts("0", "0", "0", "3", "4", FormatGeneral(c.za),
                                                       QString::fromUtf8(c.side));
        EXPECT_EQ(t.Xn.toStdString(), c.xn) << c.name;
        EXPECT_EQ(t.Yn.toStdString(), c.yn) << c.name;
    }
    const SectionTexts above = TransformToSectionTexts("404485.53", "598090.754", "282.18", "404485.53",
                                                       "598090.754", "290.1", LeftSideText);
    EXPECT_EQ(above.Yn, "0");
    EXPECT_THROW(TransformToSectionTexts("0", "0", "", "3", "4", "2", RightSideText), ConversionError);
}

TEST(Excavation, VerdictTexts)
{
    InverseResult left;
    left.side = LineSide::Left;
    left.signedOffset = -0.35;
    InverseResult right;
    right.side = LineSide::Right;
    right.signedOffset = 0.35;
    InverseResult outside;
    outside.signedOffset = 2;
    EXPECT_EQ(ExcavationVerdict(left), QStringLiteral("欠挖0.35"));
    EXPECT_EQ(ExcavationVerdict(right), QStringLiteral("超挖0.35"));
    left.signedOffset = 0;
    EXPECT_EQ(ExcavationVerdict(left), QStringLiteral("欠挖0"));
    EXPECT_EQ(ExcavationVerdict(outside), OutsideLineText);
    EXPECT_EQ(SideText(LineSide::Outside, LeftSideText), LeftSideText);
    EXPECT_EQ(SideText(LineSide::Left, RightSideText), LeftSideText);
}

class ExcavationChain : public ::testing::Test {
protected:
    std::unique_ptr<TextTable> route = MakeExampleElementTable();
    std::unique_ptr<TextTable> profile = MakeExampleProfileTable();
    std::unique_ptr<TextTable> section = MakeExampleSectionTable();
    Alignment routeLine{*route};
    Alignment sectionLine{*section};

    ExcavationResult run(const QString &x, const QString &y, const QString &z)
    {
        return RunExcavation(routeLine, *profile, sectionLine, x, y, z);
    }
};

TEST_F(ExcavationChain, DefaultPointOfTheWindow)
{
    const ExcavationResult r = run("404481.28", "598092.984", "286.575");
    EXPECT_EQ(r.routeOffset, QStringLiteral("右边距=4.8"));
    EXPECT_EQ(r.routeStation, "120");
    EXPECT_EQ(r.X0, "404485.53");
    EXPECT_EQ(r.Y0, "598090.754");
    EXPECT_EQ(r.Z0, "282.18");
    EXPECT_EQ(r.side, LineSide::Right);
    EXPECT_EQ(r.stopped, ExcavationStop::None);
    EXPECT_TRUE(r.verdict.startsWith(QStringLiteral("欠挖"))) << r.verdict.toStdString();
}

TEST_F(ExcavationChain, OutsideInsideAndOnTheCrown)
{
    // The crown arc (row 3) has radius 5.5003; its centre lies 5.5003 m below its start
    // point, perpendicular to the tangent at 315 degrees: the outline's left normal.
    const Tinput crown = ReadElement(*section, 3);
    const StakePoint top = ElementPoint(crown, (crown.startStation + crown.endStation) / 2);
    const double n = (top.azimuth + 90) * M_PI / 180; // right of the running direction: outside
    const struct { const char *name; double offset; const char *verdict; } cases[] = {
        {"0.35 outside", 0.35, "超挖0.35"}, {"0.35 inside", -0.35, "欠挖0.35"}};
    // Route point at station 120, base elevation 282.18; the section point maps to
    // Xn = height, Yn = horizontal distance to the right (the route runs at 62.3 degrees).
    const double az = 62.3212 * M_PI / 180;
    for (const auto &c : cases) {
        const double xn = top.X + c.offset * std::cos(n);
        const double yn = top.Y + c.offset * std::sin(n);
        const double right = az + M_PI / 2;
        const QString x = FormatGeneral(404485.53 + yn * std::cos(right));
        const QString y = FormatGeneral(598090.754 + yn * std::sin(right));
        const QString z = FormatGeneral(282.18 + xn);
        const ExcavationResult r = run(x, y, z);
        EXPECT_EQ(r.verdict.toStdString(), c.verdict) << c.name;
    }
}

TEST_F(ExcavationChain, PointOnTheOutlineIsATieToTheLeft)
{
    const StakePoint p = *sectionLine.pointAt(12);
    const InverseResult r = InverseStation(sectionLine, p.X, p.Y);
    EXPECT_EQ(r.texts.offset, QStringLiteral("左边距=0"));
    EXPECT_EQ(r.side, LineSide::Left);
    EXPECT_EQ(ExcavationVerdict(r), QStringLiteral("欠挖0"));
}

TEST_F(ExcavationChain, BeyondTheFeetAndFailures)
{
    // Far below the section's feet: the section search reports the point off the outline.
    const ExcavationResult r = run("404481.28", "598092.984", "270");
    EXPECT_EQ(r.verdict, OutsideLineText);
    EXPECT_EQ(r.routeOffset, OutsideLineText);
    EXPECT_EQ(r.routeStation, OutsideLineText);

    EXPECT_THROW(run("404481.28x", "598092.984", "286.575"), ConversionError);
    const ExcavationResult off = run("404400", "597900", "286.575"); // off the route: no base point
    EXPECT_EQ(off.stopped, ExcavationStop::OffTheRoute);
    EXPECT_EQ(off.reached, ExcavationStep::RouteSearched);
    EXPECT_EQ(off.X0, OutsideLineText);
    const ExcavationResult noHeight = run("404481.28", "598092.984", "z");
    EXPECT_EQ(noHeight.stopped, ExcavationStop::TransformFailed);
    EXPECT_EQ(noHeight.failure, ConversionError("z").message());
    EXPECT_EQ(noHeight.Z0, "282.18"); // the base point was found before the transform failed
    section->setCell(2, ElementColumn::StartX, "a");
    ExcavationResult partial;
    EXPECT_THROW(RunExcavationInto(partial, routeLine, *profile, sectionLine, "404481.28", "598092.984", "286.575"),
                 ConversionError);
    EXPECT_EQ(partial.reached, ExcavationStep::Transformed);
    EXPECT_EQ(partial.routeStation, "120");
    section->clearData();
    const ExcavationResult noSection = run("404481.28", "598092.984", "286.575");
    EXPECT_EQ(noSection.stopped, ExcavationStop::SectionTableEmpty);
    EXPECT_EQ(noSection.failure, EmptyElementTableText);
    route->clearData();
    EXPECT_EQ(run("404481.28", "598092.984", "286.575").stopped, ExcavationStop::RouteTableEmpty);
}
