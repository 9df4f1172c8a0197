// --out FILE.xlsx: the same rows as the CSV output, in a workbook whose numbers
// are stored as numbers, written whole or not at all.
#include "clirunner.h"

#include "automation/workbook.h"
#include "automation/worksheet.h"
#include "automation/xlsxfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <minizip/unzip.h>

#include "tests/xlsxparts.h"

#include <gtest/gtest.h>

namespace {

} // namespace

// Runs one command twice, to standard output and to a workbook, and holds the workbook's cells
// against the CSV rows, so no second list of expected values is needed.
TEST(CliXlsx, IntervalRunReadsBackAsTheCsvRows)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("批量.xlsx"));
    const CliRun csv = RunCli({"stake", "--interval", "10"});
    const CliRun r = RunCli({"stake", "--interval", "10", "--out", out});
    ASSERT_TRUE(r.finishedNormally);
    EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
    EXPECT_TRUE(r.out.isEmpty());

    const QList<QStringList> rows = csv.rows();
    // One header row and 36 rows below it. The fixed count also keeps the loops below from passing
    // on empty output.
    ASSERT_EQ(rows.size(), 37);
    const auto book = automation::ReadXlsx(out);
    ASSERT_EQ(book->sheetCount(), 1);
    const automation::Worksheet *sheet = book->sheet(0);
    EXPECT_EQ(sheet->usedRows(), 37);
    // The CSV lists count from 0 and sheet cells from 1, so rows[13][1] is compared with cell(14,
    // 2).
    for (int r0 = 0; r0 < rows.size(); ++r0)
        for (int c0 = 0; c0 < rows[r0].size(); ++c0)
            EXPECT_EQ(sheet->cell(r0 + 1, c0 + 1), rows[r0][c0]) << r0 + 1 << "," << c0 + 1;
    EXPECT_EQ(sheet->cell(14, 2), QStringLiteral("404485.53"));
    EXPECT_EQ(sheet->cell(14, 7), QStringLiteral("62°19′16.7″"));

    // The comparison above sees only text, so the stored type is read from the sheet's XML: a
    // number has no type attribute or "n", a shared string has "s".
    const auto types = CellTypes(ZipPart(out, "xl/worksheets/sheet1.xml"));
    for (const char *number : {"A14", "B14", "C14", "F14", "H14", "I14"})
        EXPECT_TRUE(types.value(QLatin1StringView(number)).isEmpty() || types.value(QLatin1StringView(number)) == u"n")
            << number;
    // The angle in G14 carries degree signs, so it is stored as text among numeric neighbours.
    for (const char *text : {"A1", "B1", "G1", "G14"})
        EXPECT_EQ(types.value(QLatin1StringView(text)), QStringLiteral("s")) << text;
}

TEST(CliXlsx, WorkbookIsWrittenWholeOrNotAtAll)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("result.xlsx"));
    {
        // Leaving this block closes the file, so its bytes are written before the command runs.
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier result\n");
    }
    // This run fails with exit code 2 and must leave the earlier bytes at the output path
    // untouched.
    CliRun r = RunCli({"elevation", "--station", "1", "--profile", Fixture("empty.txt"), "--out", out});
    EXPECT_EQ(r.exitCode, 2);
    QFile kept(out);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "earlier result\n");
    // Closed before the next run replaces the file, as an open handle can block that on Windows.
    kept.close();

    r = RunCli({"elevation", "--from", "2000", "--to", "6000", "--interval", "10", "--out", out});
    EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
    const auto book = automation::ReadXlsx(out);
    // 2000 to 6000 in steps of 10 gives 401 stations with both ends, and the header makes 402
    // rows.
    EXPECT_EQ(book->sheet(0)->usedRows(), 402);
    EXPECT_EQ(book->sheet(0)->cell(402, 1), QStringLiteral("6000"));
    // No temporary file may stay beside the result after the failed and the successful run.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"result.xlsx"});
}

// Point names that read as numbers stay the names the surveyor gave; the
// measured and computed numbers beside them are numbers.
TEST(CliXlsx, NamesStayTextAndNumbersStayNumbers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("inverse.xlsx"));
    // Read as numbers, these names would become 1, 2, 1000 and 12.5 and lose what was typed.
    const QByteArray points = "001,404485.53,598090.754\n0002,404485.53,598090.754\n"
                              "1e3,404485.53,598090.754\n12.50,404485.53,598090.754\n";
    const CliRun r = RunCli({"inverse", "--points", "-", "--out", out}, points);
    ASSERT_TRUE(r.finishedNormally);
    EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();

    const auto book = automation::ReadXlsx(out);
    const automation::Worksheet *sheet = book->sheet(0);
    const QStringList names = {"001", "0002", "1e3", "12.50"};
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(sheet->cell(i + 2, 1), names[i]);
    const auto types = CellTypes(ZipPart(out, "xl/worksheets/sheet1.xml"));
    for (const char *text : {"A2", "A3", "A4", "A5", "E2"})
        EXPECT_EQ(types.value(QLatin1StringView(text)), QStringLiteral("s")) << text;
    for (const char *number : {"B2", "C2", "D2", "F2", "G2", "H2"})
        EXPECT_TRUE(types.value(QLatin1StringView(number)).isEmpty() || types.value(QLatin1StringView(number)) == u"n")
            << number;
}
