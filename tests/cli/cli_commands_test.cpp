// Each subcommand run as a program: the example tables' defaults reproduce the
// windows' results, fixture tables give known geometry, and every row equals
// what the core computes for it.
#include "clirunner.h"

#include "cli/pointrows.h"
#include "../scanfixture.h"

#include "core/line/alignment.h"
#include "core/designdata/exampletables.h"
#include "core/files/gridfile.h"
#include "core/base/numberformat.h"
#include "core/profile/profile.h"
#include "core/line/stakerow.h"
#include "core/files/textcodec.h"
#include "core/files/texttable.h"
#include "core/tunnel/scanbatch.h"
#include "core/tunnel/scanstatstable.h"
#include "core/tunnel/tunnel.h"

#include <QFile>
#include <QTemporaryDir>


#include <gtest/gtest.h>

using namespace survey;

namespace {

// The row whose first field is key.
QStringList RowWith(const QList<QStringList> &rows, const QString &key)
{
    for (const QStringList &r : rows)
        if (!r.isEmpty() && r.first() == key)
            return r;
    return {};
}

} // namespace

TEST(CliStake, DefaultsAtStation120MatchTheMainWindow)
{
    const CliRun r = RunCli({"stake", "--station", "120"});
    ASSERT_TRUE(r.finishedNormally);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.isEmpty()) << r.errText().toStdString(); // no progress line into a pipe
    const auto rows = r.rows();
    ASSERT_EQ(rows.size(), 2);
    const QStringList header = {"里程", "0m左边桩X坐标", "0m左边桩Y坐标", "0m右边桩X坐标", "0m右边桩Y坐标",
                                "线切角(度)", "线切角(度分秒)", "里程", "高程"};
    EXPECT_EQ(rows[0], header);
    const QStringList &row = rows[1];
    ASSERT_EQ(row.size(), 9);
    EXPECT_EQ(row[0], "120");
    EXPECT_EQ(row[1], "404485.53");
    EXPECT_EQ(row[2], "598090.754");
    EXPECT_EQ(row[6], QStringLiteral("62°19′16.7″"));
    EXPECT_EQ(row[7], "120");
    EXPECT_EQ(row[8], "282.18");
}

TEST(CliStake, FullWidthStationsReadAsTyped)
{
    // What a Chinese input method types in full-width mode.
    for (const char *station : {"Ｋ０＋１２０", "１２０", "K0＋120．000"}) {
        const CliRun r = RunCli({"stake", "--station", QString::fromUtf8(station)});
        ASSERT_TRUE(r.finishedNormally);
        EXPECT_EQ(r.exitCode, 0) << station << r.errText().toStdString();
        const auto rows = r.rows();
        ASSERT_EQ(rows.size(), 2) << station;
        EXPECT_EQ(rows[1][0], "120") << station;
        EXPECT_EQ(rows[1][1], "404485.53") << station;
    }
}

TEST(CliStake, IntervalRunIsTheBatchSheet)
{
    const CliRun r = RunCli({"stake", "--interval", "10", "--left", "5", "--right", "7.50", "--angle", "80"});
    ASSERT_TRUE(r.finishedNormally);
    EXPECT_EQ(r.exitCode, 0);
    const auto rows = r.rows();
    // 0 to 357.14 by 10: 36 stations, 0 .. 350; the end station is not on the grid.
    ASSERT_EQ(rows.size(), 37);
    EXPECT_EQ(rows[0][1], "5m左边桩X坐标");
    EXPECT_EQ(rows[0][3], "7.50m右边桩X坐标");
    EXPECT_EQ(rows[1][0], "0");
    EXPECT_EQ(rows[36][0], "350");

    auto elements = MakeExampleElementTable();
    auto profile = MakeExampleProfileTable();
    Alignment route(*elements);
    for (int k : {0, 8, 12, 13, 20, 35}) {
        const QStringList expected = StakeSheetRowAt(route, *profile, k * 10.0, 5, 7.5, 80).texts;
        EXPECT_EQ(rows[k + 1], expected) << "station " << k * 10;
    }
}

