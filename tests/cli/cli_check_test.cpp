// surveycalc-cli check, run on fixture tables: one line per finding, exit 0
// for clean tables, 1 for findings, 2 for a file it cannot read.
#include "clirunner.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Dropping empty parts keeps the line feed after the last finding from counting as another line.
QStringList OutLines(const CliRun &run)
{
    return QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
} // namespace

TEST(CliCheck, CleanTablesExitZeroAndPrintNothing)
{
    const CliRun run = RunCli({"check", "--elements", Fixture("example.txt"), "--profile", Fixture("grade.ini")});
    ASSERT_TRUE(run.finishedNormally);
    EXPECT_EQ(run.exitCode, 0) << run.errText().toStdString();
    // Silence is part of the result here; a table may also exit with 0 and still print notes, as
    // the curve without transitions does below.
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
}

TEST(CliCheck, GapAndKinkAreNamedByFileLineAndField)
{
    const CliRun gap = RunCli({"check", "--elements", Fixture("gap.txt")});
    ASSERT_TRUE(gap.finishedNormally);
    EXPECT_EQ(gap.exitCode, 1);
    // Must hold before first() is called, which is not allowed on an empty list.
    ASSERT_EQ(OutLines(gap).size(), 1) << gap.out.toStdString();
    const QString gapLine = OutLines(gap).first();
    // Compared from the end because the message starts with the fixture's path, which differs
    // between machines. Line numbers count the lines of the file, and the field is given by number
    // and by heading.
    EXPECT_TRUE(gapLine.endsWith(QStringLiteral("gap.txt', line 4, field 4 (起点X): position gap 49.8 mm from the end of line 3")))
        << gapLine.toStdString();

    const CliRun kink = RunCli({"check", "--elements", Fixture("kink.txt")});
    EXPECT_EQ(kink.exitCode, 1);
    ASSERT_EQ(OutLines(kink).size(), 1);
    EXPECT_TRUE(OutLines(kink).first().endsWith(QStringLiteral("line 5, field 6 (切线角(度)): azimuth kink 30.6\" from the end of line 4")))
        << OutLines(kink).first().toStdString();

    // Thresholds above the faults find nothing.
    EXPECT_EQ(RunCli({"check", "--elements", Fixture("kink.txt"), "--kink", "40"}).exitCode, 0);
    // The gap option is in millimetres, so 49.8 stays below 60, just as the kink of 30.6 seconds
    // stays below 40.
    EXPECT_EQ(RunCli({"check", "--elements", Fixture("gap.txt"), "--gap", "60"}).exitCode, 0);
}

TEST(CliCheck, CellsThatDoNotReadAreFindingsAndMissingFilesFail)
{
    const CliRun bad = RunCli({"check", "--elements", Fixture("badcell.txt")});
    // The file could be read and one cell could not, so this is a finding with exit 1. The cell
    // has a letter O among its digits.
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(bad.out).contains(QStringLiteral("line 3, field 4 (起点X): '1O50' is not a valid")))
        << bad.out.toStdString();

    // A section checked like an element table, a file that cannot be read, and no --elements.
    const CliRun missing = RunCli({"check", "--elements", Fixture("example.txt"), "--section", Fixture("nonexistent.log")});
    EXPECT_EQ(missing.exitCode, 2);
    // Although the element table is readable, a failure on the section file leaves standard output
    // empty, so a script does not mistake a partial check for a full one.
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.errText().contains(QStringLiteral("cannot read section file"))) << missing.errText().toStdString();
    EXPECT_EQ(RunCli({"check", "--profile", Fixture("grade.ini")}).exitCode, 2);
    // A negative threshold is refused as a wrong call, with exit 2, before it could turn every
    // joint into a finding.
    EXPECT_EQ(RunCli({"check", "--elements", Fixture("gap.txt"), "--gap", "-1"}).exitCode, 2);
}

