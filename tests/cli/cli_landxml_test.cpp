// surveycalc-cli import / export and K-stations, run as a program.
#include "clirunner.h"

#include "core/line/alignment.h"
#include "core/designdata/exampletables.h"
#include "core/files/gridfile.h"
#include "core/designdata/landxml.h"
#include "core/files/texttable.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace survey;

namespace {
// LANDXML_FIXTURES must be a quoted string from the build, as it is joined to "/" by literal
// concatenation.
QString LandXmlFixture(const char *name) { return QStringLiteral(LANDXML_FIXTURES "/") + QString::fromLatin1(name); }
} // namespace

TEST(CliLandXml, ImportWritesTablesThatStakeInKNotation)
{
    QTemporaryDir dir;
    const QString elements = dir.filePath("e.txt");
    const QString profile = dir.filePath("p.ini");
    const CliRun r = RunCli({"import", LandXmlFixture("civil3d_main_road.xml"), "--elements-out", elements,
                             "--profile-out", profile, "--stations", "k"});
    ASSERT_TRUE(r.finishedNormally);
    EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
    const auto rows = r.rows();
    // The header and eight elements. The ASSERT guards the indexing that follows.
    ASSERT_EQ(rows.size(), 9);
    EXPECT_EQ(rows[2][0], QStringLiteral("2圆曲线"));
    EXPECT_EQ(rows[2][1], QStringLiteral("K0+554.895"));
    EXPECT_EQ(rows[2][2], QStringLiteral("K1+034.063"));
    // A gap between neighbouring elements is reported as a warning only: the exit code stays 0 and
    // the tables are still written.
    EXPECT_TRUE(r.errText().contains(QStringLiteral("warning: 第2行终点与第3行起点")));

    // The written files are what the core import gives.
    TextTable table(ElementColumn::Count, 0);
    LoadGridFile(table, elements);
    // The same file is imported in this process through the library, which gives a reference for
    // what the program wrote without fixing the numbers in the test.
    const LandXmlImport imp = ImportLandXml(ReadLandXmlFile(LandXmlFixture("civil3d_main_road.xml")));
    ASSERT_EQ(CountElements(table), imp.elementRows.size());
    // The table has its header in row 0 while elementRows has none, so table row 4 corresponds to
    // index 3.
    EXPECT_EQ(table.cell(4, ElementColumn::StartX), imp.elementRows[3][ElementColumn::StartX]);

    // A K-station is read wherever a station is typed.
    const CliRun s = RunCli({"stake", "--elements", elements, "--profile", profile, "--station", "K1+000",
                             "--station", "1000", "--stations", "k"});
    ASSERT_TRUE(s.finishedNormally);
    EXPECT_EQ(s.exitCode, 0) << s.errText().toStdString();
    const auto staked = s.rows();
    ASSERT_EQ(staked.size(), 3);
    // K1+000 and 1000 name the same station, so the two rows must agree in every field, not only
    // in the station.
    EXPECT_EQ(staked[1], staked[2]);
    EXPECT_EQ(staked[1][0], QStringLiteral("K1+000.000"));
    EXPECT_EQ(staked[1][7], QStringLiteral("K1+000.000"));

    const CliRun e = RunCli({"elevation", "--profile", profile, "--from", "K0+100", "--to", "K0+120", "--interval",
                             "10", "--stations", "k"});
    ASSERT_TRUE(e.finishedNormally);
    // The header and the stations 100, 110 and 120: both ends of the range are included.
    ASSERT_EQ(e.rows().size(), 4);
    EXPECT_EQ(e.rows()[3][0], QStringLiteral("K0+120.000"));
}

