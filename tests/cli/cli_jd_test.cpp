// surveycalc-cli jd on tables a site office writes by hand: every row of the
// file is read or the run is refused naming it, no row the other commands
// refuse is written, and values beyond any real line are refused in Chinese.
#include "clirunner.h"

#include "core/line/elementtable.h"
#include "core/files/gridfile.h"
#include "core/base/numberformat.h"
#include "core/files/texttable.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace survey;

namespace {
// HOSTILE_FIXTURES has to be defined by the build as a quoted string, because it is joined to "/"
// by literal concatenation.
QString Hostile(const char *name) { return QStringLiteral(HOSTILE_FIXTURES "/") + QString::fromUtf8(name); }
} // namespace

TEST(CliJd, EveryRowOfTheFileIsReadOrTheRunIsRefused)
{
    // Without its header the first row is still the start point.
    const CliRun withHeader = RunCli({"jd", Fixture("jd.txt")});
    // If the first row were taken for a header unconditionally, the start point would be lost here
    // and the output would differ from that of the file with a header.
    const CliRun without = RunCli({"jd", Fixture("jd-no-header.txt")});
    EXPECT_EQ(without.exitCode, 0) << without.errText().toStdString();
    // The header and four rows. Checking the count first keeps the comparison below from passing
    // on two equally empty outputs.
    EXPECT_EQ(without.rows().size(), 5);
    EXPECT_EQ(without.out, withHeader.out);

    // A blank row in the middle: nothing written, the rows after it named.
    QTemporaryDir dir;
    // Both runs share this path. Neither may create it, or the existence check after the second
    // run would say nothing about that run.
    const QString out = dir.filePath("e.txt");
    // Both files must be reported in the same words: row 4 is blank and two rows, 5 and 6, follow
    // it. Stopping quietly at the gap would drop those two.
    for (const char *file : {"jd_blank_row_in_middle.txt", "jd_empty_line_in_middle.txt"}) {
        const CliRun gap = RunCli({"jd", Hostile(file), "--elements-out", out});
        EXPECT_EQ(gap.exitCode, 2) << file;
        EXPECT_TRUE(gap.errText().contains(QStringLiteral("第4行是空行，其后还有 2 行（自第5行起）")))
            << gap.errText().toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST(CliJd, TransitionsTakingTheWholeTurnGiveATableTheOtherCommandsTake)
{
    QTemporaryDir dir;
    const QString elements = dir.filePath("e.txt");
    const CliRun r = RunCli({"jd", Fixture("jd-transitions-whole-turn.txt"), "--elements-out", elements});
    ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
    TextTable table(ElementColumn::Count, 0);
    LoadGridFile(table, elements);
    ASSERT_EQ(CountElements(table), 4); // straight, two transitions, straight
    // Element rows count from 1 because row 0 is the header. Each element must be longer than 1 m,
    // so a circular arc of no length left between the two transitions would be noticed.
    for (int row = 1; row <= 4; ++row)
        EXPECT_GT(ParseNumber(table.cell(row, ElementColumn::EndStation), QLatin1Char('.'))
                      - ParseNumber(table.cell(row, ElementColumn::StartStation), QLatin1Char('.')),
                  1.0)
            << row;
    // The written file is handed to two other commands, since a table that only jd itself accepts
    // would be of no use.
    const CliRun check = RunCli({"check", "--elements", elements});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    const CliRun exported = RunCli({"export", "--elements", elements, "--out", dir.filePath("line.xml")});
    EXPECT_EQ(exported.exitCode, 0) << exported.errText().toStdString();
}

TEST(CliJd, ValuesBeyondAnyRealLineAreRefusedNamingTheJdAndTheField)
{
    const struct { QStringList args; const char *message; } cases[] = {
        {{"jd", Fixture("jd.txt"), "--start-station", "1e300"}, "--start-station: 里程 1E300 超出"},
        {{"jd", Hostile("jd_points_1e200.txt")}, "起点：X坐标 -1E200 超出范围"},
        {{"jd", Hostile("jd_transition_1e308.txt")}, "JD1：缓和曲线长Ls1 1E308 m 超出范围"},
        {{"jd", Hostile("jd_radius_1e-300_transitions_1.txt")}, "JD1：缓和曲线过长"},
    };
    for (const auto &c : cases) {
        const CliRun r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.errText().contains(QString::fromUtf8(c.message))) << r.errText().toStdString();
        // The reason has to come from a range check on the named field, not from the general
        // message about a number that does not parse.
        EXPECT_FALSE(r.errText().contains(QStringLiteral("floating point"))) << r.errText().toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}

TEST(CliJd, MainPointsKeepTheKilometreMarkOfTheStartStation)
{
    const CliRun r = RunCli({"jd", Fixture("jd.txt"), "--start-station", "DK12+345.6"});
    ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
    const auto rows = r.rows();
    ASSERT_EQ(rows.size(), 5);
    // The start station is 12345.6 m and this point lies 1361.485 m along the line, so it falls at
    // 13707.085 m. The prefix DK is carried over from the option.
    EXPECT_EQ(rows[3][13], QStringLiteral("DK13+707.085")); // HZ of JD3, published as K1+361.485 from K0+000
}

TEST(CliJd, ATableOfMoreJdsThanALineHasIsRefusedNamingTheLimit)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("zigzag.txt");
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("n,X,Y,R,L1,L2\n,0,0,,,\n");
    // One intersection more than the limit of 10000. The points zigzag between Y 1 and 0, so each
    // leg is about 1.414 m and each turn 90 degrees. A radius of 0.1 needs a tangent of only 0.1 m
    // at either end, so the curves fit and the count alone is at fault.
    for (int i = 1; i <= 10001; ++i)
        f.write(QByteArray(",") + QByteArray::number(i) + "," + QByteArray::number(i % 2) + ",.1,,\n");
    f.write(",10002,0,,,\n");
    // Closing flushes the buffered rows; the program would otherwise read a cut-off table.
    f.close();
    const CliRun r = RunCli({"jd", name, "--elements-out", dir.filePath("e.txt")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.errText().contains(QStringLiteral("交点表最多 10000 个交点"))) << r.errText().toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("e.txt")));
}