TEST(CliStake, FixtureStraightGivesExactStakes)
{
    const CliRun r = RunCli({"stake", "--elements", Fixture("straight.txt"), "--profile", Fixture("grade.ini"),
                             "--left", "2", "--right", "3", "--station", "50", "--station", "0"});
    ASSERT_TRUE(r.finishedNormally);
    EXPECT_EQ(r.exitCode, 0);
    const auto rows = r.rows();
    ASSERT_EQ(rows.size(), 3);
    // Stations in the order given; the line runs north from (1000, 2000), so
    // the right stake lies east (+Y), the left one west.
    EXPECT_EQ(rows[1][0], "50");
    EXPECT_EQ(rows[1].mid(1, 4), QStringList({"1050", "1998", "1050", "2003"}));
    EXPECT_EQ(rows[1][6], QStringLiteral("0°0′0″"));
    EXPECT_EQ(rows[1][8], "100.5");
    EXPECT_EQ(rows[2][0], "0");
    EXPECT_EQ(rows[2][8], "100");
}

TEST(CliInverse, DefaultPointOfTheWindowFromStandardInput)
{
    const CliRun r = RunCli({"inverse", "--points", "-"}, "P1,404491.729,598087.503\n");
    ASSERT_TRUE(r.finishedNormally);
    EXPECT_EQ(r.exitCode, 0);
    const auto rows = r.rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QStringList({"name", "X", "Y", "里程", "边距", "对应中桩X坐标", "对应中桩Y坐标", "对应中桩高程"}));
    EXPECT_EQ(rows[1], QStringList({"P1", "404491.729", "598087.503", "120", QStringLiteral("左边距=7"), "404485.53",
                                    "598090.754", "282.18"}));
}

// Standard output ends its lines with LF alone on every system, as the help
// says (a C runtime in text mode would make each one CR LF).
TEST(CliOutput, StandardOutputLinesEndInLineFeedOnly)
{
    for (const QStringList &arguments : {QStringList{"--help"}, QStringList{"stake", "--interval", "500"},
                                         QStringList{"inverse", "--points", "-"}}) {
        const CliRun r = RunCli(arguments, "P1,404491.729,598087.503\n");
        ASSERT_TRUE(r.finishedNormally);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_GT(r.out.count('\n'), 1) << arguments.join(' ').toStdString();
        EXPECT_FALSE(r.out.contains('\r')) << arguments.join(' ').toStdString();
    }
}

TEST(CliInverse, FixturePointsSkipCommentsAndKeepQuotedNames)
{
    const CliRun r = RunCli({"inverse", "--elements", Fixture("straight.txt"), "--profile", Fixture("grade.ini"),
                             "--points", Fixture("points.csv")});
    ASSERT_TRUE(r.finishedNormally);
    EXPECT_EQ(r.exitCode, 0);
    const auto rows = r.rows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1], QStringList({"P1", "1050", "2003", "50", QStringLiteral("右边距=3"), "1050", "2000", "100.5"}));
    EXPECT_EQ(rows[2], QStringList({"P2", "1020", "1998.5", "20", QStringLiteral("左边距=1.5"), "1020", "2000", "100.2"}));
    EXPECT_EQ(rows[3], QStringList({"A, B", "1075", "2000", "75", QStringLiteral("左边距=0"), "1075", "2000", "100.75"}));
    EXPECT_TRUE(r.out.contains("\"A, B\",1075")); // the name is quoted on the way out too
}

TEST(CliInverse, Gb18030PointFileAndPointsOffTheLine)
{
    const QByteArray input = survey::EncodeGb18030(QStringLiteral("测点1,1050,2003\n远点,900,2000\n"));
    const CliRun r = RunCli({"inverse", "--elements", Fixture("straight.txt"), "--points", "-"}, input);
    ASSERT_TRUE(r.finishedNormally);
    EXPECT_EQ(r.exitCode, 0); // off the line is a result of the window, not a failure
    const auto rows = r.rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1][0], QStringLiteral("测点1"));
    EXPECT_EQ(rows[2][0], QStringLiteral("远点"));
    for (int c = 3; c < 8; ++c)
        EXPECT_EQ(rows[2][c], QStringLiteral("点不在线路范围内"));
}

