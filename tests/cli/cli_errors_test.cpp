// What the program does with input it cannot use: exit 2 with one line on
// standard error and nothing written, exit 1 with the failing rows named and
// left out, and never a crash or a partial output file.
#include "clirunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened comes back as the text "<missing>", so a comparison with expected
// contents fails visibly and an absent file is not mistaken for an empty one.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The return type must stay void, because ASSERT_TRUE leaves its function with a plain return. A
// failure here therefore ends only this helper and the calling test runs on. The file is closed
// when f goes out of scope, so the bytes are on disk before a later RunCli opens it.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(CliErrors, RunsThatCannotStartExitTwoWithOneLine)
{
    struct Case {
        const char *name;
        QStringList args;
        const char *message; // part of the line on standard error
    };
    // Several values look right at a glance: '12O' and '1O50' hold the letter O, not a zero. An
    // interval of -10 steps away from the end of the range 0 to 357.14, so it visits no station,
    // and 1e9 / 1e-3 would ask for about 1e12 points. Each message is only a fragment of the
    // expected line, specific enough to tell one refusal from another.
    const QList<Case> cases = {
        {"no command", {}, "no command"},
        {"unknown command", {"survey"}, "unknown command 'survey'"},
        {"unknown option", {"stake", "--station", "1", "--width", "3"}, "unknown option '--width'"},
        {"station and interval", {"stake", "--station", "1", "--interval", "10"}, "either --station"},
        {"neither station nor interval", {"stake"}, "either --station"},
        {"missing value", {"stake", "--station"}, "--station needs a value"},
        {"empty value", {"stake", "--station", "1", "--elements="}, "--elements needs a value"},
        {"option twice", {"stake", "--station", "1", "--left", "1", "--left", "2"}, "--left given more than once"},
        {"bad number on the command line", {"stake", "--station", "1", "--left", "5m"}, "--left: '5m' is not a valid"},
        {"bad station", {"stake", "--station", "12O"}, "--station: '12O' 不是有效的里程：须是数字或 K12+345.678 形式的里程"},
        {"sign inside a K-text", {"stake", "--station", "K0+-12"}, "--station: 'K0+-12' 不是有效的里程：负号只能写在最前面"},
        {"station beyond the range", {"jd", Fixture("jd.txt"), "--start-station", "1e300"},
         "--start-station: 里程 1E300 超出 ±1000000000 米的范围"},
        {"interval 0", {"stake", "--interval", "0"}, "--interval must not be 0"},
        {"interval that visits nothing", {"stake", "--interval", "-10"}, "no station from 0 to 357.14 by -10"},
        {"too many stations", {"elevation", "--from", "0", "--to", "1e9", "--interval", "1e-3"}, "计算点数超出范围"},
        {"partial range", {"elevation", "--from", "0", "--to", "10"}, "all of --from, --to and --interval"},
        {"points missing", {"inverse"}, "--points FILE is required"},
        {"jobs 0", {"inverse", "--points", Fixture("points.csv"), "--jobs", "0"}, "--jobs: '0' is not a whole number"},
        {"jobs not a number", {"excavation", "--points", Fixture("scan.csv"), "--jobs", "two"},
         "--jobs: 'two' is not a whole number from 1 to 256"},
        {"jobs on stake", {"stake", "--station", "1", "--jobs", "2"}, "unknown option '--jobs'"},
        {"other output name", {"stake", "--station", "1", "--out", "a.txt"}, "neither a .csv nor an .xlsx"},
        {"missing table file", {"stake", "--station", "1", "--elements", Fixture("nonexistent.txt")},
         "cannot read element file"},
        {"bad number in a table cell", {"stake", "--station", "1", "--elements", Fixture("badcell.txt")},
         "badcell.txt', line 3, field 4 (起点X): '1O50' is not a valid floating point value"},
        {"empty element table", {"inverse", "--elements", Fixture("empty.txt"), "--points", Fixture("points.csv")},
         "holds no element rows"},
        {"empty section table", {"excavation", "--section", Fixture("empty.txt"), "--points", Fixture("scan.csv")},
         "section file"},
        {"empty profile table", {"elevation", "--station", "1", "--profile", Fixture("empty.txt")},
         "holds no grade-change point rows"},
        {"missing points file", {"inverse", "--points", Fixture("nonexistent.csv")}, "cannot read points file"},
        {"bad point line", {"inverse", "--points", Fixture("badline.csv")},
         "badline.csv', line 2: expected 3 fields (name,X,Y), found 2"},
        {"point line short of Z", {"excavation", "--points", Fixture("points.csv")}, "expected 4 fields (name,X,Y,Z)"},
        {"output folder missing", {"stake", "--station", "1", "--out", Fixture("no-such-folder/out.csv")},
         "cannot write"},
        {"workbook folder missing", {"stake", "--station", "1", "--out", Fixture("no-such-folder/out.xlsx")},
         "cannot write"},
    };
    for (const Case &c : cases) {
        const CliRun r = RunCli(c.args);
        // The exit code means something only if the process ended by itself, so a crash stops the
        // test here and the remaining cases are not run. The checks below use EXPECT, so one wrong
        // message does not hide the others.
        ASSERT_TRUE(r.finishedNormally) << c.name;
        EXPECT_EQ(r.exitCode, 2) << c.name;
        // Empty output shows that the refusal came before even a header row was written.
        EXPECT_TRUE(r.out.isEmpty()) << c.name;
        EXPECT_EQ(r.errLines(), 1) << c.name << ": " << r.errText().toStdString();
        EXPECT_TRUE(r.errText().contains(QString::fromUtf8(c.message))) << c.name << ": " << r.errText().toStdString();
    }
}