// An outline named by the assignment is reported under the name the user gave
// the assignment's folder, joined to the outline's own name: the example
// outline's known joint gap of 15.6 mm at line 6.
TEST(CliCheck, OutlinesAreNamedBesideTheAssignmentAsGiven)
{
    const CliRun run = RunCli({"check", "--elements", Fixture("example.txt"), "--sections", Fixture("sections.txt")});
    EXPECT_EQ(run.exitCode, 1);
    const QString expected = QStringLiteral("section file '%1', line 6, field 4 (起点X): position gap 15.6 mm")
                                 .arg(QDir::toNativeSeparators(Fixture("tunnel-outline.log")));
    EXPECT_TRUE(QString::fromUtf8(run.out).contains(expected)) << run.out.toStdString();
}

TEST(CliCheck, TablesTheComputingCommandsRefuseAreNotClean)
{
    // One straight from 0 to 1e300 m: stake, inverse and export refuse it.
    const CliRun run = RunCli({"check", "--elements", Fixture("span1e300.txt")});
    ASSERT_TRUE(run.finishedNormally);
    EXPECT_EQ(run.exitCode, 1);
    const QStringList lines = OutLines(run);
    // One cell gives two findings, as two separate limits are broken: the station lies beyond 1e9
    // m, and the element is longer than 1e6 m.
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("line 2, field 3 (终点桩号): station 1E300 m lies beyond ±1000000000 m, no station of a route")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("line 2, field 3 (终点桩号): element 1E300 m long, over the 1000000 m any command computes")))
        << lines[1].toStdString();
    // Ties the check to the computing side: stake rejects the same table with exit 2, so check
    // must not call it clean.
    EXPECT_EQ(RunCli({"stake", "--elements", Fixture("span1e300.txt"), "--station", "1"}).exitCode, 2);
}

TEST(CliCheck, ACurveWithoutTransitionsIsCleanWithNotes)
{
    // JD2 of the JD table has no transitions: its arc meets the straights directly.
    QTemporaryDir dir;
    // The table is produced by the jd command and then checked, so this also covers that one
    // command's output is accepted by the other.
    const QString elements = dir.filePath("jd-elements.txt");
    ASSERT_EQ(RunCli({"jd", Fixture("jd.txt"), "--elements-out", elements}).exitCode, 0);
    const CliRun run = RunCli({"check", "--elements", elements});
    ASSERT_TRUE(run.finishedNormally);
    // Notes do not raise the exit code, which separates them from findings although both go to
    // standard output.
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    const QStringList lines = OutLines(run);
    // Two notes, one for each end of the arc. The first is the entry, where the curvature jumps
    // from straight to a radius of 3329.645 m.
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    for (const QString &line : lines)
        EXPECT_TRUE(line.contains(QStringLiteral("(起点半径): note: curvature changes "))) << line.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("straight -> 3329.645 right without a transition")))
        << lines[0].toStdString();
}

// Equations are checked together with the elements, since their stations have to be placed on that
// line.
TEST(CliCheck, EquationTableIsJudgedOnTheLine)
{
    // On the example line (stations 0 to 357.14): a short and a long chain.
    const CliRun clean = RunCli({"check", "--elements", Fixture("example.txt"), "--equations", Fixture("equations.txt")});
    ASSERT_TRUE(clean.finishedNormally);
    EXPECT_EQ(clean.exitCode, 0) << clean.out.toStdString() << clean.errText().toStdString();

    const CliRun bad = RunCli({"check", "--elements", Fixture("example.txt"), "--equations",
                               Fixture("eq-order.txt")});
    EXPECT_EQ(bad.exitCode, 1);
    // The disorder is reported once, at the later of the two lines, and the message names the
    // earlier one it conflicts with.
    ASSERT_EQ(OutLines(bad).size(), 1) << bad.out.toStdString();
    EXPECT_TRUE(OutLines(bad).first().endsWith(
        QStringLiteral("eq-order.txt', line 3, field 1 (断链前里程): back station 30 m behind the ahead "
                       "station of line 2; equations go in station order")))
        << OutLines(bad).first().toStdString();
}