// An element table an editor saved as UTF-8 reads as saved: its "左" keeps
// the left-hand curve left-hand.
TEST(CliStake, Utf8ElementTableReadsLikeTheGb18030One)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto elements = MakeExampleElementTable();
    const QByteArray gb = EncodeGridFile(*elements);
    const QString utf8Path = dir.filePath(QStringLiteral("utf8.txt"));
    const QString gbPath = dir.filePath(QStringLiteral("gb.txt"));
    for (const auto &[path, bytes] : {std::pair{utf8Path, DecodeText(gb).toUtf8()}, std::pair{gbPath, gb}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The last element turns left; read as right-hand it ends elsewhere.
    const QStringList stake = {"stake", "--station", "357.14", "--left", "5"};
    const auto builtIn = RunCli(stake).rows();
    ASSERT_EQ(builtIn.size(), 2);
    EXPECT_EQ(builtIn[1][1], "404536.137");
    EXPECT_EQ(builtIn[1][2], "598320.098");
    for (const QString &path : {utf8Path, gbPath}) {
        const CliRun r = RunCli(stake + QStringList{"--elements", path});
        ASSERT_TRUE(r.finishedNormally);
        EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
        EXPECT_EQ(r.rows(), builtIn) << path.toStdString();
    }
}

TEST(CliElevation, WholeLineBatchDefaults)
{
    const CliRun r = RunCli({"elevation", "--from", "2000", "--to", "6000", "--interval", "10"});
    ASSERT_TRUE(r.finishedNormally);
    EXPECT_EQ(r.exitCode, 0);
    const auto rows = r.rows();
    ASSERT_EQ(rows.size(), 402);
    EXPECT_EQ(rows[0], QStringList({"里程", "高程"}));
    EXPECT_EQ(rows[401][0], "6000");
    auto profile = MakeExampleProfileTable();
    const QStringList at3100 = RowWith(rows, "3100");
    ASSERT_EQ(at3100.size(), 2);
    EXPECT_EQ(at3100[1], FormatGeneral(ElevationAtStation(*profile, 3100).value));
}

TEST(CliElevation, StationCountRuleAndDownwardRuns)
{
    struct Case {
        const char *name;
        QStringList args;
        QStringList stations;
    };
    const QList<Case> cases = {
        {"tenths stop below the end", {"--from", "0", "--to", "1", "--interval", "0.1"},
         {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"}},
        {"downwards", {"--from", "10", "--to", "0", "--interval", "-5"}, {"10", "5", "0"}},
        {"one station", {"--from", "7", "--to", "7", "--interval", "3"}, {"7"}},
        {"listed in order", {"--station", "3030", "--station", "2940"}, {"3030", "2940"}},
    };
    for (const Case &c : cases) {
        const CliRun r = RunCli(QStringList{"elevation"} + c.args);
        ASSERT_TRUE(r.finishedNormally) << c.name;
        EXPECT_EQ(r.exitCode, 0) << c.name;
        QStringList stations;
        const auto rows = r.rows();
        for (qsizetype i = 1; i < rows.size(); ++i)
            stations.append(rows[i].value(0));
        EXPECT_EQ(stations, c.stations) << c.name;
    }
}

TEST(CliExcavation, RowsAreTheOneClickTexts)
{
    const CliRun r = RunCli({"excavation", "--points", Fixture("scan.csv")});
    ASSERT_TRUE(r.finishedNormally);
    EXPECT_EQ(r.exitCode, 0);
    const auto rows = r.rows();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0], QStringList({"name", "X", "Y", "Z", "超欠挖", "实测点位置", "实测点里程", "Xn", "Yn"}));
    // The one-click window's default point.
    EXPECT_EQ(rows[1], QStringList({"T1", "404481.28", "598092.984", "286.575", QStringLiteral("欠挖0.142"),
                                    QStringLiteral("右边距=4.8"), "120", "4.395", "4.8"}));
    EXPECT_TRUE(rows[2][4].startsWith(QStringLiteral("超挖"))); // above the crown

    auto elements = MakeExampleElementTable();
    auto profile = MakeExampleProfileTable();
    auto section = MakeExampleSectionTable();
    Alignment route(*elements), outline(*section);
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QStringList &row = rows[i];
        const ExcavationResult e = RunExcavation(route, *profile, outline, row[1], row[2], row[3]);
        EXPECT_EQ(row.mid(4), QStringList({e.verdict, e.routeOffset, e.routeStation, e.section.Xn, e.section.Yn}))
            << row[0].toStdString();
    }
}