TEST(CliLandXml, ExportThenImportGivesTheTableBack)
{
    QTemporaryDir dir;
    const QString xml = dir.filePath("line.xml");
    const CliRun x = RunCli({"export", "--alignment", "示例", "--out", xml});
    ASSERT_TRUE(x.finishedNormally);
    EXPECT_EQ(x.exitCode, 0) << x.errText().toStdString();
    const QString back = dir.filePath("back.txt");
    // The alignment is picked by the name it was exported under, so the non-ASCII name has to
    // survive both the command line and the XML file.
    const CliRun i = RunCli({"import", xml, "--alignment", "示例", "--elements-out", back});
    EXPECT_EQ(i.exitCode, 0) << i.errText().toStdString();
    TextTable table(ElementColumn::Count, 0);
    LoadGridFile(table, back);
    const auto example = MakeExampleElementTable();
    // Here a is built from the example table in memory and b from the file that went through XML,
    // so the loop below compares the geometry and not the text of the cells.
    Alignment a(*example), b(table);
    ASSERT_EQ(b.count(), 5);
    // Steps of 3.5 are exact in a double, so no rounding builds up: the last of the 103 samples is
    // 357.0, still inside the line. That matters because the results of pointAt are dereferenced
    // directly.
    for (double s = 0; s <= 357.14; s += 3.5) {
        // The tolerance is 0.1 mm, which leaves room for coordinates rounded on the way through
        // the files but not for a changed element.
        EXPECT_NEAR(a.pointAt(s)->X, b.pointAt(s)->X, 0.0001) << s;
        EXPECT_NEAR(a.pointAt(s)->Y, b.pointAt(s)->Y, 0.0001) << s;
    }
}

TEST(CliJd, JdTableGivesCurveElementsAndAnElementFile)
{
    QTemporaryDir dir;
    const QString elements = dir.filePath("jd-elements.txt");
    // With the start at K0+000 the stations in the output equal the distances along the line, so
    // they can be compared with published values directly.
    const CliRun r = RunCli({"jd", Fixture("jd.txt"), "--start-station", "K0+000", "--elements-out", elements});
    ASSERT_TRUE(r.finishedNormally);
    EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
    const auto rows = r.rows();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0][9], QStringLiteral("ZH"));
    EXPECT_EQ(rows[3][0], QStringLiteral("JD3"));
    EXPECT_EQ(rows[3][13], QStringLiteral("K1+361.485")); // HZ of JD3 as published
    TextTable table(ElementColumn::Count, 0);
    LoadGridFile(table, elements);
    EXPECT_EQ(CountElements(table), 15);

    // The metres after the plus sign must be below 1000, so K0+1000 is refused and not read as
    // K1+000.
    const CliRun bad = RunCli({"jd", Fixture("jd.txt"), "--start-station", "K0+1000"});
    EXPECT_EQ(bad.exitCode, 2);
}

TEST(CliLandXml, BadInputsStopBeforeAnythingIsWritten)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.xml");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\"?>\n<LandXML><Alignments><Alignment name=\"A\"><CoordGeom>\n"
            "<Spiral length=\"10\" radiusStart=\"INF\" radiusEnd=\"100\" rot=\"cw\" spiType=\"cubic\">"
            "<Start>0 0</Start><End>10 0</End></Spiral></CoordGeom></Alignment></Alignments></LandXML>\n");
    // The text must be flushed to disk before the program reads it; an incomplete file would be
    // refused for another reason.
    f.close();
    const QString out = dir.filePath("e.txt");
    // The cases cover an unsupported element, a file with five alignments and none chosen, a
    // profile asked for where the alignment has none, a missing required option, an output path in
    // a folder that does not exist, a malformed station and a wrong file extension. In the case
    // with the missing folder the element file alone could have been written, so it shows that
    // both outputs succeed or neither is left.
    const struct { QStringList args; const char *message; } cases[] = {
        {{"import", bad, "--elements-out", out}, "第3行：<Spiral> 的线型 spiType='cubic' 不支持"},
        {{"import", LandXmlFixture("civil3d_spirals.xml"), "--elements-out", out}, "5 条线路"},
        {{"import", LandXmlFixture("civil3d_spirals.xml"), "--alignment", "INF-500 cw", "--elements-out", out,
          "--profile-out", dir.filePath("p.ini")},
         "has no design profile"},
        {{"import", LandXmlFixture("civil3d_main_road.xml")}, "--elements-out FILE.txt is required"},
        // One output that cannot be written: none is.
        {{"import", LandXmlFixture("civil3d_main_road.xml"), "--elements-out", out, "--profile-out",
          dir.filePath("missing/p.ini")},
         "cannot write"},
        {{"stake", "--station", "K0+1200"}, "'K0+1200' 不是有效的里程：“+”后的米数须小于1000"},
        {{"export", "--out", dir.filePath("x.txt")}, "must name a .xml file"},
    };
    for (const auto &c : cases) {
        const CliRun r = RunCli(c.args);
        ASSERT_TRUE(r.finishedNormally);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.errText().contains(QString::fromUtf8(c.message))) << r.errText().toStdString();
        // The path is shared by all cases and nothing clears it in between, so a file left by one
        // case would also fail those after it.
        EXPECT_FALSE(QFile::exists(out)) << c.args.join(' ').toStdString();
    }
}

