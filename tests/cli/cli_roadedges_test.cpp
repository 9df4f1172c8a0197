// surveycalc-cli section --edges (the edge stakes of each station) and
// section --points --layer (cut or fill against a pavement layer), over the
// example line and the road fixtures (road-*.txt).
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

// Across the equation table the run lists the displayed stations and each
// break once with its note, as `stake --interval` does; the outer edges of
// the earth shoulders, 5 m out on the normal crown, are the stake run's side
// stakes 5 m left and right.
TEST(CliRoadEdges, IntervalAcrossEquationsMeetsTheSideStakes)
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
TEST(CliRoadEdges, StationListOnTheCurve)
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
TEST(CliRoadEdges, CutAndFillAgainstALayer)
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
TEST(CliRoadEdges, ImportWritesTheRoadTables)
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
