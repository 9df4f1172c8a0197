// Slope staking: the slope table, the catch point against closed forms on
// planar ground (one stage, and stage by stage with berms and ditches), the
// prediction from measured points and the ground sections.
#include "core/base/calcerror.h"
#include "core/files/texttable.h"
#include "core/line/alignment.h"
#include "core/line/inverse.h"
#include "core/road/groundsections.h"
#include "core/road/roaddesign.h"
#include "core/road/slopeline.h"
#include "core/road/slopestake.h"
#include "core/road/slopetable.h"
#include "roadfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace survey;

namespace {

using roadfixture::FailureOf;
using roadfixture::kNoEquations;

std::unique_ptr<TextTable> SlopeTable(const QList<QStringList> &rows)
{
    return roadfixture::Table(SlopeTableHeader(), rows);
}

// Planar ground across the side: z = zg + s * (u - uh).
struct PlanarGround {
    double uh, zg, s;
    double at(double u) const { return zg + s * (u - uh); }
    GroundLine line() const { return GroundLine({{uh - 50, at(uh - 50)}, {uh + 500, at(uh + 500)}}, false); }
};

// The reference, written apart from the code: walk the design outwards
// piece by piece (each piece a start point, a run and a rise) and solve the
// piece's line against the ground plane in closed form.
struct Piece {
    double run, rise;
};
double ReferenceCatch(double u0, double z0, const std::vector<Piece> &pieces, bool cut, const PlanarGround &g)
{
    const double sign = cut ? 1 : -1;
    if (sign * (g.at(u0) - z0) <= 0)
        return u0;
    double u = u0, z = z0;
    for (const Piece &p : pieces) {
        const double q = p.rise / p.run;
        // z + q t = g(u) + s t  ->  t = (g(u) - z) / (q - s)
        if (q != g.s) {
            const double t = (g.at(u) - z) / (q - g.s);
            if (t >= 0 && t <= p.run)
                return u + t;
        }
        u += p.run;
        z += p.rise;
    }
    return NAN;
}

SlopeRule Rule(SlopeKind kind, std::vector<SlopeStage> stages)
{
    SlopeRule r;
    r.kind = kind;
    r.stages = std::move(stages);
    return r;
}

} // namespace

// One stage on planar ground: d = (zh - zg) / (1/m + s) for a fill,
// (zg - zh) / (1/m - s) for a cut.
TEST(SlopeCatch, OneStageOnPlanarGroundMatchesTheClosedForm)
{
    std::mt19937 random(24);
    std::uniform_real_distribution<double> ratio(0.3, 3), grade(-0.5, 0.5), drop(0.2, 15), hinge(4, 20);
    for (int i = 0; i < 400; ++i) {
        const bool cut = i % 2 == 1;
        const double m = ratio(random), s = grade(random), uh = hinge(random), zh = 100;
        const double zg = zh + (cut ? 1 : -1) * drop(random);
        const PlanarGround ground{uh, zg, s};
        const double d = cut ? (zg - zh) / (1 / m - s) : (zh - zg) / (1 / m + s);
        const SlopeLine line = MakeSlopeLine(
            Rule(cut ? SlopeKind::Cut : SlopeKind::Fill, {SlopeStage{m, std::nullopt, 0, 0, 1}}), {uh, zh});
        if (!(d > 0)) { // the ground runs away from the slope
            EXPECT_NE(FailureOf([&] { CatchOnGround(line, ground.line()); }), "(no failure)") << i;
            continue;
        }
        if (d > 400)
            continue;
        const CatchPoint c = CatchOnGround(line, ground.line());
        EXPECT_NEAR(c.offset - uh, d, 0.001) << "case " << i << " m " << m << " s " << s;
        EXPECT_NEAR(c.height, ground.at(c.offset), 0.001) << i;
        EXPECT_EQ(KindAtHinge({uh, zh}, ground.line()), cut ? SlopeKind::Cut : SlopeKind::Fill);
    }
}