TEST(CliJobs, RowsAndMessagesAreTheSameForOneAndSeveralThreads)
{
    // Points around the example route, with rows that fail among them (a
    // number that does not read, a point off the route), so that both the
    // rows and the messages on standard error must keep their order.
    QByteArray tunnel;
    QByteArray flat;
    // More points than one chunk of the streamed reading, so that chunk
    // boundaries fall among the threads' rows.
    const int count = 2 * static_cast<int>(cli::kPointsPerChunk) + 300;
    for (int i = 0; i < count; ++i) {
        const double x = 404420 + 0.11 * i;
        const double y = 597990 + 0.13 * i;
        const QByteArray name = "P" + QByteArray::number(i);
        if (i % 97 == 5) {
            tunnel += name + ",4O4000,597000,280\n";
            flat += name + ",404000,5970O0\n";
        } else if (i % 89 == 3) {
            tunnel += name + ",404000,597000,280\n";
            flat += name + ",404000,597000\n";
        } else {
            tunnel += name + "," + QByteArray::number(x, 'f', 3) + "," + QByteArray::number(y, 'f', 3) + ","
                + QByteArray::number(280 + 0.01 * i, 'f', 3) + "\n";
            flat += name + "," + QByteArray::number(x, 'f', 3) + "," + QByteArray::number(y, 'f', 3) + "\n";
        }
    }
    for (const auto &[command, input] : {std::pair{"inverse", flat}, std::pair{"excavation", tunnel}}) {
        const CliRun one = RunCli({command, "--points", "-", "--jobs", "1"}, input);
        const CliRun three = RunCli({command, "--points", "-", "--jobs", "3"}, input);
        const CliRun all = RunCli({command, "--points", "-"}, input);
        ASSERT_TRUE(one.finishedNormally && three.finishedNormally && all.finishedNormally) << command;
        EXPECT_EQ(one.exitCode, 1) << command;
        EXPECT_GE(one.errLines(), 8) << command; // the numbers that do not read, and more
        EXPECT_EQ(one.rows().size() - 1 + one.errLines(), count) << command;
        for (const CliRun *r : {&three, &all}) {
            EXPECT_EQ(r->exitCode, one.exitCode) << command;
            EXPECT_EQ(r->out, one.out) << command;
            EXPECT_EQ(r->err, one.err) << command;
        }
        // A file is read twice (checked, then computed): the same rows.
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("points.csv")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(input) == input.size());
        file.close();
        const CliRun fromFile = RunCli({command, "--points", file.fileName(), "--jobs", "3"});
        EXPECT_EQ(fromFile.exitCode, one.exitCode) << command;
        EXPECT_EQ(fromFile.out, one.out) << command;
        EXPECT_EQ(fromFile.errLines(), one.errLines()) << command;
    }
}

