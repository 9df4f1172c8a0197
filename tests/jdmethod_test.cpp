// The intersection-point method against a published design table and against
// the engine's own forward computation.
#include "core/line/alignment.h"
#include "core/base/calcerror.h"
#include "core/line/elementjoints.h"
#include "core/designdata/exampletables.h"
#include "core/designdata/jdmethod.h"
#include "core/base/kstation.h"
#include "core/base/numberformat.h"
#include "core/files/texttable.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <numbers>

using namespace survey;

namespace {

// Tolerance for coordinates in metres, where a point staked by the engine is compared with one
// found another way.
constexpr double kMillimetre = 0.001;
// Published values are rounded to the millimetre; ours may sit half a
// millimetre off the rounded figure on either side of it.
constexpr double kPublishedTolerance = 0.0011;

// The generated rows go through a real element table, so the tests read them back as text the way
// Alignment does.
std::unique_ptr<TextTable> TableOf(const QList<QStringList> &rows)
{
    auto t = std::make_unique<TextTable>(ElementColumn::Count, 1);
    FillTable(*t, ElementTableHeader(), rows);
    return t;
}

// Table rows count from 1. The order is kept, because CheckSuccessorJoints compares each element
// with the one after it.
std::vector<Tinput> ElementsOf(const TextTable &t)
{
    std::vector<Tinput> out;
    for (int r = 1; r <= CountElements(t); ++r)
        out.push_back(ReadElement(t, r));
    return out;
}

// Radians from the X axis towards Y, between -π and π. Going from (0, 0) to (0, 1) gives π/2. A
// caller that compares with a table azimuth must convert to degrees and bring the value into 0 to
// 360.
double Azimuth(double x0, double y0, double x1, double y1)
{
    return std::atan2(y1 - y0, x1 - x0);
}

// "直线、曲线及转角表" of a two-lane highway rebuilding project (××二级公路改建工程),
// as reproduced in the answer at
// http://wenda.xuexiaodaquan.com/wenti/ti84d16e9076c4440ab1286f27dd259d64.html
// BP K0+000 at (3355206.7360, 505412.8240); JD5 is printed there with Y
// 603607.1512, which contradicts the same row's distance 825.463 m and bearing
// 316°21′04″ from JD4; 503607.1512 agrees with both and is used here.
JdLine PublishedLine()
{
    JdLine line;
    line.startX = 3355206.7360;
    line.startY = 505412.8240;
    line.startStation = 0;
    // After the name and coordinates come the radius, the incoming and the outgoing transition
    // length. JD2 has neither transition and so covers the plain circular curve.
    line.points = {
        {QStringLiteral("JD1"), 3355419.3625, 504799.1127, 816.926, 85, 85},
        {QStringLiteral("JD2"), 3355594.4553, 504541.0977, 3329.645, 0, 0},
        {QStringLiteral("JD3"), 3355776.6199, 504321.7551, 255, 70, 70},
        {QStringLiteral("JD4"), 3356457.9837, 504176.9164, 500, 95, 95},
    };
    line.endX = 3357055.2748;
    line.endY = 503607.1512;
    return line;
}

// The stations are text in K notation and go through ParseStation; the other values are in metres.
// Without transitions zh equals hy and yh equals hz, as in the row for JD2.
struct PublishedCurve {
    const char *zh, *hy, *qz, *yh, *hz, *jd;
    double t1, t2, length, external;
};

} // namespace