// Several stages with berms, and in cut a ditch, against the piece-by-piece
// reference; the last stage runs on without end.
TEST(SlopeCatch, StagesBermsAndDitchesMatchTheReference)
{
    std::mt19937 random(2024);
    std::uniform_real_distribution<double> ratio(0.5, 2), grade(-0.2, 0.2), height(1, 8), berm(0, 3), fall(-4, 4),
        drop(0.5, 30);
    std::uniform_int_distribution<int> stages(1, 4), coin(0, 1);
    int onBerms = 0, inDitches = 0, beyondFirst = 0;
    for (int i = 0; i < 600; ++i) {
        const bool cut = i % 2 == 1;
        const double uh = 6, zh = 50;
        SlopeRule rule = Rule(cut ? SlopeKind::Cut : SlopeKind::Fill, {});
        std::vector<Piece> pieces;
        double u0 = uh;
        if (cut && coin(random)) {
            const SlopeDitch d{berm(random), height(random) / 8, ratio(random), ratio(random)};
            rule.ditch = d;
            u0 += d.innerRatio * d.depth + d.bottomWidth + d.outerRatio * d.depth;
        }
        const int n = stages(random);
        for (int k = 0; k < n; ++k) {
            SlopeStage s{ratio(random), height(random), berm(random), fall(random), k + 1};
            if (k == n - 1) {
                s.height.reset();
                s.bermWidth = 0;
            }
            rule.stages.push_back(s);
            const double h = s.height ? *s.height : 1000;
            pieces.push_back({s.ratio * h, (cut ? 1 : -1) * h});
            if (k < n - 1 && s.bermWidth > 0)
                pieces.push_back({s.bermWidth, s.bermWidth * s.bermFall / 100});
        }
        // Every fifth case a ground just beyond the hinge: a cut may then end at
        // its ditch; every fifth another a ground passing just beyond the first
        // stage's end, so that the berm after it may meet it.
        const double s = grade(random);
        const SlopeStage &first = rule.stages.front();
        double dz = drop(random);
        if (i % 10 < 2)
            dz = 0.2;
        else if (i % 10 < 4 && first.height && !rule.ditch)
            dz = *first.height * (1 + (cut ? -1 : 1) * s * first.ratio) + 0.02;
        const PlanarGround ground{uh, zh + (cut ? 1 : -1) * dz, s};
        const double expected = ReferenceCatch(u0, zh, pieces, cut, ground);
        const SlopeLine line = MakeSlopeLine(rule, {uh, zh});
        if (std::isnan(expected) || expected > uh + 400)
            continue;
        const CatchPoint c = CatchOnGround(line, ground.line());
        ASSERT_NEAR(c.offset, expected, 0.001) << "case " << i;
        const bool atDitch = rule.ditch && std::fabs(c.offset - u0) < 1e-9;
        if (!atDitch) { // a cut ending at its ditch stands above the ground there
            EXPECT_NEAR(c.height, ground.at(c.offset), 0.001) << i;
        }
        const SlopeSegment &on = line.segments[c.segment];
        onBerms += on.kind == SlopeSegmentKind::Berm;
        beyondFirst += on.stage > 1;
        inDitches += atDitch;
    }
    // The cases reach every kind of place.
    EXPECT_GT(onBerms, 5);
    EXPECT_GT(beyondFirst, 50);
    EXPECT_GT(inDitches, 3);
}

// Where the ground is never met: within stages that end, naming the last
// stage's reach; past an endless stage; a ground line that ends first.
TEST(SlopeCatch, RefusesAGroundItNeverMeets)
{
    const SlopeRule two = Rule(SlopeKind::Fill, {SlopeStage{1.5, 8, 2, 0, 1}, SlopeStage{2, 4, 0, 0, 2}});
    const SlopeLine line = MakeSlopeLine(two, {5, 100});
    // 8 m down over 12, 2 m of berm, 4 m down over 8: the toe at 27, 88.
    EXPECT_EQ(FailureOf([&] { CatchOnGround(line, GroundLine::Level(80)); }),
              QStringLiteral("地面与边坡在2级之内不相交：最后一级坡脚在距中线27米、高程88处"));
    EXPECT_EQ(CatchOnGround(line, GroundLine::Level(88)).offset, 27);
    const SlopeLine endless = MakeSlopeLine(Rule(SlopeKind::Cut, {SlopeStage{1, std::nullopt, 0, 0, 1}}), {5, 100});
    EXPECT_EQ(FailureOf([&] { CatchOnGround(endless, GroundLine::Through({5, 101}, 1.2)); }),
              QStringLiteral("边坡第1级（1:1，不限坡高）与地面不相交"));
    EXPECT_EQ(FailureOf([&] { CatchOnGround(line, GroundLine({{0, 99}, {10, 95}}, false)); }),
              QStringLiteral("地面线到距中线10米为止，未与边坡相交"));
    EXPECT_EQ(FailureOf([&] { KindAtHinge({5, 100}, GroundLine({{8, 99}, {10, 95}}, false)); }),
              QStringLiteral("地面线未到铰点（距中线5米）"));
}