TEST(CliErrors, FailingRowsAreNamedLeftOutAndExitOne)
{
    struct Case {
        const char *name;
        QStringList args;
        QByteArray input;
        QStringList keys;    // first fields of the rows written
        const char *message; // on standard error
    };
    // Keys are listed in input order, not sorted: stations 120, 400, 0 leave 120, 0. In the last
    // case both points fail, so no key is expected, and the message looked for belongs to the
    // second one, which shows that the run goes on after a failing row. The input bytes matter
    // only where the points file is "-", standard input.
    const QList<Case> cases = {
        {"station outside the line", {"stake", "--station", "120", "--station", "400", "--station", "0"}, {},
         {"120", "0"}, "station 400: 所求里程超出曲线起止里程范围; row left out"},
        {"point whose number does not read",
         {"inverse", "--elements", Fixture("straight.txt"), "--points", Fixture("badnumber.csv")}, {},
         {"P1", "P3"}, "badnumber.csv', line 2 ('P2'): '1O20' is not a valid floating point value"},
        {"tunnel point off the route",
         {"excavation", "--points", "-"}, "far,404000,597000,280\nT1,404481.28,598092.984,286.575\n",
         {"T1"}, "line 1 ('far'): the point lies beyond the ends of the route"},
        {"huge numbers", {"excavation", "--points", "-"}, "a,1e308,1e308,1e308\nb,404481.28,598092.984,-1e308\n",
         {}, "line 2 ('b')"},
    };
    for (const Case &c : cases) {
        const CliRun r = RunCli(c.args, c.input);
        ASSERT_TRUE(r.finishedNormally) << c.name;
        EXPECT_EQ(r.exitCode, 1) << c.name;
        const auto rows = r.rows();
        QStringList keys;
        // Row 0 is the header. With no rows at all the loop does not run and keys stays empty, and
        // value(0) gives an empty string for a row without fields where an index would be out of
        // range.
        for (qsizetype i = 1; i < rows.size(); ++i)
            keys.append(rows[i].value(0));
        // Comparing the whole list catches a failing row that was written, a good row that was
        // dropped and a change of order alike.
        EXPECT_EQ(keys, c.keys) << c.name;
        EXPECT_TRUE(r.errText().contains(QString::fromUtf8(c.message))) << c.name << ": " << r.errText().toStdString();
    }
}

