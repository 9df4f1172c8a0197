// The edge stakes of the road (逐桩边桩) and the layer a measured point is
// judged against. The edges are checked against closed forms written here:
// on a circular arc the edge lies on the radius through the centre-line
// point, R - d from the centre on the inside, R + d outside; heights are the
// profile's plus each part's width times its cross-fall.
#include "core/base/calcerror.h"
#include "core/files/texttable.h"
#include "core/line/alignment.h"
#include "core/road/edgestakes.h"
#include "core/road/roaddesign.h"
#include "core/road/roadlayer.h"
#include "core/road/roadpoint.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace survey;

namespace {

std::unique_ptr<TextTable> Table(const QStringList &header, const QList<QStringList> &rows)
{
    auto t = std::make_unique<TextTable>(static_cast<int>(header.size()), 1 + static_cast<int>(rows.size()));
    t->setRowTexts(0, header);
    for (int i = 0; i < rows.size(); ++i)
        t->setRowTexts(i + 1, rows[i]);
    return t;
}

QString FailureOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const CalcError &e) {
        return e.message();
    }
    return QStringLiteral("(no failure)");
}

const StationEquations kNoEquations;

// A circular arc of radius 200 from (1000, 2000) heading north, turning right:
// its centre is at (1000, 2200); the profile rises 1 % from 100 at station 0.
struct ArcRoad {
    static constexpr double R = 200;
    static constexpr double cx = 1000;
    static constexpr double cy = 2200;
    std::unique_ptr<TextTable> elements = Table(
        {"name", "s0", "s1", "x", "y", "az", "turn", "r0", "r1"}, {{"圆曲线", "0", "300", "1000", "2000", "0", "右", "200", "200"}});
    std::unique_ptr<TextTable> profile = Table({"n", "i1", "i2", "r", "s", "h"}, {{"变坡点", "0.01", "0.01", "0", "500", "105"}});
    Alignment line{*elements};

    // The plane point d metres from the centre of the curve on the radius
    // through station s.
    static void OnRadius(double s, double d, double &x, double &y)
    {
        const double t = s / R;
        x = cx + d * std::sin(t);
        y = cy - d * std::cos(t);
    }
};

} // namespace

// Full superelevation 6 % about the centre line over the whole arc, every
// part rotating, and 0.5 m of widening on the inner (right) lane: the left
// edges rise 6 % from the centre, the right ones fall 6 %, the right lane is
// 4 m wide; each edge lies on the radius.
TEST(RoadEdges, EdgesOnAnArcAgainstTheRadius)
{
    ArcRoad arc;
    const auto super = Table(SuperelevationTableHeader(), {{"JD1", "-100", "-50", "400", "450", "6", "-6", "", "", "", ""}});
    const auto widening = Table(WideningTableHeader(), {{"JD1", "-100", "-50", "400", "450", "右", "0.5", "", ""}});
    const RoadDesign road = ReadRoadDesign(*MakeExampleSectionTemplateTable(), *super, *widening, kNoEquations);
    const EdgeStakeLayout layout = EdgeStakeLayoutOf(road);
    ASSERT_EQ(layout.left, (QStringList{"行车道", "硬路肩", "土路肩"}));
    ASSERT_EQ(layout.right, layout.left);

    // Distances of the outer edges from the centre line, each side.
    const double left[] = {3.5, 4.25, 5};
    const double right[] = {4, 4.75, 5.5};
    for (double s : {0.0, 37.5, 150.0, 299.0}) {
        const EdgeStakeRow row = EdgeStakesAt(arc.line, *arc.profile, road, layout, s);
        const double h = 100 + 0.01 * s;
        double x = 0, y = 0;
        ArcRoad::OnRadius(s, ArcRoad::R, x, y);
        EXPECT_NEAR(row.centre.x, x, 1e-4) << s;
        EXPECT_NEAR(row.centre.y, y, 1e-4) << s;
        EXPECT_NEAR(row.centre.height, h, 1e-9) << s;
        for (int k = 0; k < 3; ++k) {
            const EdgeStake &l = row.left[static_cast<size_t>(k)];
            const EdgeStake &r = row.right[static_cast<size_t>(k)];
            ASSERT_TRUE(l.present && r.present);
            EXPECT_NEAR(l.offset, -left[k], 1e-12);
            EXPECT_NEAR(r.offset, right[k], 1e-12);
            ArcRoad::OnRadius(s, ArcRoad::R + left[k], x, y); // outside the curve
            EXPECT_NEAR(l.x, x, 1e-4) << s << " left " << k;
            EXPECT_NEAR(l.y, y, 1e-4) << s << " left " << k;
            ArcRoad::OnRadius(s, ArcRoad::R - right[k], x, y); // inside
            EXPECT_NEAR(r.x, x, 1e-4) << s << " right " << k;
            EXPECT_NEAR(r.y, y, 1e-4) << s << " right " << k;
            EXPECT_NEAR(l.height, h + 0.06 * left[k], 1e-9) << s;
            EXPECT_NEAR(r.height, h - 0.06 * right[k], 1e-9) << s;
        }
    }
    // The texts: left edge first, millimetres.
    const QStringList texts = EdgeStakeTexts(EdgeStakesAt(arc.line, *arc.profile, road, layout, 150));
    const QStringList header = EdgeStakeHeader(layout);
    ASSERT_EQ(texts.size(), header.size());
    ASSERT_EQ(header.size(), 3 * 4 * 2 + 3);
    EXPECT_EQ(header[0], QStringLiteral("左土路肩外边偏距"));
    EXPECT_EQ(header[3], QStringLiteral("左土路肩外边高程"));
    EXPECT_EQ(header[12], QStringLiteral("中桩X"));
    EXPECT_EQ(header.last(), QStringLiteral("右土路肩外边高程"));
    EXPECT_EQ(texts[0], QStringLiteral("-5"));
    EXPECT_EQ(texts[3], QStringLiteral("101.8")); // 101.5 + 5 * 0.06
    EXPECT_EQ(texts[14], QStringLiteral("101.5"));
    EXPECT_EQ(texts.last(), QStringLiteral("101.17")); // 101.5 - 5.5 * 0.06

    EXPECT_EQ(FailureOf([&] { EdgeStakesAt(arc.line, *arc.profile, road, layout, 301); }), StationOutsideLineText);
}