// A ditch wall of ratio 0 stands upright: its depth still counts, so the
// ditch's bottom lies a depth below the hinge and the slope starts at the top
// of its outer wall. Hinge (5, 100), ditch 0.6 wide and 0.6 deep, then 1:1 up
// to level ground at 102.
TEST(SlopeCatch, AnUprightDitchWallKeepsItsDepth)
{
    const struct {
        double inner, outer;
        double bottomFrom, bottomTo, slopeFrom;
    } cases[] = {
        {0, 1, 5, 5.6, 6.2},
        {0, 0, 5, 5.6, 5.6},
        {1, 0, 5.6, 6.2, 6.2},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << "inner 1:" << k.inner << ", outer 1:" << k.outer);
        SlopeRule rule = Rule(SlopeKind::Cut, {SlopeStage{1, std::nullopt, 0, 0, 1}});
        rule.ditch = SlopeDitch{0.6, 0.6, k.inner, k.outer};
        const SlopeLine line = MakeSlopeLine(rule, {5, 100});
        EXPECT_NEAR(line.slopeStart().offset, k.slopeFrom, 1e-12);
        EXPECT_NEAR(line.slopeStart().height, 100, 1e-12);
        EXPECT_NEAR(line.heightAt((k.bottomFrom + k.bottomTo) / 2), 99.4, 1e-12);
        EXPECT_NEAR(line.heightAt(5), 100, 1e-12); // the hinge itself, above an upright inner wall
        EXPECT_NEAR(line.heightAt(k.slopeFrom), 100, 1e-12); // the top of an upright outer wall
        EXPECT_NEAR(line.heightAt(k.slopeFrom + 1), 101, 1e-12);
        const CatchPoint c = CatchOnGround(line, GroundLine::Level(102));
        EXPECT_NEAR(c.offset, k.slopeFrom + 2, 1e-12);
        // Catch point, outer top, the bottom's two ends, hinge.
        const std::vector<SlopeBreak> report = SlopeReport(line, c);
        ASSERT_EQ(report.size(), 5u);
        const double offsets[] = {k.slopeFrom + 2, k.slopeFrom, k.bottomTo, k.bottomFrom, 5};
        const double heights[] = {102, 100, 99.4, 99.4, 100};
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_NEAR(report[i].at.offset, offsets[i], 1e-12) << i;
            EXPECT_NEAR(report[i].at.height, heights[i], 1e-12) << i;
        }
    }
}

// The report runs from the catch point back to the hinge through every break.
TEST(SlopeCatch, ReportListsEveryBreakBackToTheHinge)
{
    SlopeRule rule = Rule(SlopeKind::Cut, {SlopeStage{0.75, 8, 2, 2, 1}, SlopeStage{1, std::nullopt, 0, 0, 2}});
    rule.ditch = SlopeDitch{0.6, 0.6, 1, 1};
    const SlopeLine line = MakeSlopeLine(rule, {5, 100});
    // Ditch 5 .. 6.8, stage 1 to (12.8, 108), berm to (14.8, 108.04), then 1:1.
    const CatchPoint c = CatchOnGround(line, GroundLine::Level(110));
    EXPECT_NEAR(c.offset, 14.8 + 1.96, 1e-9);
    const std::vector<SlopeBreak> report = SlopeReport(line, c);
    ASSERT_EQ(report.size(), 7u);
    EXPECT_EQ(report[0].kind, SlopeBreak::Kind::Catch);
    const struct {
        SlopeSegmentKind endOf;
        int stage;
        double back, rise;
    } expected[] = {{SlopeSegmentKind::Berm, 1, 1.96, -1.96},   {SlopeSegmentKind::Stage, 1, 3.96, -2},
                    {SlopeSegmentKind::DitchOuter, 0, 9.96, -10}, {SlopeSegmentKind::DitchBottom, 0, 10.56, -10.6},
                    {SlopeSegmentKind::DitchInner, 0, 11.16, -10.6}};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(report[k + 1].kind, SlopeBreak::Kind::EndOf) << k;
        EXPECT_EQ(report[k + 1].endOf, expected[k].endOf) << k;
        EXPECT_EQ(report[k + 1].stage, expected[k].stage) << k;
        EXPECT_NEAR(report[k + 1].back, expected[k].back, 1e-9) << k;
        EXPECT_NEAR(report[k + 1].rise, expected[k].rise, 1e-9) << k;
    }
    EXPECT_EQ(report[6].kind, SlopeBreak::Kind::Hinge);
    EXPECT_NEAR(report[6].back, 11.76, 1e-9);
    EXPECT_NEAR(report[6].rise, -10, 1e-9);
}

