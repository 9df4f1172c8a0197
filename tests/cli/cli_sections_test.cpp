// surveycalc-cli excavation --sections: points judged on the section their
// station is assigned, against a chosen layer; areas in the summary.
#include "clirunner.h"
#include "../sectionfixture.h"

#include "core/designdata/exampletables.h"
#include "core/files/gridfile.h"
#include "core/road/superelevationtable.h"
#include "core/stations/equationtable.h"
#include "core/tunnel/sectioncheck.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sectionfixture;

namespace {

// The generated tunnel's files in a folder: the assignment, its outlines
// beside it, the equation table and a point file.
struct TunnelFiles {
    QTemporaryDir dir;
    QString assignment = dir.filePath(QStringLiteral("断面分配.txt"));
    QString equations = dir.filePath(QStringLiteral("断链.txt"));
    QString points = dir.filePath(QStringLiteral("scan.csv"));

    TunnelFiles()
    {
        SaveGridFile(*AssignmentTable(), assignment);
        for (const auto &[name, lines] : {std::pair{QStringLiteral("A"), OutlineA()}, std::pair{QStringLiteral("B"), OutlineB()}}) {
            TextTable outline(9, 0);
            ApplyGridLines(outline, lines);
            SaveGridFile(outline, dir.filePath(name));
        }
        auto eq = MakeEquationTable();
        eq->setRowCount(2);
        eq->setRowTexts(1, {"200", "250"});
        SaveGridFile(*eq, equations);
    }

    void writePoints(const std::vector<std::pair<QString, ScanPoint>> &list) const
    {
        QFile f(points);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const auto &[name, p] : list)
            f.write((name + QLatin1Char(',') + FormatGeneral(p.x, QLatin1Char('.')) + QLatin1Char(',')
                     + FormatGeneral(p.y, QLatin1Char('.')) + QLatin1Char(',') + FormatGeneral(p.z, QLatin1Char('.'))
                     + QLatin1Char('\n'))
                        .toUtf8());
    }

    QStringList args(const QStringList &more) const
    {
        return QStringList{"excavation", "--sections", assignment, "--equations", equations, "--points", points} + more;
    }
};

} // namespace

TEST(CliSections, PointsJudgedOnTheirOwnSectionAndLayer)
{
    const TunnelFiles files;
    const World w;
    // 7 m above the base point on the axis, on both sides of the change at
    // internal 150 (A, then B), and at 255 (displayed 305), which no range holds.
    files.writePoints({{"a", w.at(149.5, 7, 0)}, {"b", w.at(150.5, 7, 0)}, {"gap", w.at(255, 7, 0)},
                       {"wall", w.at(210, 1, -6.7)}});
    const CliRun r = RunCli(files.args({"--layer", "初支"}));
    ASSERT_TRUE(r.finishedNormally);
    EXPECT_EQ(r.exitCode, 1); // the point in the gap is left out
    EXPECT_TRUE(r.errText().contains("no section is assigned at station 305")) << r.errText().toStdString();
    const auto rows = r.rows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].size(), 14);
    const struct { const char *name; const char *verdict; const char *outline; const char *place; } expected[] = {
        {"a", "欠挖0.55", "A", "149.5"},    // 7 - 7 = 0 from A's inner outline, 初支 at 0.45 + 0.1
        {"b", "欠挖1.4", "B", "150.5"},     // 7 - 8 = -1 from B's, 初支 at 0.35 + 0.05
        {"wall", "超挖0.3", "B", "260"},    // 0.7 beside B's left wall; internal 210 is displayed 260
    };
    for (int k = 0; k < 3; ++k) {
        const QStringList &row = rows[k + 1];
        EXPECT_EQ(row[0], expected[k].name);
        EXPECT_EQ(row[4], QString::fromUtf8(expected[k].verdict)) << expected[k].name;
        EXPECT_EQ(row[6], QString::fromUtf8(expected[k].place)) << expected[k].name;
        EXPECT_EQ(row[9], QString::fromUtf8(expected[k].outline)) << expected[k].name;
        EXPECT_EQ(row[11], "初支");
    }
    EXPECT_EQ(rows[1][13], "侵入二衬"); // 0 from the inner outline, inside the lining's 0.45
    EXPECT_EQ(rows[2][13], "侵入净空");
}

