/*
 * Checks that workbooks and sheets survive the way to disk and back as xlsx and CSV. Files written
 * by the code are examined twice, first as raw parts or bytes and then through the reader, since a
 * round trip alone would hide a mistake that writer and reader share. Other inputs are built by
 * hand, to cover forms that the writer need not produce. Everything is written to a temporary
 * folder belonging to the running test.
 */
#include "automation/csvfile.h"
#include "automation/xlsxfile.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include "tests/xlsxparts.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

using namespace automation;

namespace {

// Packs the given parts into a new archive, in the order of their names because QMap iterates by
// key. It returns void since the ASSERT macros leave a function with a plain return. Such a
// failure ends this helper but not the calling test.
void WriteZip(const QString &zipPath, const QMap<QString, QByteArray> &parts)
{
    zipFile zip = zipOpen64(QFile::encodeName(zipPath).constData(), APPEND_STATUS_CREATE);
    ASSERT_TRUE(zip);
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        zip_fileinfo info = {};
        ASSERT_EQ(zipOpenNewFileInZip64(zip, it.key().toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                        Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        zipWriteInFileInZip(zip, it.value().constData(), static_cast<unsigned>(it.value().size()));
        zipCloseFileInZip(zip);
    }
    // Closing writes the archive's central directory, without which a reader finds no parts.
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// The cells of a sheet part as stored: address -> type attribute and <v> text.
struct StoredCell {
    // The type is empty when the cell has no t attribute. For type "s" the value is an index into
    // the shared strings, not the text itself.
    QString type;
    QString value;
};
// Reads the XML directly instead of through ReadXlsx, so that a test can tell a stored number from
// a stored string; both would read back as the same cell text.
QMap<QString, StoredCell> StoredCells(const QByteArray &sheetXml)
{
    QMap<QString, StoredCell> cells;
    QXmlStreamReader xml(sheetXml);
    QString address;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"c") {
            // Remembered for the <v> that follows inside this cell. The entry is created here, so
            // a cell without <v> is still listed, with an empty value.
            address = xml.attributes().value(QLatin1StringView("r")).toString();
            cells[address].type = xml.attributes().value(QLatin1StringView("t")).toString();
        } else if (xml.isStartElement() && xml.name() == u"v") {
            cells[address].value = xml.readElementText();
        }
    }
    return cells;
}

} // namespace

// GoogleTest builds a new fixture for each test, so every test gets an empty folder, which is
// deleted with its contents afterwards.
class XlsxFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
};