TEST(SlopeTable, ReadsStagesAndRefusesByRowAndColumn)
{
    const SlopeDesign example = ReadSlopeDesign(*MakeExampleSlopeTable(), kNoEquations);
    ASSERT_EQ(example.rules.size(), 4u);
    const SlopeRule &cut = *SlopeRuleAt(example, RoadSide::Right, SlopeKind::Cut, 500);
    ASSERT_EQ(cut.stages.size(), 2u);
    EXPECT_EQ(cut.stages[0].ratio, 0.75);
    EXPECT_EQ(cut.stages[0].height, 8);
    EXPECT_EQ(cut.stages[0].bermWidth, 2);
    EXPECT_FALSE(cut.stages[1].height);
    ASSERT_TRUE(cut.ditch);
    EXPECT_EQ(cut.ditch->depth, 0.6);
    EXPECT_FALSE(SlopeRuleAt(example, RoadSide::Right, SlopeKind::Cut, 100001));

    // A later range wins, and a given hinge is read.
    const SlopeDesign later = ReadSlopeDesign(
        *SlopeTable({{"0", "1000", "左", "填", "1.5"}, {"400", "600", "左", "填方", "2", "", "", "", "", "", "", "", "6", "-0.5"}}),
        kNoEquations);
    EXPECT_EQ(SlopeRuleAt(later, RoadSide::Left, SlopeKind::Fill, 500)->stages[0].ratio, 2);
    EXPECT_EQ(SlopeRuleAt(later, RoadSide::Left, SlopeKind::Fill, 700)->stages[0].ratio, 1.5);
    EXPECT_EQ(SlopeRuleAt(later, RoadSide::Left, SlopeKind::Fill, 500)->hinge->height, -0.5);

    struct Case {
        const char *name;
        QList<QStringList> rows;
        const char *message;
    } cases[] = {
        {"ratio", {{"0", "100", "左", "填", "x"}}, "边坡表第1行“坡率”：'x' 不是数字"},
        {"zero ratio", {{"0", "100", "左", "填", "0"}}, "边坡表第1行“坡率”：坡率须大于0"},
        {"kind", {{"0", "100", "左", "半", "1"}}, "边坡表第1行“填挖”：'半' 不是 填、挖 之一"},
        {"order", {{"100", "0", "左", "填", "1"}}, "边坡表第1行“终点里程”：终点里程在起点里程之前"},
        {"after endless", {{"0", "100", "左", "填", "1"}, {"", "", "", "", "1.5", "4"}},
         "边坡表第1行“坡高”：为空，只有最后一级可不填坡高"},
        {"last berm", {{"0", "100", "左", "填", "1", "8", "2"}}, "边坡表第1行“平台宽”：最后一级之后不设平台"},
        {"ditch on fill", {{"0", "100", "左", "填", "1", "", "", "", "0.6", "0.6", "1", "1"}},
         "边坡表第1行“边沟底宽”：填方不设边沟"},
        {"half a ditch", {{"0", "100", "左", "挖", "1", "", "", "", "0.6"}}, "边坡表第1行“边沟深”：为空"},
        {"half a hinge", {{"0", "100", "左", "挖", "1", "", "", "", "", "", "", "", "6"}}, "边坡表第1行“铰点高差”：为空"},
        {"ditch on a later stage", {{"0", "100", "左", "挖", "1", "5"}, {"", "", "", "", "1", "", "", "", "1"}},
         "边坡表第2行“边沟底宽”：边沟和铰点只写在一段的第一行"},
        {"continues nothing", {{"", "", "", "", "1"}}, "边坡表第1行“起点里程”：第一行须写明起点里程、终点里程、侧别和填挖"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FailureOf([&] { ReadSlopeDesign(*SlopeTable(c.rows), kNoEquations); }), QString::fromUtf8(c.message))
            << c.name;
}

namespace {

// A line due north from (1000, 2000): station s, offset o (right positive)
// lie at X = 1000 + s, Y = 2000 + o. The profile is 100 at station 0, rising
// 1 %; the example section's edge lies 5 m out, 0.1075 m below the centre.
struct StraightRoad {
    std::unique_ptr<TextTable> elements = std::make_unique<TextTable>(9, 2);
    std::unique_ptr<TextTable> profile = std::make_unique<TextTable>(6, 2);
    StraightRoad()
    {
        elements->setRowTexts(1, {"直线", "0", "1000", "1000", "2000", "0", "无", "0", "0"});
        profile->setRowTexts(1, {"变坡点", "0.01", "0.01", "0", "500", "105"});
    }
    Alignment line() const { return Alignment(*elements); }
    RoadDesign road() const
    {
        return ReadRoadDesign(*MakeExampleSectionTemplateTable(), *MakeSuperelevationTable(), *MakeWideningTable(),
                              kNoEquations);
    }
    static double edge(double station) { return 100 + station / 100 - 0.1075; }
};

SlopeDesign OneStage()
{
    return ReadSlopeDesign(*SlopeTable({{"0", "1000", "左", "填", "1.5"}, {"0", "1000", "右", "填", "1.5"},
                                        {"0", "1000", "左", "挖", "1"}, {"0", "1000", "右", "挖", "1"}}),
                           kNoEquations);
}

} // namespace

// One shot: the ground is taken as level through it, which the second
// trial confirms. Two shots on planar ground: the trials close in on the
// closed form.
TEST(SlopeStakePoint, PredictsFromShotsAndConvergesOnPlanarGround)
{
    const StraightRoad fixture;
    const Alignment line = fixture.line();
    const RoadDesign road = fixture.road();
    const SlopeDesign slopes = OneStage();
    const double zh = StraightRoad::edge(200);

    // 11 m right of station 200, 3 m below the edge: fill, level ground
    // puts the toe 4.5 m out from the hinge, 9.5 m from the centre.
    SlopeStakeRequest one;
    one.shot = {1200, 2011, zh - 3};
    one.guardDistance = 1;
    const SlopeStake a = StakeSlopePoint(line, *fixture.profile, road, slopes, one);
    EXPECT_EQ(a.side, RoadSide::Right);
    EXPECT_EQ(a.slope.kind, SlopeKind::Fill);
    EXPECT_TRUE(a.converged);
    EXPECT_EQ(a.trials, 2);
    EXPECT_NEAR(a.catchPoint.offset, 9.5, 1e-9);
    EXPECT_NEAR(a.moveOut, -1.5, 1e-9);
    EXPECT_NEAR(a.catchPlane.x, 1200, 1e-9);
    EXPECT_NEAR(a.catchPlane.y, 2009.5, 1e-9);
    EXPECT_NEAR(a.guard->y, 2010.5, 1e-9);
    // Past the toe the slope runs on 4 m below the edge at 11 m, 1 m under the shot: 挖1.
    EXPECT_NEAR(a.fill, -1, 1e-9);

    // Shots on the ground plane z = zg + s (u - 5), s = -0.2 (falling away).
    for (const double s : {-0.2, 0.1, 0.3}) {
        const PlanarGround ground{5, zh - 2, s};
        SlopeStakeRequest two;
        two.shot = {1200.3, 2000 + 9, ground.at(9)};
        two.earlier = {{1199.8, 2000 + 14, ground.at(14)}, {1200, 1990, 0}}; // the left shot is left out
        two.station = 200;
        const SlopeStake b = StakeSlopePoint(line, *fixture.profile, road, slopes, two);
        const double d = (zh - ground.zg) / (1 / 1.5 + s);
        EXPECT_TRUE(b.converged) << s;
        EXPECT_GT(b.trials, 2) << s;
        EXPECT_NEAR(b.catchPoint.offset, 5 + d, 0.001) << s;
        EXPECT_NEAR(b.alongLine, 0.3, 1e-6);
        EXPECT_EQ(b.shots.size(), 2u); // the shot on the left is no ground of the right
        EXPECT_NEAR(b.catchPlane.x, 1200, 1e-9); // at the station staked, not the shot's
    }

    // Left, above the edge: a cut 1:1 on level ground.
    SlopeStakeRequest left;
    left.shot = {1300, 1992, StraightRoad::edge(300) + 2};
    const SlopeStake c = StakeSlopePoint(line, *fixture.profile, road, slopes, left);
    EXPECT_EQ(c.side, RoadSide::Left);
    EXPECT_EQ(c.slope.kind, SlopeKind::Cut);
    EXPECT_NEAR(c.catchPoint.offset, 7, 1e-9);
    EXPECT_NEAR(c.catchPlane.y, 1993, 1e-9);
    EXPECT_NEAR(c.fill, 1, 1e-9); // past the top the slope runs on 3 m up at 8 m, 1 m over the shot
}

TEST(SlopeStakePoint, Refusals)
{
    const StraightRoad fixture;
    const Alignment line = fixture.line();
    const RoadDesign road = fixture.road();
    const SlopeDesign fillsOnly = ReadSlopeDesign(*SlopeTable({{"0", "400", "右", "填", "1.5", "3"}}), kNoEquations);
    const auto failure = [&](double x, double y, double h) {
        SlopeStakeRequest r;
        r.shot = {x, y, h};
        return FailureOf([&] { StakeSlopePoint(line, *fixture.profile, road, fillsOnly, r); });
    };
    EXPECT_EQ(failure(1200, 2004, 90), QStringLiteral("实测点在路基范围内：距中线4米，右侧铰点距中线5米"));
    EXPECT_EQ(failure(1200, 2012, 200), QStringLiteral("里程200处右侧为挖方，边坡表没有该里程右侧的挖方边坡"));
    EXPECT_EQ(failure(1500, 2012, 90), QStringLiteral("里程500处右侧为填方，边坡表没有该里程右侧的填方边坡"));
    EXPECT_EQ(failure(1200, 1988, 90), QStringLiteral("里程200处左侧为填方，边坡表没有该里程左侧的填方边坡"));
    EXPECT_EQ(failure(1210.75, 2012, 90), QStringLiteral("地面与边坡在1级之内不相交：最后一级坡脚在距中线9.5米、高程99处"));
    EXPECT_EQ(failure(900, 2012, 90), OutsideLineText);
    // A height beyond any site, which used to give a catch point 1e15 m out
    // (or, at 1e20, a slope "not meeting" the ground), and an earlier shot's.
    EXPECT_EQ(failure(1200, 2012, 1e15), QStringLiteral("实测高程 1E15 超出范围（绝对值不大于 1000000000 米）"));
    EXPECT_EQ(failure(1200, 2012, -1e308), QStringLiteral("实测高程 -1E308 超出范围（绝对值不大于 1000000000 米）"));
    SlopeStakeRequest r;
    r.shot = {1200, 2012, 100};
    r.earlier = {{1200, 2014, 1e20}};
    EXPECT_EQ(FailureOf([&] { StakeSlopePoint(line, *fixture.profile, road, fillsOnly, r); }),
              QStringLiteral("实测高程 1E20 超出范围（绝对值不大于 1000000000 米）"));
    r.earlier = {{1200, 2010, 100.2}};
    EXPECT_NO_THROW(StakeSlopePoint(line, *fixture.profile, road, fillsOnly, r));
}

// Shots belong to the station being staked when they lie on its side within
// a metre of it along the line: the surveyor walks along the normal.
TEST(SlopeStakePoint, SameStationIsASideAndAMetre)
{
    SlopeStake last;
    last.side = RoadSide::Right;
    last.station = 200;
    const struct {
        RoadSide side;
        double station;
        bool same;
    } cases[] = {
        {RoadSide::Right, 200, true},    {RoadSide::Right, 200.999, true}, {RoadSide::Right, 199, true},
        {RoadSide::Right, 201.001, false}, {RoadSide::Right, 198.9, false}, {RoadSide::Left, 200, false},
    };
    for (const auto &c : cases) {
        SlopeStake next;
        next.side = c.side;
        next.station = c.station;
        EXPECT_EQ(SameSlopeStation(last, next), c.same) << c.station;
    }
}

// The guard stake stands outside the catch point: a distance of 0, inward or
// beyond 100 m would put a stake on the slope, across the road or off any map.
TEST(SlopeStakePoint, RefusesAGuardDistanceOutOfRange)
{
    const StraightRoad fixture;
    const Alignment line = fixture.line();
    const RoadDesign road = fixture.road();
    const SlopeDesign fills = ReadSlopeDesign(*SlopeTable({{"0", "400", "右", "填", "1.5", ""}}), kNoEquations);
    const auto stake = [&](double guard) {
        SlopeStakeRequest r;
        r.shot = {1200, 2012, 90};
        r.guardDistance = guard;
        return StakeSlopePoint(line, *fixture.profile, road, fills, r);
    };
    for (double guard : {0.0, -1.0, -100.0, 100.5, 1e308})
        EXPECT_TRUE(FailureOf([&] { stake(guard); }).startsWith(QStringLiteral("护桩距离")))
            << guard << ": " << FailureOf([&] { stake(guard); }).toStdString();
    EXPECT_EQ(FailureOf([&] { stake(-1); }), QStringLiteral("护桩距离-1米：须大于0且不大于100米"));
    for (double guard : {0.5, 100.0}) {
        const SlopeStake s = stake(guard);
        ASSERT_TRUE(s.guard) << guard;
        EXPECT_NEAR(s.guard->offset, s.catchPoint.offset + guard, 1e-9) << guard;
    }
}

TEST(GroundSections, ReadsHdmTextAndGathersShots)
{
    const std::vector<GroundSection> s =
        ReadGroundSections(QStringLiteral("BEGIN,K0+100\n-18.5,281.2\n 0 , 283.1\n\n12，284.75\nbegin,120,x\n5 290\n"),
                           kNoEquations);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].station, 100);
    ASSERT_EQ(s[0].points.size(), 3u);
    EXPECT_EQ(s[0].points[2].offset, 12);
    EXPECT_EQ(s[0].points[2].height, 284.75);
    EXPECT_EQ(s[1].line, 6);
    EXPECT_EQ(s[1].points[0].height, 290);
    const struct {
        const char *text, *message;
    } bad[] = {
        {"1,2\n", "地面线第1行：地面点之前缺少“BEGIN,里程”行"},
        {"BEGIN,100\n1,x\n", "地面线第2行：高程 'x' 不是数字"},
        {"BEGIN,100\nBEGIN,120\n1,2\n", "地面线第1行：该断面没有地面点"},
        {"BEGIN,100\n1,2\n1,3\n", "地面线第1行：该断面有偏距相同的两点"},
        {"BEGIN\n", "地面线第1行：BEGIN 后缺少里程"},
        {"BEGIN,100\n7\n", "地面线第2行：须为“偏距,高程”"},
        {"BEGIN,100\n0,100\n1e308,-1e308\n", "地面线第3行：偏距 '1e308' 超出范围（绝对值不大于 1000000000 米）"},
        {"BEGIN,100\n0,100\n5,-2e9\n", "地面线第3行：高程 '-2e9' 超出范围（绝对值不大于 1000000000 米）"},
    };
    for (const auto &b : bad)
        EXPECT_EQ(FailureOf([&] { ReadGroundSections(QString::fromUtf8(b.text), kNoEquations); }),
                  QString::fromUtf8(b.message))
            << b.text;

    const StraightRoad fixture;
    const Alignment line = fixture.line();
    const GatheredSections g = GatherGroundSections(
        line, {{"a", 1100.1, 1990, 1}, {"b", 1099.9, 2010, 2}, {"c", 900, 2000, 3}, {"d", 1200, 2000, 4}});
    ASSERT_EQ(g.sections.size(), 2u);
    EXPECT_NEAR(g.sections[0].station, 100, 1e-9);
    EXPECT_NEAR(g.sections[0].points[0].offset, -10, 1e-9);
    EXPECT_EQ(g.sections[1].line, 4);
    ASSERT_EQ(g.leftOut.size(), 1u);
    EXPECT_EQ(g.leftOut[0].index, 2);
}