// Templates that differ along the road: a place is named by every name it
// carries, and a station whose section lacks it leaves its cells empty. The
// normal crown: heights fall by width times fall from the profile's.
TEST(RoadEdges, PlacesOverTemplatesThatDiffer)
{
    ArcRoad arc;
    const auto section = Table(SectionTableHeader(), {{"0", "100", "左", "行车道", "3.5", "-2", "", ""},
                                                      {"", "", "", "硬路肩", "1", "-2", "", ""},
                                                      {"", "", "", "土路肩", "0.5", "-4", "", ""},
                                                      {"200", "300", "左", "行车道", "3.5", "-2", "", ""},
                                                      {"", "", "", "土路肩", "0.75", "-3", "", ""},
                                                      {"0", "300", "右", "行车道", "3.5", "-1.5", "", ""}});
    const RoadDesign road = ReadRoadDesign(*section, *MakeSuperelevationTable(), *MakeWideningTable(), kNoEquations);
    const EdgeStakeLayout layout = EdgeStakeLayoutOf(road);
    EXPECT_EQ(layout.left, (QStringList{"行车道", "硬路肩/土路肩", "土路肩"}));
    EXPECT_EQ(layout.right, QStringList{"行车道"});

    const EdgeStakeRow near = EdgeStakesAt(arc.line, *arc.profile, road, layout, 50);
    EXPECT_NEAR(near.left[2].height, 100.5 - 0.07 - 0.02 - 0.02, 1e-9);
    EXPECT_NEAR(near.right[0].height, 100.5 - 0.0525, 1e-9);
    // Halfway through the transition the third place has half its width.
    const EdgeStakeRow between = EdgeStakesAt(arc.line, *arc.profile, road, layout, 150);
    ASSERT_TRUE(between.left[2].present);
    EXPECT_NEAR(between.left[2].offset, -(3.5 + 0.875 + 0.25), 1e-12);
    const EdgeStakeRow far = EdgeStakesAt(arc.line, *arc.profile, road, layout, 250);
    EXPECT_TRUE(far.left[1].present);
    EXPECT_FALSE(far.left[2].present);
    const QStringList texts = EdgeStakeTexts(far);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(texts[i].isNull()) << i; // the outermost left place, written first
    EXPECT_EQ(texts[4], QStringLiteral("-4.25"));
    EXPECT_NEAR(far.left[1].height, 102.5 - 0.07 - 0.0225, 1e-9);
}

// The layer of a part a point is judged against: the surface, the top of a
// lower layer, the formation under the last one.
TEST(RoadLayers, LayerTopsAndTheFormation)
{
    RoadPoint lane;
    lane.partName = QStringLiteral("行车道");
    lane.layerTops = {100, 99.96, 99.9, 99.7}; // three layers
    RoadPoint earth;
    earth.partName = QStringLiteral("土路肩");
    earth.layerTops = {99.5};
    struct Case {
        const char *text;
        double lane;
        double earth; // NAN: refused
        const char *name;
    } cases[] = {
        {"1", 100, 99.5, "路面"},
        {"2", 99.96, NAN, "第2层顶"},
        {"3", 99.9, NAN, "第3层顶"},
        {"路床", 99.7, 99.5, "路床顶"},
    };
    for (const Case &c : cases) {
        const RoadLayer layer = ReadRoadLayer(QString::fromUtf8(c.text));
        EXPECT_EQ(RoadLayerText(layer), QString::fromUtf8(c.name));
        EXPECT_DOUBLE_EQ(LayerHeightAt(lane, layer), c.lane) << c.text;
        if (std::isnan(c.earth))
            EXPECT_EQ(FailureOf([&] { LayerHeightAt(earth, layer); }),
                      QStringLiteral("左侧土路肩只有0层结构层，没有") + QString::fromUtf8(c.name));
        else
            EXPECT_DOUBLE_EQ(LayerHeightAt(earth, layer), c.earth) << c.text;
    }
    EXPECT_EQ(FailureOf([&] { LayerHeightAt(lane, ReadRoadLayer(QStringLiteral("4"))); }),
              QStringLiteral("左侧行车道只有3层结构层，没有第4层顶"));
    for (const char *bad : {"0", "101", "路面层", "-1"})
        EXPECT_TRUE(FailureOf([&] { ReadRoadLayer(QString::fromUtf8(bad)); }).contains(QStringLiteral("应为1至100"))) << bad;
}