TEST_F(XlsxFile, WrittenWorkbookReadsBackWithNumbersStoredAsNumbers)
{
    Workbook book(QStringLiteral("工作簿1"));
    Worksheet *sheet = book.addSheet(QStringLiteral("Sheet1"));
    const QStringList header = {QStringLiteral("里程"), QStringLiteral("0m左边桩X坐标"), QStringLiteral("线切角(度分秒)")};
    const QStringList row = {QStringLiteral("120"), QStringLiteral("404485.53"), QStringLiteral("62°19′16.7″")};
    for (int c = 0; c < 3; ++c) {
        sheet->setCell(1, c + 1, header[c]);
        // Row 14 leaves rows 2 to 13 blank, so the gap has to survive the round trip for the later
        // rows to land in place.
        sheet->setCell(14, c + 1, row[c]);
    }
    // Row 15 collects the borderline texts: a negative decimal and an exponent form are numbers, a
    // station with a plus sign is not, and the last cell holds characters that XML must escape.
    sheet->setCell(15, 1, QStringLiteral("-0.000123"));
    sheet->setCell(15, 2, QStringLiteral("K0+101"));
    sheet->setCell(15, 3, QStringLiteral("1E-5"));
    sheet->setCell(15, 4, QStringLiteral("a \"quoted\" <tag> & more"));
    sheet->setActiveCell({14, 2});
    Worksheet *second = book.addSheet(QStringLiteral("第二页"));
    second->setCell(3, 3, QStringLiteral("x"));
    second->setActiveCell({3, 3});
    // Sheet indexes count from 0, so this selects the second sheet. It differs from the default so
    // that a lost setting is noticed.
    book.setActiveSheetIndex(1);

    const QString file = path("out.xlsx");
    WriteXlsx(book, file);

    // Looks into the file before reading it back, because numbers stored as strings would pass the
    // comparison of cell texts further down.
    const auto stored = StoredCells(ZipPart(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    // Numbers carry no type (or "n") and their value; everything else is a string.
    for (const char *number : {"A14", "B14", "A15", "C15"})
        EXPECT_TRUE(stored[QLatin1StringView(number)].type.isEmpty() || stored[QLatin1StringView(number)].type == u"n")
            << number;
    EXPECT_EQ(stored[QStringLiteral("A14")].value, QStringLiteral("120"));
    // Compared as a number, since the file may spell the same double with other digits.
    EXPECT_EQ(stored[QStringLiteral("B14")].value.toDouble(), 404485.53);
    for (const char *text : {"A1", "B1", "C1", "C14", "B15", "D15"})
        EXPECT_EQ(stored[QLatin1StringView(text)].type, QStringLiteral("s")) << text;

    const auto read = ReadXlsx(file);
    ASSERT_EQ(read->sheetCount(), 2);
    // The name comes from the file, not from the workbook that was written, which was called 工作簿1.
    EXPECT_EQ(read->name(), QStringLiteral("out"));
    EXPECT_EQ(read->activeSheetIndex(), 1);
    const Worksheet *back = read->sheet(0);
    EXPECT_EQ(back->name(), QStringLiteral("Sheet1"));
    // Runs over the whole used range, so cells that were blank must come back blank. It also
    // requires 1E-5 to return in the same spelling.
    for (int r = 1; r <= sheet->usedRows(); ++r)
        for (int c = 1; c <= sheet->usedColumns(); ++c)
            EXPECT_EQ(back->cell(r, c), sheet->cell(r, c)) << r << "," << c;
    EXPECT_EQ(back->activeCell(), (CellPosition{14, 2}));
    EXPECT_EQ(read->sheet(1)->name(), QStringLiteral("第二页"));
    EXPECT_EQ(read->sheet(1)->cell(3, 3), QStringLiteral("x"));
    EXPECT_EQ(read->sheet(1)->activeCell(), (CellPosition{3, 3}));
    // Filling the sheets while loading must not count as an edit.
    EXPECT_FALSE(read->isModified());
    EXPECT_EQ(read->filePath(), file);
}

// A package whose part names, relationship ids and namespace prefix are not the customary ones, so
// the reader has to follow the relationships rather than rely on fixed names.
TEST_F(XlsxFile, ReadsSharedAndInlineStringsAndTheActiveCellOfTheActiveTab)
{
    const QString file = path("fixture.xlsx");
    QMap<QString, QByteArray> parts;
    parts[QStringLiteral("[Content_Types].xml")] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)";
    parts[QStringLiteral("_rels/.rels")] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>)";
    // activeTab counts from 0 and means the second sheet. The prefix rel is bound to the
    // relationships namespace, so the id must be found by namespace and not as "r:id".
    parts[QStringLiteral("xl/workbook.xml")] = R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:rel="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<bookViews><workbookView activeTab="1"/></bookViews>
<sheets><sheet name="坐标" sheetId="1" rel:id="rId7"/><sheet name="备注" sheetId="2" rel:id="rId8"/></sheets>
</workbook>)";
    // The first target is relative to the folder of the workbook part and the second starts at the
    // package root. Both lead into xl/worksheets.
    parts[QStringLiteral("xl/_rels/workbook.xml.rels")] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/a.xml"/>
<Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/b.xml"/>
<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/>
</Relationships>)";
    // String 1 is split into two formatted runs, and the space at the end of the second one
    // belongs to the text.
    parts[QStringLiteral("xl/strings.xml")] = R"(<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">
<si><t>桩号</t></si>
<si><r><rPr><b/></rPr><t>X</t></r><r><t xml:space="preserve">坐标 </t></r><rPh sb="0" eb="1"><t>ズ</t></rPh></si>
</sst>)";
    // The third row and its first three cells carry no reference and must become A3, B3 and C3. E3
    // then names its own place and leaves D3 empty. B3 has a formula together with its stored
    // result, and the result is what the cell shows.
    parts[QStringLiteral("xl/worksheets/a.xml")] = R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<sheetViews><sheetView workbookViewId="0"><selection activeCell="C9" sqref="C9"/></sheetView></sheetViews>
<sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="inlineStr"><is><t>备注</t></is></c></row>
<row r="2"><c r="A2" t="inlineStr"><is><r><t>K0+</t></r><r><t>101</t></r></is></c><c r="B2"><v>15.5</v></c><c r="C2" t="b"><v>1</v></c></row>
<row><c><v>7</v></c><c t="str"><f>A3&amp;"m"</f><v>7m</v></c><c t="e"><v>#DIV/0!</v></c><c r="E3"><v>3.0000000000000004</v></c></row>
</sheetData></worksheet>)";
    // With a frozen pane there are two selections. activePane names bottomLeft, so D5 counts and
    // the A1 listed first does not.
    parts[QStringLiteral("xl/worksheets/b.xml")] = R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<sheetViews><sheetView tabSelected="1" workbookViewId="0"><pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/>