// A section with a cut on the left and a fill on the right, and one whose
// ground stops short.
TEST(GroundSections, CatchPointsOfASection)
{
    const StraightRoad fixture;
    const Alignment line = fixture.line();
    const RoadDesign road = fixture.road();
    const SlopeDesign slopes = OneStage();
    const double zh = StraightRoad::edge(100);
    GroundSection g;
    g.station = 100;
    // Left: level 3 m above the edge -> cut 1:1, top 3 m out, at -8.
    // Right: falling 10 % from 1 m below the edge -> fill, d = 1 / (1/1.5 - 0.1).
    g.points = {{-30, zh + 3}, {-5, zh + 3}, {5, zh - 1}, {30, zh - 1 - 2.5}};
    const SectionCatch c = CatchPointsOfSection(line, *fixture.profile, road, slopes, g);
    ASSERT_FALSE(c.left.failure) << c.left.failure->toStdString();
    ASSERT_FALSE(c.right.failure) << c.right.failure->toStdString();
    EXPECT_EQ(c.left.slope.kind, SlopeKind::Cut);
    EXPECT_NEAR(c.left.point.offset, 8, 1e-9);
    EXPECT_NEAR(c.left.plane.y, 1992, 1e-9);
    EXPECT_EQ(c.right.slope.kind, SlopeKind::Fill);
    EXPECT_NEAR(c.right.point.offset, 5 + 1 / (1 / 1.5 - 0.1), 1e-9);
    g.points = {{-6, zh + 3}, {5, zh - 1}, {30, zh - 3.5}};
    const SectionCatch shortLeft = CatchPointsOfSection(line, *fixture.profile, road, slopes, g);
    EXPECT_EQ(*shortLeft.left.failure, QStringLiteral("地面线到距中线6米为止，未与边坡相交"));
    EXPECT_FALSE(shortLeft.right.failure);
}

