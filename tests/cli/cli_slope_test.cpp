// surveycalc-cli slope: a measured point's report, points a row each, and the
// catch points of ground sections, over a straight line due north (X = 1000 +
// station, Y = 2000 + offset), a profile of 100 at station 0 rising 1 %, a
// level road 5 m each side, and the slope table of fixture slope-table.txt
// (fill 1:1.5 for 4 m, a 1 m berm, then 1:2; cut with a ditch 0.5 m wide and
// deep with 1:1 sides, then 1:1).
#include "clirunner.h"

#include "automation/codepage936.h"
#include "automation/dxffile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QStringList Tables()
{
    return {"--elements", Fixture("straight.txt"), "--profile", Fixture("grade.ini"), "--cross-section",
            Fixture("slope-section.txt"), "--slopes", Fixture("slope-table.txt")};
}

// Writes a file into the folder and gives its path; empty when it cannot.
QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

} // namespace

// 12 m right of station 50, 2 m below the road's edge (100.5): the toe lies
// 3 m out from the hinge on level ground, 8 m from the centre.
TEST(CliSlope, OnePointReport)
{
    const CliRun run = RunCli(QStringList{"slope", "--point", "1050,2012,98.5", "--guard", "1"} + Tables());
    ASSERT_EQ(run.exitCode, 0) << run.errText().toStdString();
    const QStringList lines = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    const QStringList expected = {
        "里程 50，右侧，填方，坡脚在第1级",
        "实测点：里程 50，距中线 12 米，高程 98.5；该处边坡高程 96.5，挖2", // on the berm after stage 1
        "预测坡脚：距中线 8 米，高程 98.5，X 1050，Y 2008",
        "移动：沿法线向内 4 米",
        "迭代 2 次，已收敛（相邻两次之差不大于 0.0005 米）",
        "护桩：坡脚外 1 米，距中线 9 米，X 1050，Y 2009",
        "坡脚至铰点各点（距中线，至坡脚平距，与坡脚高差）：",
        "  坡脚：8，0，0",
        "  铰点：5，3，+2",
    };
    EXPECT_EQ(lines, expected);

    // Two shots on ground falling 10 % outwards from 99.5 at the hinge:
    // d = 1 / (1/1.5 - 0.1); a cut on the left with its ditch in the report.
    const CliRun two = RunCli(QStringList{"slope", "--point", "1050.2,2009,99.1", "--shot", "1049.9,2007,99.3",
                                          "--station", "50"} + Tables());
    ASSERT_EQ(two.exitCode, 0) << two.errText().toStdString();
    const QStringList twoLines = QString::fromUtf8(two.out).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(twoLines[2], "预测坡脚：距中线 6.765 米，高程 99.324，X 1050，Y 2006.765") << twoLines.join('\n').toStdString();
    EXPECT_EQ(twoLines[3], "移动：沿法线向内 2.235 米，沿线向后 0.2 米");
    EXPECT_TRUE(twoLines[4].startsWith("迭代 3 次，已收敛")) << twoLines[4].toStdString();

    const CliRun cut = RunCli(QStringList{"slope", "--point", "1050,1990,102.5"} + Tables());
    ASSERT_EQ(cut.exitCode, 0) << cut.errText().toStdString();
    const QStringList cutLines = QString::fromUtf8(cut.out).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(cutLines[0], "里程 50，左侧，挖方，坡口在第1级");
    EXPECT_EQ(cutLines[2], "预测坡口：距中线 8.5 米，高程 102.5，X 1050，Y 1991.5");
    EXPECT_EQ(cutLines.mid(cutLines.size() - 5),
              (QStringList{"  坡口：8.5，0，0", "  边沟外缘：6.5，2，-2", "  沟底外侧：6，2.5，-2.5",
                           "  沟底内侧：5.5，3，-2.5", "  铰点：5，3.5，-2"}));
}

