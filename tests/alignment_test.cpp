// Element table reading, lookup and the geometry engine on the example table.
#include "core/line/alignment.h"
#include "core/base/calcerror.h"
#include "core/designdata/exampletables.h"
#include "core/base/numberformat.h"
#include "core/files/texttable.h"

#include <gtest/gtest.h>
#include <cmath>
#include <utility>

using namespace survey;

namespace {
QString Text(double v) { return FormatGeneral(Round3(v)); }
}

TEST(ElementTable, CountAndFindOnExample)
{
    auto t = MakeExampleElementTable();
    EXPECT_EQ(CountElements(*t), 5);
    const struct { double station; int row; } cases[] = {
        {0, 1}, {81.018, 2}, {120, 2}, {357.14, 5}, {357.15, 0}, {-0.001, 0}, {203.755, 4}};
    Alignment a(*t);
    for (const auto &c : cases) {
        EXPECT_EQ(FindElement(*t, c.station), c.row) << c.station;
        EXPECT_EQ(a.find(c.station), c.row) << c.station;
    }
}

TEST(ElementTable, CountStopsAtBlankStartStation)
{
    auto t = MakeExampleElementTable();
    t->setCell(3, ElementColumn::StartStation, " ");
    EXPECT_EQ(CountElements(*t), 2);
    t->setCell(3, ElementColumn::StartStation, "  "); // two blanks count, and then fail to read
    EXPECT_EQ(CountElements(*t), 5);
    EXPECT_THROW(FindElement(*t, 10), ConversionError);
    EXPECT_THROW(Alignment(*t).find(10), ConversionError);
    t->setCell(1, ElementColumn::StartStation, QString());
    EXPECT_EQ(CountElements(*t), 0);
    EXPECT_EQ(Alignment(*t).find(10), 0);
}

TEST(ElementTable, LastMatchingRowWinsAlsoForOverlapsAndUnsortedRows)
{
    TextTable t(ElementColumn::Count, 1);
    FillTable(t, ElementTableHeader(),
              {{"a", "100", "200", "0", "0", "0", "", "0", "0"},
               {"b", "0", "100", "0", "0", "0", "", "0", "0"},
               {"c", "50", "150", "0", "0", "0", "", "0", "0"},
               {"d", "400", "300", "0", "0", "0", "", "0", "0"}, // reversed: holds nothing
               {"e", "500", "600", "0", "0", "0", "", "0", "0"}});
    Alignment a(t);
    for (double s : {0.0, 25.0, 50.0, 60.0, 100.0, 120.0, 150.0, 150.5, 200.0, 250.0, 300.0, 350.0, 500.0, 600.0, 601.0}) {
        EXPECT_EQ(a.find(s), FindElement(t, s)) << s;
    }
    EXPECT_EQ(a.find(60), 3);
    EXPECT_EQ(a.find(100), 3);
    EXPECT_EQ(a.find(160), 1);
    EXPECT_EQ(a.find(350), 0);
}

TEST(ElementTable, CacheFollowsEveryEdit)
{
    auto t = MakeExampleElementTable();
    Alignment a(*t);
    EXPECT_EQ(a.find(400), 0);
    t->setCell(5, ElementColumn::EndStation, "400");
    EXPECT_EQ(a.find(400), 5);
    t->setCell(5, ElementColumn::StartRadius, "1,5");
    EXPECT_THROW(a.find(10), ConversionError);
    try {
        a.find(10);
    } catch (const ConversionError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'1,5' is not a valid floating point value"));
    }
}

// The turn cell is read once, with the row: exactly "左" turns left and every
// other text right, as the engine compared the texts before the element
// carried its turn. An arc of 10 m at R 50 read from such a row turns its
// tangent by 10/50 rad that way.
TEST(ElementTable, TurnCellsAreReadByTheEngineRule)
{
    const char *cells[] = {"左", "右", "无", "", " ", " 左", "左 ", "\t左", "左左", "右左", "L", "left", "ZUO", "ｚ"};
    const double arcTurn = 10.0 / 50 * 180 / M_PI;
    for (const char *cell : cells) {
        const QString text = QString::fromUtf8(cell);
        SCOPED_TRACE("turn cell '" + std::string(cell) + "'");
        const bool left = text == QStringLiteral("左"); // the comparison the engine made
        EXPECT_EQ(TurnOfCell(text), left ? TurnDirection::Left : TurnDirection::Right);
        TextTable t(ElementColumn::Count, 2);
        t.setRowTexts(1, {"arc", "0", "10", "0", "0", "100", text, "50", "50"});
        const Tinput e = ReadElement(t, 1);
        EXPECT_EQ(e.turn, TurnOfCell(text));
        EXPECT_NEAR(ElementPoint(e, 10).azimuth - 100, left ? -arcTurn : arcTurn, 1e-9);
    }
    for (TurnDirection d : {TurnDirection::Left, TurnDirection::Right})
        EXPECT_EQ(TurnOfCell(TurnText(d)), d);
}

TEST(Engine, Station120OfExample)
{
    auto t = MakeExampleElementTable();
    Alignment a(*t);
    const auto p = a.pointAt(120);
    ASSERT_TRUE(p);
    EXPECT_EQ(Text(p->X), "404485.53");
    EXPECT_EQ(Text(p->Y), "598090.754");
    EXPECT_EQ(DmsWordsText(DegreesToDms(p->azimuth)), QStringLiteral("62度19分16.7秒"));
    EXPECT_FALSE(a.pointAt(357.2));
}

