// The parameter file format: writing, reading, round trips and failed I/O.
#include "core/base/calcerror.h"
#include "core/designdata/exampletables.h"
#include "core/files/gridfile.h"
#include "core/files/textcodec.h"
#include "core/files/texttable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace survey;

namespace {
// A file that will not open records a failure but does not stop the test: the caller gets an empty
// array and its own comparisons fail next.
QByteArray ReadBytes(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}
// ASSERT_TRUE needs a function returning void, and on failure it leaves this helper only, so the
// calling test runs on.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

TEST(GridFile, ExampleTableIsSavedAsSixQuotedHeaderAndPlainLines)
{
    auto t = MakeExampleElementTable();
    QTemporaryDir dir;
    const QString path = dir.filePath("平曲线参数.txt");
    SaveGridFile(*t, path);
    const QByteArray bytes = ReadBytes(path);
    // Splitting at LF keeps the CR on each line, which is why the expected second line ends in \r,
    // and gives one piece more than there are line ends.
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 7); // six lines, each ended by CR LF
    EXPECT_TRUE(lines[6].isEmpty());
    EXPECT_TRUE(lines[0].startsWith(QByteArray("\"   \xC7\xFA\xCF\xDF\xCB\xB5\xC3\xF7\",")) ); // "   曲线说明" in GBK
    EXPECT_EQ(lines[1], QByteArray("1\xCA\xBE\xC0\xFD\xD6\xB1\xCF\xDF,0,81.018,404424.426,597987.49,59.029611,\xCE\xDE,0,0\r"));
}

// A space, comma, tab or double quote inside a field calls for quotes, and an inner double quote
// is written twice.
TEST(GridFile, FieldsAreQuotedOnlyWhenNeeded)
{
    EXPECT_EQ(FormatGridLine({"a", "b c", "x,y", "say \"hi\"", "", "\t"}),
              QStringLiteral("a,\"b c\",\"x,y\",\"say \"\"hi\"\"\",,\"\t\""));
    // A row of one empty field is the exception: written bare it would be an empty line, which
    // SplitGridLine reads as no field at all.
    EXPECT_EQ(FormatGridLine({""}), QStringLiteral("\"\""));
}

// Blanks separate fields as commas do, but blanks around a comma add none, so "1,2 3" is three
// fields and "  a , b  " two. A comma at the end leaves an empty field after it. A quoted field
// with no closing quote loses its last character.
TEST(GridFile, LineSplittingRules)
{
    const struct { const char *line; QStringList fields; } cases[] = {
        {"1,2 3,,4,", {"1", "2", "3", "", "4", ""}},
        {"  a , b  ", {"a", "b"}},
        {"\"x, y\",\"q\"\"q\"", {"x, y", "q\"q"}},
        {"\"\",z", {"", "z"}},
        {"\"unclosed tail", {"unclosed tai"}},
        {"", {}},
        {",", {"", ""}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitGridLine(QString::fromUtf8(c.line)), c.fields) << c.line;
    // CR LF is one line end, and CR or LF alone is one too; a line end at the close of the text
    // starts no further line.
    EXPECT_EQ(SplitGridLines("a\r\nb\rc\nd\n"), QStringList({"a", "b", "c", "d"}));
    // LF before CR is two line ends, with an empty line between.
    EXPECT_EQ(SplitGridLines("a\n\rb"), QStringList({"a", "", "b"}));
    // The length is given because a plain C string would stop at the zero byte. Decoding does stop
    // there: the lines are "a,b" and "c", and "e" is not reached.
    EXPECT_EQ(DecodeGridFile(QByteArray("a,b\r\nc\0d\r\ne", 12)).size(), 2);
}

TEST(GridFile, RoundTripKeepsTextsAndTurnsEmptyCellsIntoSpaces)
{
    // The constructor takes columns before rows, while cell and setCell take the row first.
    TextTable t(3, 4);
    FillTable(t, {"  h1", "h2", "h,3"}, {{"a b", "\"q\"", "曲线😀"}, {"", "", ""}, {"x", "", "z"}});
    QTemporaryDir dir;
    const QString path = dir.filePath("t.ini");
    SaveGridFile(t, path);

    TextTable back(3, 6);
    LoadGridFile(back, path);
    ASSERT_EQ(back.rows(), 4);
    EXPECT_EQ(back.fixedRows(), 1);
    EXPECT_EQ(back.texts()[0], QStringList({"  h1", "h2", "h,3"}));
    EXPECT_EQ(back.texts()[1], QStringList({"a b", "\"q\"", "曲线😀"}));
    EXPECT_EQ(back.texts()[2], QStringList({" ", " ", " "}));
    EXPECT_EQ(back.texts()[3], QStringList({"x", " ", "z"}));
}

TEST(GridFile, LoadingSetsRowCountAndDropsSurplusFields)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.txt");
    WriteBytes(path, "h1,h2\r\n1,2,3,4\r\n\r\n5\r\n");
    // Of these ten rows the load keeps four, so row 9 goes with its old text. The blank line
    // counts as a row, which leaves "5" in row 3.
    TextTable t(2, 10);
    t.setCell(9, 0, "old");
    LoadGridFile(t, path);
    ASSERT_EQ(t.rows(), 4);
    EXPECT_EQ(t.texts()[1], QStringList({"1", "2"}));
    EXPECT_EQ(t.texts()[2], QStringList({"", ""})); // a blank line gives no field at all
    EXPECT_EQ(t.texts()[3], QStringList({"5", ""}));
}

