// Reading a JD table, from the window's grid or from a file: which rows are
// data, and the refusals that name the row, the JD and the column.
#include "core/base/calcerror.h"
#include "core/designdata/exampletables.h"
#include "core/files/gridfile.h"
#include "core/designdata/jdmethod.h"
#include "core/designdata/jdtable.h"
#include "core/files/texttable.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace survey;

namespace {

// The returned pointer owns the table. Where a test dereferences the call directly, the temporary
// lives until the end of the full expression, so the reader can still use it.
std::unique_ptr<TextTable> TableOf(const QList<QStringList> &rows)
{
    auto t = std::make_unique<TextTable>(JdColumn::Count, 0);
    t->setTexts(rows);
    return t;
}

QList<QStringList> WithHeader(const QList<QStringList> &rows) { return QList<QStringList>{JdTableHeader()} + rows; }

// Runs the reader and turns its refusal into text. Only CalcError is caught, so another exception
// type fails the test by itself. When nothing is thrown, the sentinel text matches no expected
// message, and the comparison fails readably.
QString MessageOf(const std::function<void()> &read)
{
    try {
        read();
    } catch (const CalcError &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

TEST(JdTable, AFirstRowOfNumbersIsTheStartPointNotAHeader)
{
    const JdLine withHeader = ReadJdTable(*TableOf(WithHeader(ExampleJdRows())), 0);
    const JdLine without = ReadJdTable(*TableOf(ExampleJdRows()), 0);
    EXPECT_EQ(without.startX, withHeader.startX);
    EXPECT_EQ(without.startY, withHeader.startY);
    // Fatal, because the next line indexes the first point.
    ASSERT_EQ(without.points.size(), 4u);
    EXPECT_EQ(without.points[0].name, QStringLiteral("JD1"));
    EXPECT_EQ(without.endX, withHeader.endX);
    EXPECT_EQ(ComputeJdLine(without).elementRows, ComputeJdLine(withHeader).elementRows);
}

TEST(JdTable, RowsLeftAfterAGapOrACellThatDoesNotReadAreRefusedByName)
{
    // A row with no cells at all. The case with six cells of one space must count as blank just
    // the same.
    const QStringList blank;
    const QStringList bp{QStringLiteral("BP"), QStringLiteral("0"), QStringLiteral("0")};
    const QStringList jd1{QStringLiteral("JD1"), QStringLiteral("1000"), QStringLiteral("0"), QStringLiteral("300")};
    // The name is left empty on purpose: a message about an unnamed JD counts the rows after the
    // start point, so row 3 after BP and JD1 is reported as JD2.
    const QStringList jd2{QString(), QStringLiteral("2000"), QStringLiteral("1000"), QStringLiteral("300")};
    const QStringList ep{QStringLiteral("EP"), QStringLiteral("3000"), QStringLiteral("1000")};
    QStringList badRadius = jd1;
    badRadius[JdColumn::Radius] = QStringLiteral("1500,5");
    QStringList epWithoutX = ep;
    epWithoutX[JdColumn::X] = QStringLiteral(" ");
    // Rows are counted from the start point (第1行), as the window shows them.
    const struct { const char *what; QList<QStringList> rows; const char *message; } cases[] = {
        {"a blank row in the middle", {bp, jd1, blank, jd2, ep}, "第3行是空行，其后还有 2 行（自第4行起）"},
        {"a row of spaces in the middle", {bp, jd1, {" ", " ", " ", " ", " ", " "}, jd2, ep}, "第3行是空行"},
        {"the end point without its X", {bp, jd1, jd2, epWithoutX, blank}, "第4行：X坐标为空"},
        {"a decimal comma in a radius", {bp, badRadius, jd2, ep}, "第2行（JD1）：半径R '1500,5' 不是数字"},
        {"an unnamed JD's Y", {bp, jd1, {QString(), "2000", "abc", "300"}, ep}, "第3行（JD2）：Y坐标 'abc' 不是数字"},
        {"the start point's Y", {bp.mid(0, 2), jd1, ep}, "第1行（BP）：Y坐标为空"},
    };
    // Only the start of each message is compared. In the first case BP is row 1, JD1 row 2 and the
    // gap row 3, which leaves JD2 and EP: two rows, from row 4 on.
    for (const auto &c : cases) {
        const auto table = TableOf(WithHeader(c.rows));
        const QString message = MessageOf([&] { ReadJdTable(*table, 0); });
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.message))) << c.what << ": " << message.toStdString();
    }
    // Blank rows at the end are the window's spare rows.
    EXPECT_EQ(ReadJdTable(*TableOf(WithHeader({bp, jd1, jd2, ep, blank, blank})), 0).points.size(), 2u);
}

