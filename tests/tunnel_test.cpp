// The section transform and the over/under-excavation chain.
#include "core/line/alignment.h"
#include "core/base/calcerror.h"
#include "core/designdata/exampletables.h"
#include "core/base/numberformat.h"
#include "core/files/texttable.h"
#include "core/tunnel/tunnel.h"

#include <gtest/gtest.h>
#include <cmath>
#include <random>

using namespace survey;

// Tests how a measured point is judged against the tunnel outline. The chain finds the point's
// foot on the route, turns foot and point into section coordinates (Xn the height above the base,
// Yn the horizontal distance, positive to the right), and searches the section outline as if it
// were a line; the result there gives 欠挖 or 超挖. The tests take the transform and the verdict
// alone, then whole runs through the ExcavationChain fixture, including early stops, and finally
// compare the text and numeric entries.
TEST(SectionTransform, WorkedCases)
{
    // From base 0, 0 to the point 3, 4 the distance is 5, and the side text gives it its sign: 左侧
    // makes it negative, while the shortened 左 counts as right. 0.0625 is exact in binary, a true
    // tie at three decimals that goes to the even 0.062.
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
    // Directly above the base the distance is 0, and the left side must not turn it into -0.
    EXPECT_EQ(above.Yn, "0");
    // An empty elevation is refused instead of counting as 0.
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
    // The side keeps its default, which reads as outside, and the offset of 2 is then ignored.
    InverseResult outside;
    outside.signedOffset = 2;
    EXPECT_EQ(ExcavationVerdict(left), QStringLiteral("欠挖0.35"));
    EXPECT_EQ(ExcavationVerdict(right), QStringLiteral("超挖0.35"));
    left.signedOffset = 0;
    EXPECT_EQ(ExcavationVerdict(left), QStringLiteral("欠挖0"));
    EXPECT_EQ(ExcavationVerdict(outside), OutsideLineText);
    // The second argument stands in when the point has no side; a known side wins over it.
    EXPECT_EQ(SideText(LineSide::Outside, LeftSideText), LeftSideText);
    EXPECT_EQ(SideText(LineSide::Left, RightSideText), LeftSideText);
}

// Builds fresh tables for each test, so a test may edit or clear them. The alignments must be
// declared after the tables they are made from, as members are built in order of declaration; they
// see later edits of the tables, which the failure tests rely on.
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
    // The point is -4.25 and 2.23 from the foot, 4.8 to the right, and 286.575 - 282.18 = 4.395
    // above the base.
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
    // The middle of the arc keeps the shifted points clear of its ends, where a neighbouring
    // element could be nearer.
    const StakePoint top = ElementPoint(crown, (crown.startStation + crown.endStation) / 2);
    const double n = (top.azimuth + 90) * M_PI / 180; // right of the running direction: outside
    const struct { const char *name; double offset; const char *verdict; } cases[] = {
        {"0.35 outside", 0.35, "超挖0.35"}, {"0.35 inside", -0.35, "欠挖0.35"}};
    // Route point at station 120, base elevation 282.18; the section point maps to
    // Xn = height, Yn = horizontal distance to the right (the route runs at 62.3 degrees).
    const double az = 62.3212 * M_PI / 180;
    for (const auto &c : cases) {
        // Moves the point along the outline's normal, then undoes the section transform: Yn is
        // laid off from the foot at right angles to the route, and Xn is added to the base
        // elevation.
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
    // A point on the outline has no side of its own; the search answers Left, which is the inside,
    // so it counts as under-excavated by 0.
    const InverseResult r = InverseStation(sectionLine, p.X, p.Y);
    EXPECT_EQ(r.texts.offset, QStringLiteral("左边距=0"));
    EXPECT_EQ(r.side, LineSide::Left);
    EXPECT_EQ(ExcavationVerdict(r), QStringLiteral("欠挖0"));
}

TEST_F(ExcavationChain, BeyondTheFeetAndFailures)
{
    // Far below the section's feet: the section search reports the point off the outline.
    const ExcavationResult r = run("404481.28", "598092.984", "270");
    // 270 is 12.18 m below the base. The route search did find a foot, but its offset and station
    // texts are replaced as well once the section search finds none.
    EXPECT_EQ(r.verdict, OutsideLineText);
    EXPECT_EQ(r.routeOffset, OutsideLineText);
    EXPECT_EQ(r.routeStation, OutsideLineText);

    // A bad x or y throws out of the run, while a bad elevation is recorded as a stop with its
    // message.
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
    // The caller's result is filled step by step, so what was found before the exception can still
    // be read.
    EXPECT_THROW(RunExcavationInto(partial, routeLine, *profile, sectionLine, "404481.28", "598092.984", "286.575"),
                 ConversionError);
    EXPECT_EQ(partial.reached, ExcavationStep::Transformed);
    EXPECT_EQ(partial.routeStation, "120");
    section->clearData();
    const ExcavationResult noSection = run("404481.28", "598092.984", "286.575");
    EXPECT_EQ(noSection.stopped, ExcavationStop::SectionTableEmpty);
    EXPECT_EQ(noSection.failure, EmptyElementTableText);
    route->clearData();
    // With both tables empty the route is the one reported.
    EXPECT_EQ(run("404481.28", "598092.984", "286.575").stopped, ExcavationStop::RouteTableEmpty);
}