TEST(CliSlope, PointsARowEach)
{
    const QByteArray points = "P1,1050,2012,98.5\nP2,1050,1990,102.5\nroad,1050,2003,100\nfar,900,2010,90\n";
    const CliRun run = RunCli(QStringList{"slope", "--points", "-"} + Tables(), points);
    EXPECT_EQ(run.exitCode, 1);
    const QList<QStringList> rows = run.rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (QStringList{"name", "X", "Y", "H", "里程", "侧别", "填挖", "坡口坡脚", "位置", "实测偏距",
                                    "预测偏距", "预测高程", "预测X", "预测Y", "移距", "移动", "沿线", "该点填挖",
                                    "迭代", "收敛"}));
    EXPECT_EQ(rows[1].mid(4), (QStringList{"50", "右", "填方", "坡脚", "第1级", "12", "8", "98.5", "1050", "2008",
                                           "-4", "向内4", "0", "挖2", "2", "是"}));
    EXPECT_EQ(rows[2].mid(4, 11), (QStringList{"50", "左", "挖方", "坡口", "第1级", "-10", "-8.5", "102.5", "1050",
                                               "1991.5", "-1.5"}));
    EXPECT_TRUE(run.errText().contains("road") && run.errText().contains("实测点在路基范围内")) << run.errText().toStdString();
    EXPECT_TRUE(run.errText().contains("far")) << run.errText().toStdString();
}

// Station 40: a cut of 3 m on the left (ditch to 6.5, then 1:1 to 9.5) and on
// the right a fill on ground falling 10 %; station 60: 1.6 m of fill on the
// left, 5.6 m on the right (stage 1 to 11, the berm to 12, 1:2 to 15.2);
// station 80: ground that ends before either slope meets it.
TEST(CliSlope, GroundSectionsFromHdmAndFromPoints)
{
    const CliRun run = RunCli(QStringList{"slope", "--ground", Fixture("slope-ground.txt")} + Tables());
    EXPECT_EQ(run.exitCode, 1);
    const QList<QStringList> rows = run.rows();
    ASSERT_EQ(rows.size(), 5) << run.out.toStdString();
    EXPECT_EQ(rows[0], (QStringList{"里程", "侧别", "填挖", "坡口坡脚", "位置", "偏距", "X", "Y", "H"}));
    EXPECT_EQ(rows[1], (QStringList{"40", "左", "挖方", "坡口", "第1级", "-9.5", "1040", "1990.5", "103.4"}));
    EXPECT_EQ(rows[2], (QStringList{"40", "右", "填方", "坡脚", "第1级", "6.765", "1040", "2006.765", "99.224"}));
    EXPECT_EQ(rows[3], (QStringList{"60", "左", "填方", "坡脚", "第1级", "-7.4", "1060", "1992.6", "99"}));
    EXPECT_EQ(rows[4], (QStringList{"60", "右", "填方", "坡脚", "第2级", "15.2", "1060", "2015.2", "95"}));
    EXPECT_EQ(run.errLines(), 2) << run.errText().toStdString();
    EXPECT_TRUE(run.errText().contains("line 11 (station 80) 左侧: 地面线到距中线6米为止")) << run.errText().toStdString();

    // The same ground of station 40 as measured points across the road.
    const QByteArray shots = "a,1040.1,1970,103.4\nb,1039.9,1995,103.4\nc,1040,2005,99.4\nd,1040,2030,96.9\n";
    const CliRun points = RunCli(QStringList{"slope", "--ground-points", "-"} + Tables(), shots);
    ASSERT_EQ(points.exitCode, 0) << points.errText().toStdString();
    const QList<QStringList> pointRows = points.rows();
    ASSERT_EQ(pointRows.size(), 3);
    EXPECT_EQ(pointRows[1].mid(1), rows[1].mid(1));
    EXPECT_EQ(pointRows[2].mid(1), rows[2].mid(1));
    EXPECT_EQ(pointRows[1][0], "40"); // the mean of the four stations
}

