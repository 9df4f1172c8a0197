// Absurd inputs to the command-line tool: each refused or left out with its
// reason, quickly, and no run leaves anything behind.
#include "clirunner.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

QString Hostile(const char *name)
{
    return QStringLiteral(HOSTILE_FIXTURES "/") + QString::fromUtf8(name);
}

} // namespace

TEST(CliHostile, TablesNoRealLineHasAreRefusedBeforeTheRun)
{
    struct Case {
        const char *elements;
        const char *points;
        const char *message;
    };
    const Case cases[] = {
        // Once exit 0 with the point on the line reported outside it.
        {"straight_span_1e300.txt", "point_500000_3.csv", "line 2: 第1行曲线元素“1”长度超过1000000米"},
        // Once 21 s a point.
        {"straight_span_1e9.txt", "point_500000_3.csv", "line 2: 第1行曲线元素“1”长度超过1000000米"},
        // Once 31 s a point, then 18 s and a convergence error.
        {"arc_6800m_radius_5.5.txt", "point_3_4.csv", "line 2: 第1行曲线元素"},
        {"arc_12km_radius_1.7.txt", "point_0.5_0.4.csv", "line 2: 第1行曲线元素"},
    };
    for (const Case &c : cases) {
        const CliRun r = RunCli({"inverse", "--elements", Hostile(c.elements), "--points", Hostile(c.points)});
        EXPECT_EQ(r.exitCode, 2) << c.elements;
        EXPECT_EQ(r.errLines(), 1) << c.elements;
        EXPECT_TRUE(r.errText().contains(QString::fromUtf8(c.message))) << c.elements << ": " << r.errText().toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.elements;
    }
}

TEST(CliHostile, StationBeyondAnyRouteIsRefusedNotZero)
{
    // The profile's open bounds lie beyond the station range, so a station the
    // profile would not hold is refused before any row.
    const CliRun r = RunCli({"elevation", "--station", "1e300", "--station", "3030"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.errText().contains(QStringLiteral("--station: 里程 1E300 超出"))) << r.errText().toStdString();
    EXPECT_TRUE(r.out.isEmpty());
}

TEST(CliHostile, EndlessInputFilesAreRefusedAtTheirBound)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/zero")))
        GTEST_SKIP() << "no endless devices here";
    const CliRun points = RunCli({"inverse", "--points", "/dev/zero"});
    EXPECT_EQ(points.exitCode, 2);
    EXPECT_TRUE(points.errText().contains(QStringLiteral("line 1: longer than 64 KB"))) << points.errText().toStdString();
    EXPECT_TRUE(points.out.isEmpty()); // refused before the header is written
    const CliRun elements = RunCli({"stake", "--station", "1", "--elements", "/dev/urandom"});
    EXPECT_EQ(elements.exitCode, 2);
    EXPECT_TRUE(elements.errText().contains(QStringLiteral("文件大于16 MB"))) << elements.errText().toStdString();
}

TEST(CliHostile, PipedPointsThatChangeEncodingStopAtThatLine)
{
    // Read from a pipe, the first non-ASCII line settles UTF-8; a later line
    // in GB18030 is named, never decoded as nonsense.
    QByteArray input = QStringLiteral("测点,404491.729,598087.503\n").toUtf8();
    input += QByteArray("\xB2\xE2\xB5\xE3,404491.729,598087.503\n");
    const CliRun r = RunCli({"inverse", "--points", "-"}, input);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.errText().contains(QStringLiteral("standard input, line 2: not UTF-8"))) << r.errText().toStdString();
    EXPECT_TRUE(r.out.isEmpty()); // the first points of a stream are read before any row

    const CliRun empty = RunCli({"inverse", "--points", "-"}, "# nothing\n");
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_TRUE(empty.errText().contains(QStringLiteral("standard input holds no points"))) << empty.errText().toStdString();
}

TEST(CliHostile, RunTooLongForAnXlsxSheetStopsBeforeComputing)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("big.xlsx"));
    const CliRun r = RunCli({"elevation", "--from", "0", "--to", "2000000", "--interval", "1", "--out", out});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.errText().contains(QStringLiteral("2000002 rows (with the header) do not fit"))) << r.errText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
}

#ifdef Q_OS_UNIX
TEST(CliHostile, TerminationWhileWritingAnXlsxFileLeavesNoScratchFolder)
{
    QTemporaryDir scratch; // the program's temporary directory for this run
    QTemporaryDir outDir;
    const QString out = outDir.filePath(QStringLiteral("run.xlsx"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), scratch.path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(SURVEYCALC_CLI),
            {"elevation", "--from", "0", "--to", "400000", "--interval", "1", "--out", out});
    ASSERT_TRUE(p.waitForStarted());
    const QDir tmp(scratch.path());
    // Wait for the workbook's scratch folder, then ask the program to end.
    bool writing = false;
    for (int i = 0; i < 60000 && p.state() == QProcess::Running; ++i) {
        if (!tmp.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) {
            writing = true;
            break;
        }
        QThread::msleep(1);
    }
    ASSERT_TRUE(writing) << "the run ended before writing its workbook";
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit); // ended by the signal, after cleaning up
    EXPECT_TRUE(tmp.entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot).isEmpty())
        << tmp.entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot).join(u' ').toStdString();
}
#endif