TEST(CliSections, SummaryHasAreasPerBandAndSection)
{
    const TunnelFiles files;
    const World w;
    std::vector<std::pair<QString, ScanPoint>> list;
    const double a = 0.1; // outside A's excavation line (0.8) all round
    for (int station = 120; station <= 121; ++station)
        for (int i = 0; i <= 180; ++i) {
            const Polar p = OnArc(kCentreA, kRadiusA + 0.8 + a, 0.02 + (kPi - 0.04) * i / 180);
            list.push_back({QStringLiteral("p%1").arg(list.size()), w.at(station, p.xn, p.yn)});
        }
    files.writePoints(list);
    const QStringList args = {"excavation", "--sections", files.assignment, "--points", files.points, "--summary"};
    // Without the equations the assignment's K0+150 is internal 150 as well: A still holds 120 and 121.
    const CliRun r = RunCli(args);
    ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
    const auto rows = r.rows();
    ASSERT_GE(rows.size(), 3);
    const int over = static_cast<int>(rows[0].indexOf("超挖面积(m²)"));
    const int volume = static_cast<int>(rows[0].indexOf("至下一断面超挖方量(m³)"));
    ASSERT_GT(over, 0);
    const double R = kRadiusA + 0.8;
    const double sector = (kPi - 0.04) / 2 * ((R + a) * (R + a) - R * R);
    EXPECT_NEAR(rows[1][over].toDouble(), sector, 0.01 * sector);
    EXPECT_EQ(rows[1][2], "A");
    EXPECT_NEAR(rows[1][volume].toDouble(), sector, 0.01 * sector); // 1 m to the next band, same area
    EXPECT_EQ(rows[2][volume], "");                                  // the last band
    EXPECT_EQ(rows[3][0], "全部");
    EXPECT_EQ(rows[3].last(), "平均断面法");
}

// With --equations the summary's bands are displayed ones: a short chain
// 199.7 = 200.2 cuts them, and no volume is taken across the break, though
// the bands of internal 199.6 and 199.9 (displayed 199.6 and 200.4) are
// numbered 200 either way. The band cut short at 199.7 has its section at
// its centre, 199.6, 0.6 m from the one before.
TEST(CliSections, SummaryBandsAcrossTheBreakAreNotNeighbours)
{
    const TunnelFiles files;
    const World w;
    const QString equations = files.dir.filePath(QStringLiteral("短链.txt"));
    auto eq = MakeEquationTable();
    eq->setRowCount(2);
    eq->setRowTexts(1, {"199.7", "200.2"});
    SaveGridFile(*eq, equations);
    std::vector<std::pair<QString, ScanPoint>> list;
    const double out = 0.6 + 0.1; // 0.1 beyond B's excavation line all round
    for (double station : {199.0, 199.6, 199.9}) {
        const auto add = [&](double xn, double yn) {
            list.push_back({QStringLiteral("p%1").arg(list.size()), w.at(station, xn, yn)});
        };
        for (int i = 0; i < 20; ++i) { // the walls, from their feet up
            add(kWallB * (i + 0.5) / 20, kRadiusB + out);
            add(kWallB * (i + 0.5) / 20, -kRadiusB - out);
        }
        for (int i = 0; i <= 180; ++i) {
            const Polar p = OnArc(kWallB, kRadiusB + out, kPi * i / 180);
            add(p.xn, p.yn);
        }
    }
    files.writePoints(list);
    const QStringList args = {"excavation", "--sections", files.assignment, "--points", files.points, "--summary"};
    const CliRun displayed = RunCli(args + QStringList{"--equations", equations});
    const CliRun internal = RunCli(args);
    ASSERT_EQ(displayed.exitCode, 0) << displayed.errText().toStdString();
    ASSERT_EQ(internal.exitCode, 0) << internal.errText().toStdString();
    const auto d = displayed.rows();
    const auto i = internal.rows();
    const int area = static_cast<int>(d[0].indexOf("超挖面积(m²)"));
    const int volume = static_cast<int>(d[0].indexOf("至下一断面超挖方量(m³)"));
    ASSERT_GT(area, 0);
    ASSERT_GE(d.size(), 3);
    ASSERT_GE(i.size(), 3);
    ASSERT_GE(d.size(), 4);
    EXPECT_EQ(d[1].mid(0, 3), (QStringList{"198.5", "199.5", "B"}));
    EXPECT_EQ(d[2].mid(0, 3), (QStringList{"199.5", "199.7", "B"})); // to the back station
    EXPECT_EQ(d[3].mid(0, 3), (QStringList{"200.2", "200.5", "B"})); // from the ahead station
    EXPECT_EQ(i[1].mid(0, 2), (QStringList{"198.5", "199.5"}));
    EXPECT_EQ(i[2].mid(0, 2), (QStringList{"199.5", "200.5"}));
    for (int k = 1; k <= 3; ++k)
        ASSERT_NE(d[k][area], "") << k;
    const double spacing = 0.6;
    EXPECT_NEAR(d[1][volume].toDouble(), (d[1][area].toDouble() + d[2][area].toDouble()) / 2 * spacing, 0.001);
    EXPECT_EQ(d[2][volume], "");
    EXPECT_NEAR(i[1][volume].toDouble(), (i[1][area].toDouble() + i[2][area].toDouble()) / 2, 0.001);
}