// The same sections drawn: station 40's fill and 60's fill on the right make
// one 坡脚线; on the left 40 is a cut and 60 a fill, so no line joins them,
// and station 80 has no catch point on either side. Each catch point is also a
// point at (Y, X, H), as the table gives it.
TEST(CliSlope, GroundSectionsDrawnIntoADxf)
{
    QTemporaryDir dir;
    const QString dxf = dir.filePath("slopes.dxf");
    const CliRun run = RunCli(QStringList{"slope", "--ground", Fixture("slope-ground.txt"), "--dxf", dxf} + Tables());
    EXPECT_EQ(run.exitCode, 1) << run.errText().toStdString(); // station 80 is left out, as without --dxf
    const automation::Drawing d = automation::ReadDxf(dxf);
    ASSERT_EQ(d.polylines.size(), 1);
    ASSERT_EQ(d.polylines[0].vertices.size(), 2);
    const automation::CadPoint a = d.polylines[0].vertices[0], b = d.polylines[0].vertices[1];
    EXPECT_NEAR(a.x, 2006.765, 1e-3);
    EXPECT_NEAR(a.y, 1040, 1e-3);
    EXPECT_NEAR(a.z, 99.224, 1e-3);
    EXPECT_NEAR(b.x, 2015.2, 1e-3);
    EXPECT_NEAR(b.y, 1060, 1e-3);
    EXPECT_NEAR(b.z, 95, 1e-3);
    EXPECT_EQ(d.points.size(), 4);
    QFile f(dxf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const auto codePage936 = [](const QString &text) {
        QByteArray b;
        for (const char32_t c : text.toUcs4())
            b += automation::ToCodePage936(c);
        return b;
    };
    EXPECT_TRUE(bytes.contains(codePage936(QStringLiteral("坡脚线"))));
    EXPECT_TRUE(bytes.contains(codePage936(QStringLiteral("坡口线"))));

    // From measured points, and refused where it has nothing to draw from.
    const QByteArray shots = "a,1040.1,1970,103.4\nb,1039.9,1995,103.4\nc,1040,2005,99.4\nd,1040,2030,96.9\n";
    const QString fromPoints = dir.filePath("points.DXF");
    EXPECT_EQ(RunCli(QStringList{"slope", "--ground-points", "-", "--dxf", fromPoints} + Tables(), shots).exitCode, 0);
    EXPECT_EQ(automation::ReadDxf(fromPoints).points.size(), 2);
    const CliRun refused = RunCli(QStringList{"slope", "--points", "-", "--dxf", dxf} + Tables(), shots);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.errText().contains("--dxf goes with --ground or --ground-points")) << refused.errText().toStdString();
    const CliRun named = RunCli(QStringList{"slope", "--ground", Fixture("slope-ground.txt"), "--dxf", dir.filePath("a.csv")} + Tables());
    EXPECT_EQ(named.exitCode, 2);
    EXPECT_TRUE(named.errText().contains("--dxf needs a file name ending in .dxf")) << named.errText().toStdString();
    const CliRun unwritable = RunCli(QStringList{"slope", "--ground", Fixture("slope-ground.txt"), "--dxf", dir.filePath("no/such/folder/a.dxf")} + Tables());
    EXPECT_EQ(unwritable.exitCode, 2) << unwritable.errText().toStdString();
    EXPECT_TRUE(unwritable.errText().contains("cannot write")) << unwritable.errText().toStdString();
}

// Sections given out of station order (60, 20, 40) are joined along the
// route, not in the file's order back and forth across it: toes on level
// ground at 97, 3.2, 3.4 and 3.6 m below the edges at 1:1.5, so 9.8, 10.1 and
// 10.4 m out at stations 20, 40 and 60.
TEST(CliSlope, TheDxfLinesRunAlongTheRoute)
{
    QTemporaryDir dir;
    const QString ground =
        WriteFile(dir, "ground.txt", "BEGIN,60\n-30,97\n30,97\nBEGIN,20\n-30,97\n30,97\nBEGIN,40\n-30,97\n30,97\n");
    ASSERT_FALSE(ground.isEmpty());
    const QString dxf = dir.filePath("slopes.dxf");
    const CliRun run = RunCli(QStringList{"slope", "--ground", ground, "--dxf", dxf} + Tables());
    ASSERT_EQ(run.exitCode, 0) << run.errText().toStdString();
    ASSERT_EQ(run.rows().size(), 7);
    EXPECT_EQ(run.rows()[1][0], QStringLiteral("60")); // the table keeps the file's order
    const automation::Drawing d = automation::ReadDxf(dxf);
    ASSERT_EQ(d.polylines.size(), 2);
    const double offsets[] = {9.8, 10.1, 10.4};
    for (int side = 0; side < 2; ++side) {
        ASSERT_EQ(d.polylines[side].vertices.size(), 3);
        for (int k = 0; k < 3; ++k) {
            const automation::CadPoint v = d.polylines[side].vertices[k];
            EXPECT_NEAR(v.y, 1020 + 20 * k, 1e-3) << side << k; // northing: the station
            EXPECT_NEAR(v.x, 2000 + (side == 0 ? -1 : 1) * offsets[k], 1e-3) << side << k;
            EXPECT_NEAR(v.z, 97, 1e-3);
        }
    }
}