TEST(Engine, ElementEndsMeetTheNextStart)
{
    auto t = MakeExampleElementTable();
    for (int row = 1; row <= 4; ++row) {
        const Tinput e = ReadElement(*t, row);
        const Tinput next = ReadElement(*t, row + 1);
        const StakePoint p = ElementPoint(e, e.endStation);
        EXPECT_NEAR(p.X, next.startX, 0.005) << row;
        EXPECT_NEAR(p.Y, next.startY, 0.005) << row;
        EXPECT_NEAR(p.azimuth, next.startAzimuth, 0.001) << row;
    }
    const StakePoint p = ElementPoint(ReadElement(*t, 2), 131.884);
    EXPECT_EQ(Text(p.X), "404490.846");
    EXPECT_EQ(Text(p.Y), "598101.382");
    EXPECT_LT(ElementPoint(ReadElement(*t, 5), 357.14).azimuth, 86.5749444);
}

TEST(Engine, AzimuthCorrectionsAndDegenerateElements)
{
    Tinput straight{"s", 0, 10, 0, 0, 360, TurnDirection::Right, 0, 0};
    EXPECT_EQ(ElementPoint(straight, 5).azimuth, 360.0);
    straight.startAzimuth = 725;
    EXPECT_DOUBLE_EQ(ElementPoint(straight, 5).azimuth, 365.0);
    const StakePoint start = ElementPoint(straight, 0);
    EXPECT_EQ(start.X, 0.0);
    EXPECT_EQ(start.Y, 0.0);

    Tinput right{"r", 0, 10, 0, 0, 359.9, TurnDirection::Right, 50, 50};
    const double az = ElementPoint(right, 10).azimuth;
    EXPECT_GT(az, 0);
    EXPECT_LT(az, 20);
    Tinput left{"l", 0, 10, 0, 0, 0, TurnDirection::Left, 50, 50};
    EXPECT_GT(ElementPoint(left, 10).azimuth, 340);
    Tinput leadingBlank = right;
    leadingBlank.turn = TurnOfCell(QStringLiteral(" 左")); // not "左": turns right
    EXPECT_DOUBLE_EQ(ElementPoint(leadingBlank, 10).azimuth, ElementPoint(right, 10).azimuth);

    Tinput zeroLength{"z", 5, 5, 0, 0, 0, TurnDirection::Right, 0, 100};
    EXPECT_THROW(ElementPoint(zeroLength, 5), ArithmeticError);
    Tinput zeroArc{"z", 5, 5, 0, 0, 0, TurnDirection::Right, 100, 100};
    EXPECT_THROW(ElementPoint(zeroArc, 5), ArithmeticError);
}

TEST(Engine, TransitionWithEqualRadiiIsAnArc)
{
    // An arc of radius 100 over a quarter circle, from (0,0) heading +X, turning right (towards +Y).
    const double quarter = 100 * M_PI / 2;
    Tinput arc{"a", 0, quarter, 0, 0, 0, TurnDirection::Right, 100, 100};
    const StakePoint p = ElementPoint(arc, quarter);
    EXPECT_NEAR(p.X, 100, 1e-4);
    EXPECT_NEAR(p.Y, 100, 1e-4);
    EXPECT_NEAR(p.azimuth, 90, 1e-9);
    // Behind the start, the point lies on the same circle.
    const StakePoint back = ElementPoint(arc, -quarter);
    EXPECT_NEAR(back.X, -100, 1e-4);
    EXPECT_NEAR(back.Y, 100, 1e-4);
}

TEST(Engine, IntegrationThatCannotSettleFails)
{
    Tinput wild{"w", 0, 1e7, 0, 0, 0, TurnDirection::Right, 0.01, 0.01};
    EXPECT_THROW(ElementPoint(wild, 1e7), CalcError);
}

namespace {

// Normalised Fresnel integrals C(z) = int_0^z cos(pi u^2 / 2) du and S(z) (sin)
// by their power series, summed until the terms no longer count; good to about
// 1e-13 for the z below 2 used here.
std::pair<double, double> Fresnel(double z)
{
    const double w = M_PI / 2 * z * z;
    long double c = 0, s = 0;
    long double term = z; // (-1)^n w^(2n) / (2n)! * z for C; w^(2n+1) / (2n+1)! * z for S
    for (int n = 0; n < 60; ++n) {
        c += term / (4 * n + 1);
        term *= w / (2 * n + 1);
        s += term / (4 * n + 3);
        term *= -w / (2 * n + 2);
    }
    return {static_cast<double>(c), static_cast<double>(s)};
}

} // namespace

TEST(Engine, TransitionAgainstTheExactClothoid)
{
    // From a straight (start radius 0) to radius R over length L, heading +X and
    // turning right: the exact point is A sqrt(pi) (C(z), S(z)), A^2 = R L,
    // z = l / (A sqrt(pi)). Tolerances are the accuracy stated in core/line/geometry.h.
    const struct { const char *name; double R, L, tolerance; } cases[] = {
        {"R 260 / L 100", 260, 100, 0.00004},
        {"R 60 / L 500", 60, 500, 0.0001},
    };
    for (const auto &c : cases) {
        const Tinput spiral{"s", 0, c.L, 0, 0, 0, TurnDirection::Right, 0, c.R};
        const double scale = std::sqrt(c.R * c.L * M_PI);
        for (int k = 1; k <= 10; ++k) {
            const double l = c.L * k / 10;
            const auto [fc, fs] = Fresnel(l / scale);
            const StakePoint p = ElementPoint(spiral, l);
            EXPECT_NEAR(p.X, scale * fc, c.tolerance) << c.name << " at " << l;
            EXPECT_NEAR(p.Y, scale * fs, c.tolerance) << c.name << " at " << l;
            EXPECT_NEAR(p.azimuth, l * l / (2 * c.R * c.L) * 180 / M_PI, 1e-9) << c.name << " at " << l;
        }
    }
}