TEST(CliSections, RefusedCommandLines)
{
    const TunnelFiles files;
    files.writePoints({});
    const struct { QStringList args; const char *says; } cases[] = {
        {files.args({"--section", files.dir.filePath("A")}), "give one of the two"},
        {files.args({"--layer", "shotcrete"}), "--layer"},
        {{"excavation", "--points", files.points, "--layer", "初支"}, "need --sections"},
        {files.args({"--max-gap", "5"}), "--max-gap limits the areas of --summary"},
        {{"excavation", "--points", files.points, "--sections", files.dir.filePath("none.txt")}, "section assignment file"},
    };
    for (const auto &c : cases) {
        const CliRun r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.says;
        EXPECT_TRUE(r.errText().contains(QString::fromUtf8(c.says))) << r.errText().toStdString();
    }
    // An outline file missing: the row naming it is said.
    QFile::remove(files.dir.filePath("B"));
    const CliRun missing = RunCli(files.args({}));
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.errText().contains("断面分配表第2行“断面轮廓”")) << missing.errText().toStdString();
}

// One range over the whole route with the example outline and no layers:
// every point gets the one-click window's texts, as the run without it.
TEST(CliSections, OneRangeOfTheOneOutlineIsTheOneClickRun)
{
    QTemporaryDir dir;
    SaveGridFile(*MakeExampleSectionTable(), dir.filePath("example.log"));
    auto t = MakeSectionAssignmentTable();
    t->setRowCount(2);
    t->setRowTexts(1, {"0", "357.14", "example.log", "", "0", "0", "0"});
    const QString assignment = dir.filePath("one.txt");
    SaveGridFile(*t, assignment);
    const CliRun plain = RunCli({"excavation", "--points", Fixture("scan.csv")});
    const CliRun sections =
        RunCli({"excavation", "--points", Fixture("scan.csv"), "--sections", assignment, "--layer", "inner"});
    ASSERT_EQ(sections.exitCode, plain.exitCode) << sections.errText().toStdString();
    EXPECT_EQ(sections.errText(), plain.errText());
    const auto p = plain.rows();
    const auto s = sections.rows();
    ASSERT_EQ(s.size(), p.size());
    ASSERT_GT(s.size(), 2);
    for (qsizetype k = 0; k < s.size(); ++k)
        EXPECT_EQ(s[k].mid(0, 9), p[k]) << k;
}