<selection pane="topLeft" activeCell="A1"/><selection pane="bottomLeft" activeCell="D5" sqref="D5"/></sheetView></sheetViews>
<sheetData><row r="5"><c r="D5" t="inlineStr"><is><t>里程</t></is></c></row></sheetData></worksheet>)";
    WriteZip(file, parts);

    const auto book = ReadXlsx(file);
    ASSERT_EQ(book->sheetCount(), 2);
    EXPECT_EQ(book->activeSheetIndex(), 1);
    const Worksheet *a = book->sheet(0);
    EXPECT_EQ(a->name(), QStringLiteral("坐标"));
    EXPECT_EQ(a->cell(1, 1), QStringLiteral("桩号"));
    EXPECT_EQ(a->cell(1, 2), QStringLiteral("X坐标 ")); // runs joined, phonetic guide left out
    EXPECT_EQ(a->cell(1, 3), QStringLiteral("备注"));
    EXPECT_EQ(a->cell(2, 1), QStringLiteral("K0+101"));
    EXPECT_EQ(a->cell(2, 2), QStringLiteral("15.5"));
    // A boolean is stored as 1 but reads as the word a spreadsheet displays.
    EXPECT_EQ(a->cell(2, 3), QStringLiteral("TRUE"));
    // A row and cells without references follow the ones before them.
    EXPECT_EQ(a->cell(3, 1), QStringLiteral("7"));
    EXPECT_EQ(a->cell(3, 2), QStringLiteral("7m"));
    EXPECT_EQ(a->cell(3, 3), QStringLiteral("#DIV/0!"));
    EXPECT_EQ(a->cell(3, 5), QStringLiteral("3")); // 15 significant digits
    EXPECT_EQ(a->activeCell(), (CellPosition{9, 3}));
    const Worksheet *b = book->sheet(1);
    EXPECT_EQ(b->cell(5, 4), QStringLiteral("里程"));
    EXPECT_EQ(b->activeCell(), (CellPosition{5, 4})); // the selection of the active pane
}

TEST_F(XlsxFile, FilesThatAreNoWorkbookAreRefusedWithTheirName)
{
    QFile text(path("plain.xlsx"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a zip");
    // Closed before reading, so that the bytes are on disk and not in the buffer.
    text.close();
    for (const char *name : {"plain.xlsx", "missing.xlsx"}) {
        try {
            ReadXlsx(path(name));
            // Reached if nothing was thrown, which would otherwise pass unnoticed.
            ADD_FAILURE() << name;
        } catch (const AutomationError &error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(name))) << error.message().toStdString();
        }
    }
    Workbook book(QStringLiteral("b"));
    book.addSheet(QStringLiteral("Sheet1"));
    // Missing folders are not created; writing fails with the same exception type as reading.
    EXPECT_THROW(WriteXlsx(book, path("no/such/dir/out.xlsx")), AutomationError);
}

TEST_F(XlsxFile, CsvRoundTripKeepsQuotesSeparatorsLineBreaksAndChinese)
{
    Workbook book(QStringLiteral("b"));
    Worksheet *sheet = book.addSheet(QStringLiteral("Sheet1"));
    // Covers a separator and quotes in one field, a line break inside a field, outer spaces, and
    // empty fields at the start, middle and end of a row.
    const QList<QStringList> rows = {
        {QStringLiteral("桩号"), QStringLiteral("X坐标"), QStringLiteral("备注")},
        {QStringLiteral("K0+101"), QStringLiteral("404485.53"), QStringLiteral("a, \"b\"")},
        {QStringLiteral("two\nlines"), QString(), QStringLiteral(" padded ")},
        {QString(), QStringLiteral("62°19′16.7″"), QString()},
    };
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            sheet->setCell(r + 1, c + 1, rows[r][c]);
    const QString file = path("out.csv");
    WriteCsv(*sheet, file);

    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // The UTF-8 byte order mark, which tells a reader the encoding of the Chinese text.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // The field is quoted for its comma and quotes, and each inner quote is doubled: a, "b"
    // becomes "a, ""b""". Plain fields stay unquoted and the row ends in CR LF.
    EXPECT_TRUE(bytes.contains("K0+101,404485.53,\"a, \"\"b\"\"\"\r\n"));

    const auto back = ReadCsv(file);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            EXPECT_EQ(back->activeSheet()->cell(r + 1, c + 1), rows[r][c]) << r << "," << c;
    // Four rows, not five: the quoted line break does not start a new one.
    EXPECT_EQ(back->activeSheet()->usedRows(), 4);
}

TEST_F(XlsxFile, CsvInCodePage936WithoutMarkReads)
{
    const QString file = path("gbk.csv");
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
    // The third byte, BA, cannot begin a UTF-8 character, so the text can be recognised as not
    // UTF-8 without a mark. The two rows end differently, and the final line feed adds no row.
    raw.write("\xD7\xAE\xBA\xC5,X\r\nK0+100,15.5\n"); // "桩号" in GBK
    raw.close();
    const auto book = ReadCsv(file);
    const Worksheet *sheet = book->activeSheet();
    EXPECT_EQ(sheet->cell(1, 1), QStringLiteral("桩号"));
    EXPECT_EQ(sheet->cell(2, 1), QStringLiteral("K0+100"));
    EXPECT_EQ(sheet->cell(2, 2), QStringLiteral("15.5"));
    EXPECT_EQ(sheet->usedRows(), 2);
}
