// surveycalc-cli section: design heights across the road at stations and
// offsets, and cut or fill of measured points, over the example line with a
// superelevated and widened curve (fixtures road-*.txt).
#include "clirunner.h"

#include <gtest/gtest.h>

namespace {

QStringList RoadTables()
{
    return {"--cross-section", Fixture("road-section.txt"), "--superelevation", Fixture("road-superelevation.txt"),
            "--widening", Fixture("road-widening.txt")};
}

} // namespace

// Station 150 lies on the full superelevation (4 %, about the inner, right,
// edge of the lanes) and full widening (0.6 m on the right). The profile gives
// 283.68 there; the right lane's edge before widening keeps its normal height
// 283.61, so the centre is at 283.61 + 3.5 * 0.04 = 283.75.
TEST(CliSection, StationsByOffsetsOnASuperelevatedCurve)
{
    const CliRun run = RunCli(QStringList{"section", "--station", "150", "--offset", "-3", "--offset", "-4.65",
                                          "--offset", "4", "--offset", "5.5", "--offset", "0"} + RoadTables());
    ASSERT_EQ(run.exitCode, 0) << run.errText().toStdString();
    const QList<QStringList> rows = run.rows();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0], (QStringList{"里程", "偏距", "X", "Y", "部位", "设计高程", "横坡(%)", "结构层顶高程"}));
    struct Expected {
        const char *offset, *part, *height, *fall;
    } expected[] = {
        {"-3", "行车道", "283.87", "4"},     // the outer lane rises outwards
        {"-4.65", "土路肩", "283.908", "-3"}, // the earth shoulder keeps its fall
        {"4", "行车道", "283.59", "-4"},     // the inner lane, widened to 4.1 m
        {"5.5", "土路肩", "283.53", "-4"},   // falls as steeply as the lanes
        {"0", "行车道", "283.75", "4"},      // the centre, taken on the left
    };
    for (int i = 0; i < 5; ++i) {
        const QStringList &r = rows[i + 1];
        EXPECT_EQ(r[0], "150");
        EXPECT_EQ(r[1], expected[i].offset);
        EXPECT_EQ(r[4], QString::fromUtf8(expected[i].part)) << i;
        EXPECT_EQ(r[5], expected[i].height) << i;
        EXPECT_EQ(r[6], expected[i].fall) << i;
    }
    // The layer tops below the surface of the right lane, 4 m out.
    EXPECT_EQ(rows[3][7], "283.55/283.49/283.29");
}

// The point that `section` puts at station 150, 4 m right, measured 0.1 m
// below its design height, comes back with its station, offset and 填0.1.
TEST(CliSection, MeasuredPointsRoundTrip)
{
    const CliRun at = RunCli(QStringList{"section", "--station", "150", "--offset", "4", "--offset", "-2"} + RoadTables());
    ASSERT_EQ(at.exitCode, 0) << at.errText().toStdString();
    const QList<QStringList> rows = at.rows();
    ASSERT_EQ(rows.size(), 3);
    const QByteArray points = QStringLiteral("P1,%1,%2,283.49\nP2,%3,%4,284\nfar,404490,598140,280\n")
                                  .arg(rows[1][2], rows[1][3], rows[2][2], rows[2][3])
                                  .toUtf8();
    const CliRun run = RunCli(QStringList{"section", "--points", "-"} + RoadTables(), points);
    EXPECT_EQ(run.exitCode, 1); // the far point is left out
    const QList<QStringList> out = run.rows();
    ASSERT_EQ(out.size(), 3);
    EXPECT_EQ(out[0], (QStringList{"name", "X", "Y", "H", "里程", "偏距", "侧别", "部位", "设计高程", "横坡(%)",
                                   "填挖高度", "填挖"}));
    EXPECT_EQ(out[1].mid(4), (QStringList{"150", "4", "右", "行车道", "283.59", "-4", "0.1", "填0.1"}));
    EXPECT_EQ(out[2].mid(4), (QStringList{"150", "-2", "左", "行车道", "283.83", "4", "-0.17", "挖0.17"}));
    EXPECT_TRUE(run.errText().contains("far")) << run.errText().toStdString();
    EXPECT_TRUE(run.errText().contains("超出")) << run.errText().toStdString();
}

TEST(CliSection, RefusesWhatItCannotDo)
{
    struct Case {
        const char *name;
        QStringList args;
        const char *message;
    };
    const QList<Case> cases = {
        {"no offset", {"section", "--station", "100"}, "section: give --offset"},
        {"points and offsets", {"section", "--points", "-", "--offset", "1"}, "either --points or stations"},
        {"nothing", {"section"}, "give --points FILE, or --station"},
        {"bad offset", {"section", "--station", "1", "--offset", "3m"}, "--offset: '3m' is not a valid"},
        {"missing table", {"section", "--station", "1", "--offset", "1", "--widening", Fixture("nonexistent.txt")},
         "--widening"},
        {"table that does not read", {"section", "--station", "1", "--offset", "1", "--superelevation", Fixture("road-section.txt")},
         "超高表第1行“全超高起点里程”"},
    };
    for (const Case &c : cases) {
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.name;
        EXPECT_EQ(run.errLines(), 1) << c.name << ": " << run.errText().toStdString();
        EXPECT_TRUE(run.errText().contains(QString::fromUtf8(c.message))) << c.name << ": " << run.errText().toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.name;
    }
    // An offset beyond the edge of the road leaves its rows out.
    const CliRun run = RunCli(QStringList{"section", "--station", "100", "--station", "350", "--offset", "9"} + RoadTables());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.rows().size(), 1);
    EXPECT_TRUE(run.errText().contains("超出左侧路基边缘") || run.errText().contains("超出右侧路基边缘"))
        << run.errText().toStdString();
}