// --before and --after: 初支 sprayed on A's arc at internal 120 (displayed
// 120), 0.2 m thick over the crown where the rock lay 0.1 m outside the
// excavation line; the point past the profile before is left out.
TEST(CliSections, ThicknessBetweenTwoScans)
{
    const TunnelFiles files;
    const World w;
    const double R = kRadiusA + 0.8;
    std::vector<std::pair<QString, ScanPoint>> before, after;
    for (int d = 30; d <= 150; d += 5) {
        const Polar p = OnArc(kCentreA, R + 0.1, d * kPi / 180);
        before.push_back({QStringLiteral("r%1").arg(d), w.at(120, p.xn, p.yn)});
    }
    for (const int d : {60, 90, 120, 170}) {
        const double t = d == 90 ? 0.2 : 0.26;
        const Polar p = OnArc(kCentreA, R + 0.1 - t, (d + 2) * kPi / 180);
        after.push_back({QStringLiteral("s%1").arg(d), w.at(120, p.xn, p.yn)});
    }
    files.writePoints(before);
    const QString beforeFile = files.dir.filePath(QStringLiteral("before.csv"));
    ASSERT_TRUE(QFile::rename(files.points, beforeFile));
    files.writePoints(after);
    const QStringList args{"excavation", "--sections", files.assignment, "--equations", files.equations,
                           "--before", beforeFile, "--after", files.points};
    const CliRun r = RunCli(args);
    ASSERT_TRUE(r.finishedNormally);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errText().contains(QStringLiteral("超出前次扫描范围"))) << r.errText().toStdString();
    const auto rows = r.rows();
    ASSERT_EQ(rows.size(), 4); // the header and three points
    EXPECT_EQ(rows[0][9], QStringLiteral("厚度(m)"));
    const struct { const char *name; double thickness; const char *verdict; } expected[] = {
        {"s60", 0.26, "合格"}, {"s90", 0.2, "厚度不足"}, {"s120", 0.26, "合格"}};
    for (int k = 0; k < 3; ++k) {
        const QStringList &row = rows[k + 1];
        EXPECT_EQ(row[0], QString::fromUtf8(expected[k].name));
        EXPECT_EQ(row[5], QStringLiteral("A"));
        EXPECT_EQ(row[7], QStringLiteral("初支"));
        EXPECT_NEAR(row[9].toDouble(), expected[k].thickness, 0.002) << row.join(',').toStdString();
        EXPECT_EQ(row[10], QStringLiteral("0.25"));
        EXPECT_EQ(row[11], QString::fromUtf8(expected[k].verdict));
    }

    // The summary: the band at 120 and the whole scan (nothing after the
    // chain here, so the same without the equations).
    QStringList summary = args;
    summary.removeAt(summary.indexOf("--equations") + 1);
    summary.removeAll("--equations");
    const CliRun s = RunCli(summary + QStringList{"--summary"});
    ASSERT_TRUE(s.finishedNormally);
    const auto srows = s.rows();
    ASSERT_EQ(srows.size(), 3) << s.errText().toStdString();
    EXPECT_EQ(srows[1].mid(0, 6), (QStringList{"119.5", "120.5", "A", "Ⅴa", "4", "3"}));
    EXPECT_EQ(srows[1][10], QStringLiteral("1"));
    EXPECT_EQ(srows[2][0], QStringLiteral("全部"));

    // Both scans or neither, and not with --points.
    for (const char *given : {"--after", "--before"}) {
        const CliRun half = RunCli({"excavation", "--sections", files.assignment, given, files.points});
        EXPECT_EQ(half.exitCode, 2) << given;
        EXPECT_TRUE(half.errText().contains("give both")) << half.errText().toStdString();
    }
}