TEST(JdMethod, ReproducesPublishedCurveTable)
{
    // The rows agree within themselves. For JD1, zh 499.027 plus t1 150.474 gives the JD station
    // 649.501, and hz 798.642 less zh gives the length 299.615. JD1's hz is also JD2's zh, so no
    // straight lies between those two curves, nor between JD2 and JD3.
    const PublishedCurve published[] = {
        {"K0+499.027", "K0+584.027", "K0+648.835", "K0+713.642", "K0+798.642", "K0+649.501", 150.474, 150.474, 299.615, 7.470},
        {"K0+798.642", "K0+798.642", "K0+959.858", "K1+121.074", "K1+121.074", "K0+959.984", 161.342, 161.342, 322.432, 3.907},
        {"K1+121.074", "K1+191.074", "K1+241.279", "K1+291.485", "K1+361.485", "K1+244.855", 123.781, 123.780, 240.411, 15.776},
        {"K1+744.881", "K1+839.881", "K1+930.472", "K2+021.063", "K2+116.063", "K1+934.292", 189.411, 189.411, 371.181, 20.476},
    };
    const JdResult r = ComputeJdLine(PublishedLine());
    // An ASSERT, because the loop and the checks after it index the four curves directly.
    ASSERT_EQ(r.curves.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const JdCurve &c = r.curves[i];
        const PublishedCurve &p = published[i];
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_NEAR(c.zh, ParseStation(QString::fromLatin1(p.zh)), kPublishedTolerance);
        EXPECT_NEAR(c.hy, ParseStation(QString::fromLatin1(p.hy)), kPublishedTolerance);
        EXPECT_NEAR(c.qz, ParseStation(QString::fromLatin1(p.qz)), kPublishedTolerance);
        EXPECT_NEAR(c.yh, ParseStation(QString::fromLatin1(p.yh)), kPublishedTolerance);
        EXPECT_NEAR(c.hz, ParseStation(QString::fromLatin1(p.hz)), kPublishedTolerance);
        EXPECT_NEAR(c.jdStation, ParseStation(QString::fromLatin1(p.jd)), kPublishedTolerance);
        EXPECT_NEAR(c.t1, p.t1, kPublishedTolerance);
        EXPECT_NEAR(c.t2, p.t2, kPublishedTolerance);
        EXPECT_NEAR(c.curveLength, p.length, kPublishedTolerance);
        EXPECT_NEAR(c.external, p.external, kPublishedTolerance);
    }
    EXPECT_EQ(FormatKStation(r.curves[2].hz), QStringLiteral("K1+361.485"));
    EXPECT_LT(r.curves[3].deflection, 0); // JD4 turns left
    // Deflections are in degrees, positive to the right. 38°17′22″ is about 38.28944, and the
    // tolerance is one second of arc.
    EXPECT_NEAR(r.curves[2].deflection, 38 + 17 / 60.0 + 22 / 3600.0, 1.0 / 3600);
}

TEST(JdMethod, GeneratedTableMeetsTheTangentPointsAndCloses)
{
    const JdLine line = PublishedLine();
    const JdResult r = ComputeJdLine(line);
    const auto table = TableOf(r.elementRows);
    // Every joint, staked by the engine from the row before, lands on the next
    // row's start, which the method placed by the clothoid series.
    EXPECT_TRUE(CheckSuccessorJoints(ElementsOf(*table)).empty());

    Alignment route(*table);
    // Start, JDs and end in one list, so that curve i has its own JD at i + 1, with the neighbours
    // before and after it at i and i + 2. Four curves need six vertices.
    std::vector<std::pair<double, double>> vertices = {{line.startX, line.startY}};
    for (const JdPoint &jd : line.points)
        vertices.push_back({jd.x, jd.y});
    vertices.push_back({line.endX, line.endY});
    for (size_t i = 0; i < r.curves.size(); ++i) {
        const JdCurve &c = r.curves[i];
        SCOPED_TRACE(c.name.toStdString());
        const auto [bx, by] = vertices[i];
        const auto [jx, jy] = vertices[i + 1];
        const auto [ax, ay] = vertices[i + 2];
        // Forward from the JD along each tangent by T, independently of the method.
        const double in = Azimuth(bx, by, jx, jy);
        const double out = Azimuth(jx, jy, ax, ay);
        // These stations come from the method, while the points come from the engine staking the
        // generated table, so the checks below tie the two together.
        const StakePoint zh = *route.pointAt(c.zh);
        const StakePoint hz = *route.pointAt(c.hz);
        EXPECT_NEAR(zh.X, jx - c.t1 * std::cos(in), kMillimetre);
        EXPECT_NEAR(zh.Y, jy - c.t1 * std::sin(in), kMillimetre);
        EXPECT_NEAR(hz.X, jx + c.t2 * std::cos(out), kMillimetre);
        EXPECT_NEAR(hz.Y, jy + c.t2 * std::sin(out), kMillimetre);
        // out lies between -π and π, so it is turned to degrees and lifted into 0 to 360 first:
        // -43.65 becomes 316.35. The tolerance is one second of arc.
        EXPECT_NEAR(hz.azimuth, std::fmod(out * 180 / std::numbers::pi + 360, 360), 1.0 / 3600);
        // The curve's middle of a symmetric curve lies E from the JD.
        const StakePoint qz = *route.pointAt(c.qz);
        EXPECT_NEAR(std::hypot(qz.X - jx, qz.Y - jy), c.external, kMillimetre);
        const StakePoint hy = *route.pointAt(c.hy);
        // hyPoint is the method's own figure for the start of the arc. The engine reaches the same
        // station by its forward computation.
        EXPECT_NEAR(hy.X, c.hyPoint.X, kMillimetre);
        EXPECT_NEAR(hy.Y, c.hyPoint.Y, kMillimetre);
    }
    const double endStation = route.element(route.count()).endStation; // as the table holds it
    EXPECT_NEAR(endStation, r.endStation, 1e-9);
    const StakePoint end = *route.pointAt(endStation);
    // Each row brings its own start point, so closing here tests the start, direction and length
    // of the last row. The earlier joints are covered by the check on successors.
    EXPECT_NEAR(end.X, line.endX, kMillimetre);
    EXPECT_NEAR(end.Y, line.endY, kMillimetre);
}