TEST(CliLandXml, EndlessDeviceStopsAtItsFirstByte)
{
    if (!QFile::exists(QStringLiteral("/dev/zero")))
        GTEST_SKIP() << "no endless device on this system";
    QTemporaryDir dir;
    const CliRun r = RunCli({"import", "/dev/zero", "--elements-out", dir.filePath("e.txt")});
    ASSERT_TRUE(r.finishedNormally);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.errText().contains(QStringLiteral("不是有效的 XML 文件：第1行第1列"))) << r.errText().toStdString();
}

// The railway data set with a short chain (tests/landxml/README.md): import
// writes the equation table, and stake with it gives the data set's heights at
// displayed stations; export writes it back and import reads the same table.
TEST(CliLandXml, EquationTableInAndOut)
{
    QTemporaryDir dir;
    const QString elements = dir.filePath("e.txt");
    const QString profile = dir.filePath("p.ini");
    const QString equations = dir.filePath("eq.txt");
    const CliRun i = RunCli({"import", LandXmlFixture("stn02_short_chain.xml"), "--elements-out", elements,
                             "--profile-out", profile, "--equations-out", equations});
    ASSERT_TRUE(i.finishedNormally);
    EXPECT_EQ(i.exitCode, 0) << i.errText().toStdString();
    EXPECT_TRUE(i.errText().contains(QStringLiteral("已写入断链表"))) << i.errText().toStdString();

    // Both stations are displayed ones, one typed as a plain number and one in K form. Without the
    // equation table they would be taken as distances along the line and give other heights.
    const CliRun s = RunCli({"stake", "--elements", elements, "--profile", profile, "--equations", equations,
                             "--station", "5500", "--station", "K5+600"});
    ASSERT_TRUE(s.finishedNormally);
    EXPECT_EQ(s.exitCode, 0) << s.errText().toStdString();
    const auto staked = s.rows();
    ASSERT_EQ(staked.size(), 3);
    // Half a millimetre of tolerance means that the heights agree to the three decimals given.
    EXPECT_NEAR(staked[1][8].toDouble(), 2.000, 0.0005);
    EXPECT_NEAR(staked[2][8].toDouble(), 2.477, 0.0005);

    const QString xml = dir.filePath("back.xml");
    const CliRun x = RunCli({"export", "--elements", elements, "--profile", profile, "--equations", equations,
                             "--out", xml});
    ASSERT_TRUE(x.finishedNormally);
    EXPECT_EQ(x.exitCode, 0) << x.errText().toStdString();
    const QString again = dir.filePath("again.txt");
    // The second import writes to new names, so that the first equation table is still there to be
    // compared.
    const CliRun i2 = RunCli({"import", xml, "--elements-out", dir.filePath("e2.txt"), "--equations-out", again});
    EXPECT_EQ(i2.exitCode, 0) << i2.errText().toStdString();
    {
        // Closed before the file is written again: Windows refuses to replace
        // a file another program holds open.
        QFile a(equations), b(again);
        // Both files must open, because two failed reads would give two empty arrays that compare
        // equal.
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // The comparison is byte for byte, so a change in number format or row order on the way
        // through XML also fails.
        EXPECT_EQ(a.readAll(), b.readAll());
    }

    // A file without equations writes the empty table.
    const CliRun none = RunCli({"import", LandXmlFixture("openroads_twin_branch.xml"), "--elements-out",
                                dir.filePath("e3.txt"), "--equations-out", equations});
    EXPECT_EQ(none.exitCode, 0) << none.errText().toStdString();
    TextTable emptied(4, 0);
    LoadGridFile(emptied, equations);
    // Only the header row is left.
    EXPECT_EQ(emptied.rowCount(), 1);
}