// --before --after --summary with --equations: the thickness bands are cut
// in displayed stations, as the scan statistics are. Both scans stand on B
// at internal 199.3, 199.8, 200.3 and 200.8 across the short chain 200 =
// 250, with 初支 (design 0.2) sprayed 0.15, 0.18, 0.25 and 0.3 thick. By
// hand, with 1 m bands centred on whole displayed metres and cut at the
// chain's back (200) and ahead (250) stations:
//   199.3 -> 198.5..199.5   199.8 -> 199.5..200 (back station)
//   250.3 -> 250..250.5 (ahead station)   250.8 -> 250.5..251.5
// and without the equations 199.8 and 200.3 share the band 199.5..200.5.
TEST(CliSections, ThicknessSummaryBandsAcrossAShortChain)
{
    const TunnelFiles files;
    const World w;
    const double R = kRadiusB + 0.6; // B's excavation line
    const double stations[] = {199.3, 199.8, 200.3, 200.8};
    const double sprayed[] = {0.15, 0.18, 0.25, 0.3};
    std::vector<std::pair<QString, ScanPoint>> before, after;
    for (int k = 0; k < 4; ++k) {
        for (int d = 30; d <= 150; d += 10) {
            const Polar p = OnArc(kWallB, R + 0.1, d * kPi / 180);
            before.push_back({QStringLiteral("r%1").arg(before.size()), w.at(stations[k], p.xn, p.yn)});
        }
        for (int d = 52; d <= 132; d += 20) {
            const Polar p = OnArc(kWallB, R + 0.1 - sprayed[k], d * kPi / 180);
            after.push_back({QStringLiteral("s%1").arg(after.size()), w.at(stations[k], p.xn, p.yn)});
        }
    }
    files.writePoints(before);
    const QString beforeFile = files.dir.filePath(QStringLiteral("before.csv"));
    ASSERT_TRUE(QFile::rename(files.points, beforeFile));
    files.writePoints(after);
    const QStringList args{"excavation", "--sections", files.assignment, "--before", beforeFile,
                           "--after", files.points, "--summary"};
    const CliRun displayed = RunCli(args + QStringList{"--equations", files.equations});
    ASSERT_EQ(displayed.exitCode, 0) << displayed.errText().toStdString();
    const auto d = displayed.rows();
    ASSERT_EQ(d.size(), 6) << displayed.errText().toStdString(); // the header, four bands, 全部
    const struct { const char *from, *to; double thickness; const char *thin; } hand[] = {
        {"198.5", "199.5", 0.15, "5"}, {"199.5", "200", 0.18, "5"}, {"250", "250.5", 0.25, "0"}, {"250.5", "251.5", 0.3, "0"}};
    for (int k = 0; k < 4; ++k) {
        const QStringList &row = d[k + 1];
        EXPECT_EQ(row.mid(0, 6), (QStringList{hand[k].from, hand[k].to, "B", "Ⅳa", "5", "5"})) << k;
        for (int c : {6, 7, 8})
            EXPECT_NEAR(row[c].toDouble(), hand[k].thickness, 0.002) << k << " column " << c;
        EXPECT_EQ(row[9], QStringLiteral("0.2"));
        EXPECT_EQ(row[10], QString::fromUtf8(hand[k].thin)) << k;
    }
    EXPECT_EQ(d[5].mid(0, 6), (QStringList{"全部", "", "", "", "20", "20"}));
    EXPECT_EQ(d[5][10], QStringLiteral("10"));

    // Without the equations the two points either side of the chain share a band.
    const CliRun internal = RunCli(args);
    ASSERT_EQ(internal.exitCode, 0) << internal.errText().toStdString();
    const auto i = internal.rows();
    ASSERT_EQ(i.size(), 5);
    EXPECT_EQ(i[2].mid(0, 6), (QStringList{"199.5", "200.5", "B", "Ⅳa", "10", "10"}));
    EXPECT_NEAR(i[2][6].toDouble(), 0.18, 0.002);
    EXPECT_NEAR(i[2][7].toDouble(), 0.25, 0.002);

    // The profiles before are cut in the same bands: with no scan before at
    // 200.3, its points after have none in 250..250.5 with the equations,
    // and are measured on 199.8's profile in the band they share without.
    std::vector<std::pair<QString, ScanPoint>> beforeButOne;
    for (size_t k = 0; k < before.size(); ++k)
        if (k / 13 != 2)
            beforeButOne.push_back(before[k]);
    const QString afterFile = files.dir.filePath(QStringLiteral("after.csv"));
    ASSERT_TRUE(QFile::rename(files.points, afterFile));
    files.writePoints(beforeButOne);
    const QStringList rows{"excavation", "--sections", files.assignment, "--before", files.points, "--after", afterFile};
    const CliRun cut = RunCli(rows + QStringList{"--equations", files.equations});
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_EQ(cut.rows().size(), 16) << cut.errText().toStdString(); // the header and 15 points
    EXPECT_EQ(cut.errText().count(QStringLiteral("该断面无前次扫描点")), 5) << cut.errText().toStdString();
    const CliRun shared = RunCli(rows);
    EXPECT_EQ(shared.exitCode, 0) << shared.errText().toStdString();
    EXPECT_EQ(shared.rows().size(), 21);
}

// check --sections: the generated tunnel's gap between K0+300 and K0+310,
// and A's feet 1.5 m above the road its origin stands on.
TEST(CliSections, CheckNamesTheGapAndTheFeet)
{
    const TunnelFiles files;
    const QString elements = files.dir.filePath(QStringLiteral("线路.txt"));
    SaveGridFile(*MakeExampleElementTable(), elements);
    const CliRun r = RunCli({"check", "--elements", elements, "--equations", files.equations, "--sections", files.assignment});
    ASSERT_TRUE(r.finishedNormally);
    EXPECT_EQ(r.exitCode, 1);
    const QString out = QString::fromUtf8(r.out);
    EXPECT_TRUE(out.contains(QStringLiteral("line 5, field 1 (起点里程): no section assigned over 10 m from the end of "
                                            "line 4 (continuous stations 250 to 260)")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("line 2, field 9 (原点高差(m)): the outline's right foot (Xn 1.5) lies 1500 mm "
                                            "above the road surface")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("line 5, field 9 (原点高差(m)): the outline's left foot (Xn 0) lies 300 mm above")))
        << out.toStdString();
    // The gap and both feet of rows 1 and 3 (A) and 4 (B raised by its origin).
    EXPECT_EQ(out.count(QStringLiteral("section assignment file")), 7) << out.toStdString();
}