TEST(JdMethod, UnequalTransitionsClose)
{
    JdLine line;
    line.startX = 3404474.517;
    line.startY = 38598085.063;
    // JD1 has a longer transition in (80) than out (40), and JD2 has a transition out alone, so
    // the two tangents of a curve can no longer be taken as equal.
    line.points = {{QStringLiteral("JD1"), 3404800, 38598300, 300, 80, 40},
                   {QStringLiteral("JD2"), 3405000, 38598800, 450, 0, 60}};
    line.endX = 3405400;
    line.endY = 38598950;
    line.startStation = 1200;
    const JdResult r = ComputeJdLine(line);
    ASSERT_EQ(r.curves.size(), 2u);
    EXPECT_GT(r.curves[0].t1, r.curves[0].t2); // the longer transition needs the longer tangent
    const auto table = TableOf(r.elementRows);
    const auto joints = CheckSuccessorJoints(ElementsOf(*table));
    // Reports each bad joint with its own text, where a plain check for an empty list would say no
    // more than that there was one.
    for (const JointMismatch &m : joints)
        ADD_FAILURE() << JointMismatchText(m).toStdString();
    const Alignment route(*table);
    const StakePoint end = *route.pointAt(route.element(route.count()).endStation);
    EXPECT_NEAR(end.X, line.endX, kMillimetre);
    EXPECT_NEAR(end.Y, line.endY, kMillimetre);
    // JD2 has no incoming transition: its arc starts where the straight ends.
    EXPECT_DOUBLE_EQ(r.curves[1].zh, r.curves[1].hy);
}