TEST(CliSlope, RefusesWhatItCannotDo)
{
    struct Case {
        const char *name;
        QStringList args;
        const char *message;
    };
    const QList<Case> cases = {
        {"no mode", {"slope"}, "slope: give one of --point"},
        {"two modes", {"slope", "--point", "1,2,3", "--ground", "g.txt"}, "slope: give one of --point"},
        {"shot alone", {"slope", "--points", "-", "--shot", "1,2,3"}, "--shot goes with --point"},
        {"point to a file", {"slope", "--point", "1,2,3", "--out", "a.csv"}, "--point prints its report"},
        {"group", {"slope", "--ground", "g.txt", "--group", "1"}, "--group goes with --ground-points"},
        {"bad point", {"slope", "--point", "1,2"}, "--point: '1,2' is not X,Y,H"},
        {"bad ground", {"slope", "--ground", Fixture("slope-badground.txt")}, "地面线第3行：高程 'x' 不是数字"},
        {"bad slopes", {"slope", "--point", "1050,2012,98", "--slopes", Fixture("slope-section.txt")},
         "边坡表第1行“填挖”"},
        {"on the road", {"slope", "--point", "1050,2004,98"}, "实测点在路基范围内：距中线4米，右侧铰点距中线5米"},
        {"guard inward", {"slope", "--point", "1050,2012,98.5", "--guard", "-1"}, "--guard: 护桩距离-1米：须大于0且不大于100米"},
        {"guard at the catch point", {"slope", "--points", "-", "--guard", "0"}, "--guard: 护桩距离0米"},
        {"guard off the map", {"slope", "--point", "1050,2012,98.5", "--guard", "1e308"}, "--guard: 护桩距离"},
    };
    for (const Case &c : cases) {
        QStringList args = c.args;
        if (!args.contains("--slopes") && args.size() > 1)
            args += Tables();
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.exitCode, 2) << c.name;
        EXPECT_EQ(run.errLines(), 1) << c.name << ": " << run.errText().toStdString();
        EXPECT_TRUE(run.errText().contains(QString::fromUtf8(c.message))) << c.name << ": " << run.errText().toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.name;
    }
}

// With station equations (100 = 150, then 250 = 200: a long chain) the
// example line's station 150 is displayed 200 on its first pass: the report,
// the rows and the ground sections speak displayed stations.
TEST(CliSlope, DisplayedStationsWithEquations)
{
    const QStringList equations = {"--equations", Fixture("equations.txt")};
    const CliRun run = RunCli(QStringList{"slope", "--point", "404486.856,598122.382,280", "--station", "200(1)"} + equations);
    ASSERT_EQ(run.exitCode, 0) << run.errText().toStdString();
    const QStringList lines = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines[0], "里程 200(1)，右侧，填方，坡脚在第1级");
    EXPECT_EQ(lines[3], "移动：沿法线向内 1.641 米"); // no move along the line: the shot is on the station
    const CliRun points = RunCli(QStringList{"slope", "--points", "-"} + equations, "P1,404486.856,598122.382,280\n");
    ASSERT_EQ(points.exitCode, 0) << points.errText().toStdString();
    EXPECT_EQ(points.rows()[1][4], "200(1)");
    QTemporaryDir dir;
    const QString hdm = WriteFile(dir, "ground.txt", "BEGIN,200(1)\n-30,288\n-5,287\n5,282\n30,280\n");
    ASSERT_FALSE(hdm.isEmpty());
    const CliRun ground = RunCli(QStringList{"slope", "--ground", hdm} + equations);
    ASSERT_EQ(ground.exitCode, 0) << ground.errText().toStdString();
    ASSERT_EQ(ground.rows().size(), 3);
    EXPECT_EQ(ground.rows()[1].mid(0, 4), (QStringList{"200(1)", "左", "挖方", "坡口"}));
    EXPECT_EQ(ground.rows()[2].mid(0, 4), (QStringList{"200(1)", "右", "填方", "坡脚"}));
}