// A cut whose ground falls below the ditch's outer top goes on from there as
// the side's fill, its bank built up: from the top (15 m, 101) at 1:4 to
// ground falling 10 % from 101.5 at the hinge, 101 - (u - 15) / 4 = 101.5 -
// 0.1 (u - 5) at u = 2.75 / 0.15 = 18.333. Without a fill the cut ends at the ditch.
TEST(GroundSections, ADitchBankBuiltUpAsFill)
{
    const StraightRoad fixture;
    const Alignment line = fixture.line();
    const RoadDesign road = fixture.road();
    const QStringList cut = {"0", "1000", "右", "挖", "2", "", "", "", "2", "1", "4", "4", "5", "0"};
    const QStringList fill = {"0", "1000", "右", "填", "4", "", "", "", "", "", "", "", "5", "0"};
    GroundSection g;
    g.station = 100; // the profile's 101
    g.points = {{-10, 101.5}, {5, 101.5}, {40, 98}};
    const SectionCatch bank =
        CatchPointsOfSection(line, *fixture.profile, road, ReadSlopeDesign(*SlopeTable({cut, fill}), kNoEquations), g);
    ASSERT_FALSE(bank.right.failure) << bank.right.failure->toStdString();
    EXPECT_EQ(bank.right.slope.kind, SlopeKind::Fill);
    EXPECT_NEAR(bank.right.point.offset, 2.75 / 0.15, 1e-9);
    const std::vector<SlopeBreak> report = SlopeReport(bank.right.line, bank.right.point);
    ASSERT_EQ(report.size(), 5u); // the toe, the ditch's top, its bottom's two edges, the hinge
    EXPECT_EQ(report[1].endOf, SlopeSegmentKind::DitchOuter);
    const SectionCatch ditch =
        CatchPointsOfSection(line, *fixture.profile, road, ReadSlopeDesign(*SlopeTable({cut}), kNoEquations), g);
    EXPECT_EQ(ditch.right.slope.kind, SlopeKind::Cut);
    EXPECT_NEAR(ditch.right.point.offset, 15, 1e-9);
}