TEST(JdMethod, RefusesWhatCannotBeBuiltNamingTheJd)
{
    // With radius 5000 JD2's tangent grows from 161.342 to about 242.3 m, but JD1 and JD2 are
    // 311.8 m apart and JD1 already takes 150.474. For JD4, transitions of 150 m each at radius
    // 100 turn 300 / 200 = 1.5 rad together, while the line turns about 0.55 rad there.
    const struct { const char *what; int jd; double radius, ls1, ls2; double x; const char *message; } cases[] = {
        {"overlapping tangents", 2, 5000, 0, 0, 3355594.4553, "JD2：切线与JD1的切线重叠"},
        {"zero radius", 3, 0, 0, 0, 3355776.6199, "JD3：半径必须大于0"},
        {"transitions too long", 4, 100, 150, 150, 3356457.9837, "JD4：缓和曲线过长"},
    };
    for (const auto &c : cases) {
        JdLine line = PublishedLine();
        // The case counts JDs from 1, as the names do, and the vector counts from 0.
        JdPoint &jd = line.points[c.jd - 1];
        jd.radius = c.radius;
        jd.spiralIn = c.ls1;
        jd.spiralOut = c.ls2;
        try {
            ComputeJdLine(line);
            // Reached when nothing was thrown, which means the line was accepted.
            ADD_FAILURE() << c.what;
        } catch (const CalcError &e) {
            // Compares the beginning of the message, so the expected text can stop before any
            // figures that follow it.
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
    JdLine straight = PublishedLine();
    // Start, JD1 and end share the same Y and lie 10 m apart along X, so the line does not turn at
    // JD1 and no curve can be fitted.
    straight.points = {{QStringLiteral("JD1"), 3355206.7360 + 10, 505412.8240, 100, 0, 0}};
    straight.endX = 3355206.7360 + 20;
    straight.endY = 505412.8240;
    EXPECT_THROW(ComputeJdLine(straight), CalcError);

    // A start and an end 1e-300 m apart made a line of no rows at all.
    JdLine noLength;
    noLength.endX = 0;
    noLength.endY = 1e-300;
    try {
        ComputeJdLine(noLength);
        ADD_FAILURE() << "a line of no length";
    } catch (const CalcError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("终点：与起点重合"));
    }
}

namespace {

// x and y of a clothoid's end, local to its straight end: the Fresnel
// integrals by Simpson's rule, apart from the method's power series.
std::pair<double, double> ClothoidEnd(double radius, double length)
{
    // Simpson's rule needs an even number of steps. The weights then run 1, 4, 2, 4 and so on to
    // 4, 1.
    constexpr int kSteps = 20000;
    const double h = length / kSteps;
    double x = 0, y = 0;
    for (int i = 0; i <= kSteps; ++i) {
        const double s = i * h;
        const double w = (i == 0 || i == kSteps) ? 1 : (i % 2 ? 4 : 2);
        // The direction turned after s metres, growing with the square of s. At the end it is
        // length / (2·radius): 157.08 m at radius 100 gives 0.785 rad, or 45 degrees.
        const double theta = s * s / (2 * radius * length);
        x += w * std::cos(theta);
        y += w * std::sin(theta);
    }
    return {x * h / 3, y * h / 3};
}

// The start keeps its default values. The line runs along X to the JD at (1000, 0) and then along
// Y, a right turn of 90 degrees with tangents long enough for the curves tested here.
JdLine RightAngleLine(double radius, double ls1, double ls2)
{
    JdLine line;
    line.points = {{QStringLiteral("JD1"), 1000, 0, radius, ls1, ls2}};
    line.endX = 1000;
    line.endY = 1000;
    return line;
}

} // namespace

TEST(JdMethod, TransitionsTakingTheWholeTurnLeaveNoArcRow)
{
    constexpr double R = 100;
    // A transition turns its length over 2R, so the two use up the whole turn when their lengths
    // add up to 2·R·α, here 314.159 m. In the unequal case 100 m turns 0.5 rad and the remaining
    // 214.159 m turns 1.0708, together π/2.
    const double whole = 2 * R * std::numbers::pi / 2; // 2·R·α for the 90° JD
    const struct { const char *what; double ls1, ls2; } cases[] = {
        {"symmetric, as a file gives it to 16 digits", 157.0796326794896, 157.0796326794896},
        {"unequal", 100, whole - 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const JdLine line = RightAngleLine(R, c.ls1, c.ls2);
        const JdResult r = ComputeJdLine(line);
        ASSERT_EQ(r.elementRows.size(), 4) << "straight, two transitions, straight";
        for (const QStringList &row : r.elementRows) {
            // The first cell is the element's name, and the ending 圆 marks a circular arc.
            EXPECT_FALSE(row[0].endsWith(QStringLiteral("圆"))) << row.join(QLatin1Char(',')).toStdString();
            // Cells 1 and 2 are the start and end station. Asking for more than 1 m catches a
            // sliver row under whatever name.
            EXPECT_GT(ParseNumber(row[2]) - ParseNumber(row[1]), 1.0);
        }
        // Exact comparisons on purpose: a remnant of the arc has to be dropped to 0, and hy and yh
        // must be the same station, not two close ones.
        EXPECT_EQ(r.curves[0].arcLength, 0);
        EXPECT_EQ(r.curves[0].hy, r.curves[0].yh);
        const auto table = TableOf(r.elementRows);
        for (const JointMismatch &m : CheckSuccessorJoints(ElementsOf(*table)))
            ADD_FAILURE() << JointMismatchText(m).toStdString();
        const Alignment route(*table);
        const auto end = route.pointAt(route.element(route.count()).endStation); // as the table holds it
        // pointAt gives no value for a station off the line, so this has to hold before end is
        // dereferenced.
        ASSERT_TRUE(end);
        EXPECT_NEAR(end->X, line.endX, kMillimetre);
        EXPECT_NEAR(end->Y, line.endY, kMillimetre);
    }
    // The symmetric curve meets on the bisector: T = x + y tan(α/2) of the
    // clothoid's end, integrated here on its own.
    const auto [x, y] = ClothoidEnd(R, whole / 2);
    // With α at 90 degrees tan(α/2) is 1, so T is x + y, about 147.66 + 39.35 = 187.01 m.
    EXPECT_NEAR(ComputeJdLine(RightAngleLine(R, whole / 2, whole / 2)).curves[0].t1, x + y * std::tan(std::numbers::pi / 4),
                1e-6);
}

TEST(JdMethod, ValuesBeyondTheirRangeAreRefusedNamingTheJdAndTheField)
{
    // Each case changes the valid published line in one respect and gives the start of the message
    // expected. That text names the JD or the end of the line and, where one value is to blame,
    // the field.
    const struct {
        const char *what;
        std::function<void(JdLine &)> change;
        const char *message;
    } cases[] = {
        {"transition of 1e308 m", [](JdLine &l) { l.points[0].spiralIn = 1e308; }, "JD1：缓和曲线长Ls1 1E308 m 超出范围"},
        {"radius of 1e300 m", [](JdLine &l) { l.points[1].radius = 1e300; }, "JD2：半径R 1E300 m 超出范围"},
        {"radius of 1e-300 m with transitions",
         [](JdLine &l) { l.points[0].radius = 1e-300; l.points[0].spiralIn = l.points[0].spiralOut = 1; },
         "JD1：缓和曲线过长"},
        {"radius of 1e-300 m without transitions",
         [](JdLine &l) { l.points[0].radius = 1e-300; l.points[0].spiralIn = l.points[0].spiralOut = 0; },
         "JD1：圆曲线长"},
        {"transition of a nanometre", [](JdLine &l) { l.points[2].spiralOut = 1e-9; }, "JD3：缓和曲线长Ls2 1E-9 m 过短"},
        {"start point at X -1e200", [](JdLine &l) { l.startX = -1e200; }, "起点：X坐标 -1E200 超出范围"},
        {"JD at Y 1e200", [](JdLine &l) { l.points[3].y = 1e200; }, "JD4：Y坐标 1E200 超出范围"},
        {"end point at Y 1e200", [](JdLine &l) { l.endY = 1e200; }, "终点：Y坐标 1E200 超出范围"},
        {"start station 1e300", [](JdLine &l) { l.startStation = 1e300; }, "起点桩号 1E300 超出范围"},
        {"end station beyond K100000", [](JdLine &l) { l.startStation = 99999000; }, "终点桩号 1000017"},
        {"a straight of 2000 km", [](JdLine &l) { l.endX += 2e6; }, "终点：与JD4之间的直线长"},
        {"more JDs than a line has",
         [](JdLine &l) { l.points.resize(MaxJdPoints + 1, l.points[0]); }, "交点表有 10001 个交点，最多 10000 个"},
    };
    // The last case repeats JD1 10001 times, points which lie on top of each other. The message
    // expected is the one about their number, so that check must come before the geometry.
    for (const auto &c : cases) {
        // A fresh copy for each case, so that one change does not carry over into the next.
        JdLine line = PublishedLine();
        c.change(line);
        try {
            ComputeJdLine(line);
            ADD_FAILURE() << c.what;
        } catch (const ArithmeticError &e) {
            ADD_FAILURE() << c.what << ": " << e.message().toStdString();
        } catch (const CalcError &e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.message))) << c.what << ": " << e.message().toStdString();
        }
    }
}