// A section turned with the road: A over K0+100..K0+150 turned by the
// superelevation's full 4 % falling to the right, atan(-0.04), about
// (Xn -0.5, Yn -2). Points a known amount outside the turned excavation line
// are judged that amount out; without --superelevation the run is refused.
TEST(CliSections, ASectionTurnedWithTheSuperelevation)
{
    const TunnelFiles files;
    const QString assignment = files.dir.filePath(QStringLiteral("旋转.txt"));
    auto table = MakeSectionAssignmentTable();
    table->addRow();
    table->setRowTexts(1, {"K0+100", "K0+150", "A", "Ⅴa", "0.45", "0.25", "0.1", "", "", "是", "-0.5", "-2"});
    SaveGridFile(*table, assignment);
    const QString super = files.dir.filePath(QStringLiteral("超高.txt"));
    auto superTable = MakeSuperelevationTable();
    superTable->addRow();
    superTable->setRowTexts(1, {"JD1", "0", "10", "340", "350", "4", "-4", "", "", "", ""});
    SaveGridFile(*superTable, super);

    const World w;
    const double theta = std::atan(-0.04);
    const double amounts[] = {0.12, -0.05, 0.3};
    std::vector<std::pair<QString, ScanPoint>> points;
    for (int k = 0; k < 3; ++k) {
        const Polar p = OnArc(kCentreA, kRadiusA + 0.8 + amounts[k], 0.5 + k);
        const double u = p.yn + 2, v = p.xn + 0.5;
        points.push_back({QStringLiteral("p%1").arg(k),
                          w.at(110 + 10 * k, -0.5 + u * std::sin(theta) + v * std::cos(theta),
                               -2 + u * std::cos(theta) - v * std::sin(theta))});
    }
    files.writePoints(points);
    const QStringList args{"excavation", "--sections", assignment, "--points", files.points};
    const CliRun r = RunCli(args + QStringList{"--superelevation", super});
    ASSERT_TRUE(r.finishedNormally);
    EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
    const auto rows = r.rows();
    ASSERT_EQ(rows.size(), 4);
    for (int k = 0; k < 3; ++k) {
        const QString verdict = rows[k + 1][4];
        const double amount = verdict.mid(2).toDouble() * (verdict.startsWith(QStringLiteral("超挖")) ? 1 : -1);
        EXPECT_NEAR(amount, amounts[k], kMillimetre) << verdict.toStdString();
    }
    const CliRun refused = RunCli(args);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.errText().contains("give --superelevation FILE")) << refused.errText().toStdString();
}

// --summary --by-type: a row per section type, in order along the tunnel,
// each with the length its ranges hold. The summary counts bands of
// continuous stations, so the run leaves out the equations: B holds
// K0+150..K0+290 and K0+310..K0+350, 180 m.
TEST(CliSections, SummaryBySectionType)
{
    const TunnelFiles files;
    const World w;
    files.writePoints({{"a", w.at(120, 7, 0)}, {"b", w.at(170, 8.7, 0)}, {"c", w.at(280, 8.7, 0)}});
    const QStringList args{"excavation", "--sections", files.assignment, "--points", files.points, "--summary"};
    const CliRun r = RunCli(args + QStringList{"--by-type"});
    ASSERT_TRUE(r.finishedNormally);
    EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
    const auto rows = r.rows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0][0], QStringLiteral("断面轮廓"));
    EXPECT_EQ(rows[1].mid(0, 6), (QStringList{"A", "Ⅴa", "50", "1", "1", "1"}));
    EXPECT_EQ(rows[2].mid(0, 6), (QStringList{"B", "Ⅳa", "180", "2", "2", "2"}));
    EXPECT_EQ(rows[3].mid(0, 6), (QStringList{"A", "Ⅲa", "10", "0", "0", "0"}));
    const CliRun refused = RunCli({"excavation", "--sections", files.assignment, "--points", files.points, "--by-type"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.errText().contains("--by-type groups the --summary")) << refused.errText().toStdString();
}