// Shots on a ground that zigzags (found by a search over random shots): the
// trials circle without settling; after the cap the catch point is taken
// where the slope meets the line through the shots. That line, continued
// towards the road at its first segment's grade, passes below the hinge: a
// fill, 1:1.5, meeting the first segment, solved here by hand.
TEST(SlopeStakePoint, UnconvergedTrialsFallBackToTheShotsGroundLine)
{
    const StraightRoad fixture;
    const Alignment line = fixture.line();
    const RoadDesign road = fixture.road();
    // Station 10.75: the edge lies 5 m out at height 100.
    SlopeStakeRequest r;
    r.shot = {1010.75, 2020.052994143369, 90.99178626779543};
    r.earlier = {{1010.75, 2011.305963762984, 101.1332979587419},
                 {1010.75, 2009.196195594599, 98.3827808714293},
                 {1010.75, 2018.97646125277, 101.4182737929347}};
    const SlopeStake s = StakeSlopePoint(line, *fixture.profile, road, OneStage(), r);
    EXPECT_FALSE(s.converged);
    EXPECT_EQ(s.trials, MaxSlopeTrials);
    ASSERT_TRUE(s.onShotGround);
    // The first two shots by offset, and the fill 100 - (u - 5) / 1.5.
    const double u1 = 9.196195594599, z1 = 98.3827808714293, u2 = 11.305963762984, z2 = 101.1332979587419;
    const double g = (z2 - z1) / (u2 - u1);
    EXPECT_LT(z1 + g * (5 - u1), 100); // below the hinge
    const double expected = (100 + 5 / 1.5 - z1 + g * u1) / (g + 1 / 1.5);
    ASSERT_LT(expected, u2);
    EXPECT_NEAR(s.catchPoint.offset, expected, 1e-6);
    EXPECT_EQ(s.slope.kind, SlopeKind::Fill);
}