// The chain's two entries against the chain put together from the steps the
// separate windows take on texts (inverse station, transform, inverse station
// on the section): the same texts, and the numeric entry the same numbers,
// over points beside, above, below and off the route.
TEST_F(ExcavationChain, TextAndNumericEntriesGiveTheStepsAnswers)
{
    std::mt19937_64 rng(26);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    // The separate search takes the elevation from this hook; the transform below needs its text
    // as the base elevation.
    const InverseHooks elevation{{}, [this](double s) { return ElevationAtStation(*profile, s); }};
    for (int i = 0; i < 1500; ++i) {
        const StakePoint c = *routeLine.pointAt(uniform(-20, 380));
        // Every tenth point strays up to 40 m along each axis, to reach places off the route or
        // far from the outline.
        const double spread = i % 10 == 0 ? 40 : 7;
        double x = c.X + uniform(-spread, spread);
        double y = c.Y + uniform(-spread, spread);
        double z = uniform(276, 292);
        if (i % 2 == 0) { // as a surveyor types them
            x = Round3(x);
            y = Round3(y);
            z = Round3(z);
        }
        const QString xa = FormatGeneral(x), ya = FormatGeneral(y), za = FormatGeneral(z);
        const std::string at = (xa + ' ' + ya + ' ' + za).toStdString();

        const ExcavationResult byTexts = run(xa, ya, za);
        ExcavationResult byNumbers;
        // The numbers are parsed from the same texts, so digits lost in formatting cannot make the
        // two entries differ.
        RunExcavationValues(byNumbers, routeLine, *profile, sectionLine, ParseNumber(xa), ParseNumber(ya),
                            ParseNumber(za));
        // The numeric entry leaves these texts empty until ExcavationTexts writes them below.
        EXPECT_TRUE(byNumbers.verdict.isEmpty() && byNumbers.X0.isEmpty()) << at;

        const InverseResult onRoute = InverseStation(routeLine, xa, ya, elevation);
        EXPECT_EQ(byTexts.X0, onRoute.texts.footX) << at;
        EXPECT_EQ(byTexts.Z0, onRoute.texts.elevation) << at;
        // Off the route the foot texts are not numbers, so the transform cannot follow and the
        // loop moves on.
        if (onRoute.side == LineSide::Outside) {
            EXPECT_EQ(byTexts.stopped, ExcavationStop::OffTheRoute) << at;
            EXPECT_EQ(byNumbers.stopped, ExcavationStop::OffTheRoute) << at;
            continue;
        }
        const SectionTexts t = TransformToSectionTexts(onRoute.texts.footX, onRoute.texts.footY,
                                                       onRoute.texts.elevation, xa, ya, za,
                                                       SideText(onRoute.side, RightSideText));
        const InverseResult onSection = InverseStation(sectionLine, t.Xn, t.Yn);
        const bool beyondFeet = onSection.side == LineSide::Outside;
        EXPECT_EQ(byTexts.section.Xn, t.Xn) << at;
        EXPECT_EQ(byTexts.section.Yn, t.Yn) << at;
        EXPECT_EQ(byTexts.verdict, ExcavationVerdict(onSection)) << at;
        EXPECT_EQ(byTexts.routeOffset, beyondFeet ? OutsideLineText : onRoute.texts.offset) << at;
        EXPECT_EQ(byTexts.routeStation, beyondFeet ? OutsideLineText : onRoute.texts.station) << at;
        EXPECT_EQ(byTexts.onSection.texts.station, onSection.texts.station) << at;

        // The numbers of both entries, bit for bit, and the texts made from the numeric one.
        EXPECT_EQ(byNumbers.stopped, byTexts.stopped) << at;
        EXPECT_EQ(byNumbers.section.point.Xn, t.point.Xn) << at;
        EXPECT_EQ(byNumbers.section.point.Yn, t.point.Yn) << at;
        EXPECT_EQ(byNumbers.values.outsideSection, beyondFeet) << at;
        EXPECT_EQ(byNumbers.values.underBreak, byTexts.values.underBreak) << at;
        EXPECT_EQ(byNumbers.values.station, byTexts.values.station) << at;
        EXPECT_EQ(byNumbers.values.routeOffset, byTexts.values.routeOffset) << at;
        EXPECT_EQ(byNumbers.values.amount, byTexts.values.amount) << at;
        // mid(2) cuts off 欠挖 or 超挖 and leaves the amount; the text for a point outside has none.
        if (!beyondFeet) {
            EXPECT_EQ(FormatGeneral(std::fabs(byNumbers.values.amount)), byTexts.verdict.mid(2)) << at;
        }
        ExcavationTexts(byNumbers);
        EXPECT_EQ(byNumbers.verdict, byTexts.verdict) << at;
        EXPECT_EQ(byNumbers.routeOffset, byTexts.routeOffset) << at;
        EXPECT_EQ(byNumbers.routeStation, byTexts.routeStation) << at;
        EXPECT_EQ(byNumbers.Y0, byTexts.Y0) << at;
    }
}