TEST(JdTable, AFileNamesItsLinesAndIsCheckedForSizeBeforeItsRowsAreRead)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("jd.txt"));
    // ASSERT_TRUE returns from the lambda only, so after a failed open the test runs on with the
    // failure recorded. Opening for writing truncates the previous text, and the QFile destructor
    // closes the file before the reader opens it. No text mode is set, so the line ends stay as
    // given.
    const auto write = [&name](const QByteArray &text) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("name,X,Y,R,Ls1,Ls2\r\nBP,0,0\r\nJD1,1000,0,300,0,0\r\n\r\nJD2,2000,1000,300,0,0\r\nEP,3000,1000\r\n\r\n");
    EXPECT_TRUE(MessageOf([&] { ReadJdFile(name, 0); }).startsWith(QStringLiteral("第4行是空行，其后还有 2 行（自第5行起）")));

    write("BP,0,0\nJD1,1000,0,300,1O,0\nEP,2000,1000\n");
    EXPECT_TRUE(MessageOf([&] { ReadJdFile(name, 0); }).startsWith(QStringLiteral("第2行（JD1）：缓和曲线长Ls1 '1O' 不是数字")));

    // Header, start, 10001 JDs and end make 10004 lines, one more than the 10003 allowed.
    QByteArray many = "n,X,Y,R,L1,L2\n,0,0\n";
    // Y alternates between 1 and 0 so that the line turns at each JD, and the radius of 0.1 suits
    // legs of little more than 1 m.
    for (int i = 1; i <= MaxJdPoints + 1; ++i)
        many += QByteArray(",") + QByteArray::number(i) + "," + QByteArray::number(i % 2) + ",.1\n";
    many += ",10002,0\n";
    write(many);
    EXPECT_EQ(MessageOf([&] { ReadJdFile(name, 0); }),
              QStringLiteral("文件有 10004 行，交点表最多 10000 个交点（连同表头、起点和终点共 10003 行）"));
    // One JD fewer is a table.
    many.replace(",10001,1,.1\n", "");
    // The line taken out was the last JD: 10001 is odd, so its Y was 1. That leaves 1 + 1 + 10000
    // + 1 = 10003 lines, exactly the limit.
    write(many);
    EXPECT_EQ(ReadJdFile(name, 0).points.size(), static_cast<size_t>(MaxJdPoints));
}

TEST(JdTable, MainPointsKeepTheKilometreMarkOfTheStart)
{
    // Blanks around the text and a leading minus are passed over and letters come back in upper
    // case. A plain number or an empty text falls back to K.
    const struct { const char *typed, *prefix; } cases[] = {
        {"DK12+345.6", "DK"}, {" dk0+000 ", "DK"}, {"-AK1+000", "AK"}, {"K0+000", "K"}, {"12345.6", "K"}, {"", "K"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JdStationPrefix(QString::fromLatin1(c.typed)), QString::fromLatin1(c.prefix)) << c.typed;
    JdCurve curve;
    curve.name = QStringLiteral("JD1");
    curve.deflection = 10;
    curve.zh = 12345.6;
    const QStringList texts = JdCurveTexts(curve, QStringLiteral("DK"));
    EXPECT_EQ(texts[9], QStringLiteral("DK12+345.600"));
}