TEST(CliErrors, OutputFileIsWrittenWholeOrNotAtAll)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath("result.csv");
    // Existing content is needed here: without it, a refused run that truncates the file could not
    // be told from one that never touched it.
    WriteAll(out, "earlier result\n");

    // A run that cannot be done leaves the earlier file as it was.
    CliRun r = RunCli({"stake", "--station", "120", "--elements", Fixture("badcell.txt"), "--out", out});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(ReadAll(out), "earlier result\n");

    // A completed run replaces it: byte-order mark, CRLF lines, nothing on standard output.
    r = RunCli({"stake", "--station", "120", "--station", "999", "--out", out});
    // Station 999 is outside the line, so the run ends with 1, yet the file is still replaced and
    // holds the row for station 120. Exit 1 does not mean that the output was withheld.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    const QByteArray bytes = ReadAll(out);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // The three bytes of the byte-order mark are cut off first; otherwise they would become part
    // of the first header field.
    const QList<QStringList> rows = ParseCsv(QString::fromUtf8(bytes.mid(3)));
    // The header and station 120. This must be an ASSERT because rows[1] is indexed next.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].value(1), "404485.53");
    // Two rows and two line ends mean that the last line is terminated as well.
    EXPECT_EQ(bytes.count("\r\n"), 2);

    // No temporary file stays beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"result.csv"});
}

TEST(CliErrors, GarbageInputNeverCrashes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray garbage;
    // A fixed seed gives the same 4096 bytes on every run, so a crash can be repeated.
    quint32 seed = 12345;
    for (int i = 0; i < 4096; ++i) {
        // The multiplication wraps modulo 2^32, which is well defined for an unsigned type; a
        // signed one would overflow. The first step gives 3554416254.
        seed = seed * 1103515245u + 12345u;
        // The byte is taken from bits 16 to 23, since the lowest bits of such a generator repeat
        // after very few steps. For 3554416254 the shift gives 54236, or 0xD3DC, and the cast
        // keeps 0xDC.
        garbage.append(static_cast<char>(seed >> 16));
    }
    const QString file = dir.filePath("garbage.bin");
    WriteAll(file, garbage);
    const QString empty = dir.filePath("empty.csv");
    WriteAll(empty, {});

    // Each garbage file is paired with otherwise usable arguments, so that the run gets as far as
    // reading it. In the last entry the span from -1e308 to 1e308 is 2e308, more than a double can
    // hold, so a plain subtraction gives infinity.
    const QList<QStringList> runs = {
        {"stake", "--station", "1", "--elements", file},
        {"elevation", "--station", "1", "--profile", file},
        {"excavation", "--section", file, "--points", Fixture("scan.csv")},
        {"inverse", "--points", file},
        {"excavation", "--points", "-"},
        {"inverse", "--points", empty},
        {"stake", "--station", "1e308", "--left", "1e308", "--right", "-1e308", "--angle", "1e308"},
        {"elevation", "--from", "-1e308", "--to", "1e308", "--interval", "1e307"},
    };
    for (const QStringList &args : runs) {
        // The garbage is offered on standard input to every run, though only the entry with
        // "--points -" asks for it.
        const CliRun r = RunCli(args, garbage);
        EXPECT_TRUE(r.finishedNormally) << args.join(' ').toStdString();
        // Which of the three codes comes back is left open on purpose; the rule is that the
        // program ends by itself with a code it defines.
        EXPECT_TRUE(r.exitCode >= 0 && r.exitCode <= 2) << args.join(' ').toStdString();
    }
}

TEST(CliErrors, HelpAndVersion)
{
    CliRun r = RunCli({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains("surveycalc-cli excavation"));
    // Help wins over the check for required options: "inverse" without --points is otherwise
    // refused with exit 2.
    r = RunCli({"inverse", "--help"});
    EXPECT_EQ(r.exitCode, 0);
    r = RunCli({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.startsWith("surveycalc-cli "));
}
