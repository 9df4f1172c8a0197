// surveycalc-cli section: design heights across the road at stations and
// offsets, cut or fill of measured points (against the surface or a pavement
// layer), the edge stakes of each station (--edges), over the example line
// with a superelevated and widened curve (fixtures road-*.txt); and the road
// tables import writes from LandXML.
#include "clirunner.h"

#include <QDir>
#include <QTemporaryDir>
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

// Across the equation table the run lists the displayed stations and each
// break once with its note, as `stake --interval` does; the outer edges of
// the earth shoulders, 5 m out on the normal crown, are the stake run's side
// stakes 5 m left and right.
TEST(CliSection, IntervalAcrossEquationsMeetsTheSideStakes)
{
    const QStringList common = {"--equations", Fixture("equations.txt"), "--interval", "50"};
    const CliRun edges = RunCli(QStringList{"section", "--edges", "--cross-section", Fixture("road-section.txt")} + common);
    const CliRun stakes = RunCli(QStringList{"stake", "--left", "5", "--right", "5"} + common);
    ASSERT_EQ(edges.exitCode, 0) << edges.errText().toStdString();
    ASSERT_EQ(stakes.exitCode, 0) << stakes.errText().toStdString();
    const QList<QStringList> e = edges.rows();
    const QList<QStringList> s = stakes.rows();
    ASSERT_EQ(e.size(), 9);
    ASSERT_EQ(e.size(), s.size());
    EXPECT_EQ(e[0].size(), 1 + 24 + 3 + 1);
    EXPECT_EQ(e[0].mid(0, 5), (QStringList{"里程", "左土路肩外边偏距", "左土路肩外边X", "左土路肩外边Y", "左土路肩外边高程"}));
    EXPECT_EQ(e[0].mid(13, 3), (QStringList{"中桩X", "中桩Y", "中桩设计高程"}));
    EXPECT_EQ(e[0].last(), "备注");
    for (int r = 1; r < e.size(); ++r) {
        EXPECT_EQ(e[r][0], s[r][0]) << r;           // the station, or the break
        EXPECT_EQ(e[r].last(), s[r].last()) << r;   // its note
        EXPECT_EQ(e[r][1], "-5");
        EXPECT_EQ(e[r].mid(2, 2), s[r].mid(1, 2)) << r; // left X, Y
        EXPECT_EQ(e[r].mid(25, 2), s[r].mid(3, 2)) << r; // right X, Y
        // The crown: the earth shoulder's edge 0.0225 + 0.015 + 0.07 below the centre.
        EXPECT_NEAR(e[r][4].toDouble(), e[r][15].toDouble() - 0.1075, 0.0011) << r;
    }
    EXPECT_EQ(e[3][0], "100=150");
    EXPECT_EQ(e[3].last(), "短链50m");

    // --interval alone runs the whole line; --from and --to narrow it.
    const CliRun whole = RunCli({"section", "--edges", "--interval", "100"});
    ASSERT_EQ(whole.exitCode, 0) << whole.errText().toStdString();
    EXPECT_EQ(whole.rows().size(), 1 + 4); // 0, 100, 200, 300
    const CliRun narrow = RunCli({"section", "--edges", "--from", "100", "--to", "150", "--interval", "25"});
    ASSERT_EQ(narrow.rows().size(), 1 + 3);
    EXPECT_EQ(narrow.rows()[3][0], "150");
}

// On the superelevated, widened curve at station 150 the rows carry the
// widened inner lane and the tilted section (tests/cli/cli_section_test.cpp
// has the same heights by offset).
TEST(CliSection, StationListOnTheCurve)
{
    const CliRun run = RunCli(QStringList{"section", "--edges", "--station", "150", "--station", "400"} + RoadTables());
    EXPECT_EQ(run.exitCode, 1); // 400 lies off the line
    const QList<QStringList> rows = run.rows();
    ASSERT_EQ(rows.size(), 2);
    const QStringList &r = rows[1];
    EXPECT_EQ(r[0], "150");
    EXPECT_EQ(r.mid(9, 4), (QStringList{"-3.5", "404501.29", "598116.733", "283.89"})); // left lane edge
    EXPECT_EQ(r[15], "283.75");                                                          // the centre
    EXPECT_EQ(r[16], "4.1");                                                             // the widened right lane
    EXPECT_EQ(r[19], "283.586");
    EXPECT_TRUE(run.errText().contains("400")) << run.errText().toStdString();
}