TEST(GridFile, EmptyFileLeavesOneRowWithoutFixedHeaderForGood)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty.txt");
    WriteBytes(empty, "");
    auto t = MakeExampleElementTable();
    LoadGridFile(*t, empty);
    // The table keeps one row even when the file has no line, and that row keeps its old text.
    EXPECT_EQ(t->rows(), 1);
    EXPECT_EQ(t->fixedRows(), 0);
    EXPECT_EQ(t->cell(0, 0), QStringLiteral("   曲线说明"));
    const QString two = dir.filePath("two.txt");
    WriteBytes(two, "a\r\nb\r\n");
    // A later file of two lines does not bring the fixed header back.
    LoadGridFile(*t, two);
    EXPECT_EQ(t->fixedRows(), 0);
}

TEST(GridFile, FailedReadOrWriteChangesNothing)
{
    QTemporaryDir dir;
    auto t = MakeExampleElementTable();
    const auto before = t->texts();
    const quint64 revision = t->revision();
    EXPECT_THROW(LoadGridFile(*t, dir.filePath("missing.txt")), CalcError);
    EXPECT_EQ(t->texts(), before);
    // An unchanged revision shows that the load touched nothing, not merely that the old texts
    // were put back.
    EXPECT_EQ(t->revision(), revision);

    const QString path = dir.filePath("keep.txt");
    WriteBytes(path, "previous\r\n");
    EXPECT_THROW(SaveGridFile(*t, dir.filePath("no/such/folder/x.txt")), CalcError);
    // The folder loses its write permission while keep.txt keeps its own, so a save that needs a
    // new entry in the folder fails.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    if (!QFile(dir.filePath("probe")).open(QIODevice::WriteOnly)) { // not when running as root
        EXPECT_THROW(SaveGridFile(*t, path), CalcError);
        EXPECT_EQ(ReadBytes(path), QByteArray("previous\r\n"));
    }
    // QTemporaryDir can remove its contents only once the folder is writable again.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(TextTable, ClearKeepsHeaderAndRowCountAndEveryChangeBumpsTheRevision)
{
    auto t = MakeExampleElementTable();
    quint64 r = t->revision();
    t->clearData();
    EXPECT_GT(t->revision(), r);
    EXPECT_EQ(t->rows(), 6);
    EXPECT_EQ(t->cell(0, 1), QStringLiteral("   起点桩号"));
    EXPECT_TRUE(t->cell(5, 8).isEmpty());
    r = t->revision();
    t->addRow();
    EXPECT_EQ(t->rows(), 7);
    EXPECT_GT(t->revision(), r);
    r = t->revision();
    // setData is the path an editing view takes through the model, so it must count as a change
    // like the direct calls.
    t->setData(t->index(2, 2), "9");
    EXPECT_GT(t->revision(), r);
}

// One decoding rule for every file read: a byte-order mark decides, else valid
// UTF-8 holding non-ASCII is UTF-8, else GB18030.
TEST(TextCodec, MarkThenValidUtf8ThenGb18030)
{
    const QString left = QStringLiteral("左,缓和曲线");
    const QByteArray gb = EncodeGb18030(left);
    const QByteArray utf8 = left.toUtf8();
    ASSERT_NE(gb, utf8);
    struct Case {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"GB18030", gb},
        {"UTF-8", utf8},
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + utf8},
        {"GB18030 with mark", QByteArray("\x84\x31\x95\x33") + gb},
        {"UTF-16LE with mark", QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(left.utf16()), left.size() * 2)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecodeText(c.bytes), left) << c.name;
    EXPECT_EQ(DecodeText("a,1.5\r\n"), QStringLiteral("a,1.5\r\n"));
    // A GB18030 character outside GBK takes four bytes and still round-trips.
    const QString rare = QString::fromUcs4(U"\U00020000");
    EXPECT_EQ(DecodeText(EncodeGb18030(rare)), rare);
}

TEST(GridFile, TableSavedAsUtf8ByAnEditorReadsAsWritten)
{
    auto table = MakeExampleElementTable();
    const QString saved = DecodeText(EncodeGridFile(*table));
    // Without a non-ASCII character both encodings would give the same bytes and the comparison
    // would prove nothing.
    ASSERT_TRUE(saved.contains(QStringLiteral("左")));
    const QList<QStringList> fromUtf8 = DecodeGridFile(saved.toUtf8());
    const QList<QStringList> fromGb = DecodeGridFile(EncodeGridFile(*table));
    EXPECT_EQ(fromUtf8, fromGb);
    // Saved as "Unicode" (UTF-16 with its mark): every ASCII character carries
    // a zero byte, which once ended the text before its first cell.
    const QByteArray utf16 = QByteArray("\xFF\xFE")
        + QByteArray(reinterpret_cast<const char *>(saved.utf16()), saved.size() * 2);
    EXPECT_EQ(DecodeGridFile(utf16), fromGb);
    EXPECT_EQ(fromUtf8.value(0).value(0), table->cell(0, 0));
}

// "直" is D6 B1 in GB18030, which is also valid UTF-8 (U+05B1): a table of
// such cells alone would read back as other characters. The saved file then
// starts with the GB18030 mark and reads back as written; an ordinary table
// is saved without it.
TEST(GridFile, GbBytesThatAreAlsoUtf8ReadBackAsWritten)
{
    TextTable table(2, 1);
    table.setCell(0, 0, QStringLiteral("直"));
    table.setCell(0, 1, QStringLiteral("1"));
    const QByteArray bytes = EncodeGridFile(table);
    EXPECT_TRUE(bytes.startsWith(Gb18030ByteOrderMark()));
    EXPECT_EQ(DecodeGridFile(bytes).value(0).value(0), QStringLiteral("直"));
    EXPECT_FALSE(EncodeGridFile(*MakeExampleElementTable()).startsWith(Gb18030ByteOrderMark()));
}