// --summary: the band statistics of a scan with known amounts, with the
// tolerance and band options passed through, equal to what the core counts
// for the batch window: two points beyond the route's ends are counted among
// the failed, as well as named on standard error.
TEST(CliExcavation, SummaryIsTheBandStatistics)
{
    auto known = scanfixture::MakeScan(20.5, 7.0, 4, 12);
    known.push_back({QStringLiteral("far"), 0, 0, 0});
    known.push_back({QStringLiteral("far2"), 1000, 2000, 0});
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("scan.csv"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(scanfixture::ToCsv(known));
    }
    const CliRun r = RunCli({"excavation", "--points", file, "--summary", "--band", "10", "--under-tolerance", "20",
                             "--over-allowance", "50"});
    ASSERT_TRUE(r.finishedNormally);
    EXPECT_EQ(r.exitCode, 1) << r.errText().toStdString();
    EXPECT_EQ(r.errText().count(QStringLiteral("beyond the ends of the route")), 2) << r.errText().toStdString();
    const auto rows = r.rows();

    std::vector<ScanPoint> points;
    for (const auto &k : known)
        points.push_back({0, k.name, k.x, k.y, k.z});
    const ScanTables tables{MakeExampleElementTable()->texts(), MakeExampleProfileTable()->texts(),
                            MakeExampleSectionTable()->texts()};
    const ScanStatistics s = ComputeScanStatistics(CheckScanPoints(tables, points), ScanTolerance{0.020, 0.050}, 10);
    QList<QStringList> expected = {ScanStatisticsHeader()};
    expected.append(ScanStatisticsRows(s));
    EXPECT_EQ(rows, expected);
    // The points are computed on several threads and counted in their order.
    for (const char *jobs : {"1", "3"}) {
        const CliRun again = RunCli({"excavation", "--points", file, "--summary", "--band", "10", "--under-tolerance",
                                     "20", "--over-allowance", "50", "--jobs", jobs});
        EXPECT_EQ(again.rows(), expected) << jobs;
    }
    // Stations 20.5, 27.5, 34.5 and 41.5 fall in the bands round 20, 30 and 40.
    ASSERT_EQ(s.bands.size(), 3u);
    EXPECT_EQ(rows[1][0], "15");
    EXPECT_EQ(rows[1][1], "25");
    EXPECT_EQ(rows[1][2], "12");
    EXPECT_EQ(rows[2][2], "24");
    int failing = 0;
    for (const auto &k : known)
        failing += (k.amount > 0.050 || -k.amount > 0.020) ? 1 : 0;
    EXPECT_EQ(rows[4][0], QStringLiteral("全部"));
    EXPECT_EQ(rows[4][8], QString::number(failing));
    EXPECT_EQ(s.failed, 2);
    EXPECT_EQ(rows.back(), QStringList({QStringLiteral("其中超出线路"), QString(), QStringLiteral("2")}));

    const CliRun bad = RunCli({"excavation", "--points", file, "--band", "10"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.errText().contains("--band goes with --summary")) << bad.errText().toStdString();
    const CliRun negative = RunCli({"excavation", "--points", file, "--summary", "--under-tolerance", "-1"});
    EXPECT_EQ(negative.exitCode, 2);
    // A band below a millimetre is refused, naming the option.
    for (const char *band : {"0", "1e-300", "0.0009", "-1"}) {
        const CliRun narrow = RunCli({"excavation", "--points", file, "--summary", "--band", band});
        EXPECT_EQ(narrow.exitCode, 2) << band;
        EXPECT_TRUE(narrow.errText().contains(QStringLiteral("--band '%1'：断面间距不能小于1毫米").arg(band)))
            << narrow.errText().toStdString();
        EXPECT_TRUE(narrow.out.isEmpty()) << band;
    }
    // A band over a kilometre would only print ends far off any route (-5E307
    // for 1e308); it is refused naming the option too.
    for (const char *band : {"1000.001", "1e308"}) {
        const CliRun wide = RunCli({"excavation", "--points", file, "--summary", "--band", band});
        EXPECT_EQ(wide.exitCode, 2) << band;
        EXPECT_TRUE(wide.errText().contains(QStringLiteral("--band '%1'：断面间距不能大于1000米").arg(band)))
            << wide.errText().toStdString();
        EXPECT_TRUE(wide.out.isEmpty()) << band;
    }
}