// The point section puts at station 150, 4 m right (the lane: tops 283.59,
// 283.55, 283.49, bottom 283.29), measured at 283.40, against each layer; a
// point on the earth shoulder, which has no layers, is left out for layer 2.
TEST(CliSection, CutAndFillAgainstALayer)
{
    const CliRun at = RunCli(QStringList{"section", "--station", "150", "--offset", "4", "--offset", "5.5"} + RoadTables());
    ASSERT_EQ(at.exitCode, 0) << at.errText().toStdString();
    const QList<QStringList> p = at.rows();
    const QByteArray points = QStringLiteral("lane,%1,%2,283.40\nearth,%3,%4,283.40\n")
                                  .arg(p[1][2], p[1][3], p[2][2], p[2][3])
                                  .toUtf8();
    struct Case {
        const char *layer;
        const char *name;
        const char *design;
        const char *fill;
        const char *text;
    } cases[] = {
        {"1", "路面", "283.59", "0.19", "填0.19"},
        {"3", "第3层顶", "283.49", "0.09", "填0.09"},
        {"路床", "路床顶", "283.29", "-0.11", "挖0.11"},
    };
    for (const Case &c : cases) {
        const CliRun run = RunCli(QStringList{"section", "--points", "-", "--layer", QString::fromUtf8(c.layer)} + RoadTables(), points);
        const QList<QStringList> rows = run.rows();
        ASSERT_GE(rows.size(), 2) << c.layer << run.errText().toStdString();
        EXPECT_EQ(rows[0].mid(7), (QStringList{"部位", "层位", "设计高程", "横坡(%)", "填挖高度", "填挖"}));
        EXPECT_EQ(rows[1].mid(7), (QStringList{"行车道", QString::fromUtf8(c.name), c.design, "-4", c.fill, QString::fromUtf8(c.text)}))
            << c.layer;
    }
    const CliRun second = RunCli(QStringList{"section", "--points", "-", "--layer", "2"} + RoadTables(), points);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.rows().size(), 2);
    EXPECT_TRUE(second.errText().contains("右侧土路肩只有0层结构层")) << second.errText().toStdString();
    // The formation of a part without layers is its surface.
    const CliRun formation = RunCli(QStringList{"section", "--points", "-", "--layer", "路床"} + RoadTables(), points);
    ASSERT_EQ(formation.rows().size(), 3);
    EXPECT_EQ(formation.rows()[2][9], p[2][5]);

    for (const QStringList &args : {QStringList{"section", "--points", "-", "--layer", "0"},
                                    QStringList{"section", "--station", "1", "--offset", "1", "--layer", "2"},
                                    QStringList{"section", "--edges", "--station", "1", "--offset", "1"},
                                    QStringList{"section", "--edges"}}) {
        const CliRun bad = RunCli(args, points);
        EXPECT_EQ(bad.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_EQ(bad.errLines(), 1) << bad.errText().toStdString();
    }
}

// import writes the designed cross-sections and the superelevation of a
// LandXML file as road tables that section reads: the left edge of the
// travelled way at station 0, 12 ft out at -2 %, lies 0.24 below the profile's
// 100 (tests/landxml/road_sections.xml; the LandXML import itself is tested
// in tests/landxml_road_test.cpp).
TEST(CliSection, ImportWritesTheRoadTables)
{
    QTemporaryDir dir;
    const QString elements = dir.filePath("el.txt"), profile = dir.filePath("pr.ini");
    const QString section = dir.filePath("xs.txt"), super = dir.filePath("se.txt");
    const CliRun imp = RunCli({"import", QStringLiteral(LANDXML_FIXTURES "/road_sections.xml"), "--elements-out", elements,
                               "--profile-out", profile, "--cross-section-out", section, "--superelevation-out", super});
    ASSERT_EQ(imp.exitCode, 0) << imp.errText().toStdString();
    EXPECT_TRUE(imp.errText().contains("5 of 6 designed cross-sections")) << imp.errText().toStdString();
    EXPECT_TRUE(imp.errText().contains("开放断面线")) << imp.errText().toStdString();
    const QStringList tables = {"--elements", elements, "--profile", profile, "--cross-section", section};
    const CliRun run = RunCli(QStringList{"section", "--station", "0", "--offset", "-12", "--offset", "13.5"} + tables);
    ASSERT_EQ(run.exitCode, 0) << run.errText().toStdString();
    const QList<QStringList> rows = run.rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].mid(4, 4), (QStringList{"Pave1", "99.76", "-2", "99.51/99.09"}));
    EXPECT_EQ(rows[2].mid(4, 3), (QStringList{"Curb-Flowline_Gutter", "99.67", "-6"}));
    const CliRun withSuper = RunCli(QStringList{"section", "--station", "300", "--offset", "5", "--superelevation", super} + tables);
    EXPECT_EQ(withSuper.exitCode, 0) << withSuper.errText().toStdString();
}
