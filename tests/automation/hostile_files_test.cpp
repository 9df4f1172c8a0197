// Drawings and workbooks from anywhere: a damaged or crafted file is refused
// with a message, never a crash, undefined behaviour or unbounded memory.
#include "automation/dxffile.h"
#include "automation/server.h"
#include "automation/worksheet.h"
#include "automation/xlsxfile.h"

#include <gtest/gtest.h>

using namespace automation;

namespace {

QString Hostile(const char *name)
{
    return QStringLiteral(HOSTILE_FIXTURES "/") + QString::fromUtf8(name);
}

// The AutomationError message the read throws, "<read>" when it reads; any
// other exception escapes and fails the test.
template <typename F>
QString ReadFailure(F &&read)
{
    try {
        read();
    } catch (const AutomationError &e) {
        return e.message();
    }
    return QStringLiteral("<read>");
}

} // namespace

TEST(HostileFiles, DxfLibraryCommentsNeitherThrowNorReachTheLibrary)
{
    // A comment "dxflib" made the library take text from its eighth character
    // (std::out_of_range, the program ended) or shift its numbers past an int.
    for (const char *name : {"dxf_library_comment_out_of_range.dxf", "dxf_library_comment_version_overflow.dxf"}) {
        const QString why = ReadFailure([&] { ReadDxf(Hostile(name)); });
        EXPECT_TRUE(why == u"<read>" || why.contains(QStringLiteral("无法读取文件"))) << name << ": " << why.toStdString();
    }
    // Comments anywhere leave the entities around them as they are.
    const QByteArray drawing = "999\ndxflib\n0\nSECTION\n2\nENTITIES\n999\ncomment\n0\nPOINT\n8\n0\n10\n1.5\n20\n2.5\n"
                               "30\n0\n0\nENDSEC\n0\nEOF\n";
    const Drawing d = ReadDxfBytes(drawing, QStringLiteral("comments.dxf"));
    ASSERT_EQ(d.points.size(), 1);
    EXPECT_EQ(d.points[0].x, 1.5);
    EXPECT_EQ(d.points[0].y, 2.5);
}

TEST(HostileFiles, XlsxRowNumberBeyondTheSheetIsRefusedByName)
{
    // <row r="2147483647"/> then a row without r overflowed row + 1.
    const QString why = ReadFailure([] { ReadXlsx(Hostile("xlsx_row_number_int_max.xlsx")); });
    EXPECT_TRUE(why.contains(QStringLiteral("行号“2147483647”超出工作表范围"))) << why.toStdString();
}

TEST(HostileFiles, XlsxClaimingTooManyCellsIsRefused)
{
    // 11 KB: 4,000 cells in column XFD, which once took 1.5 GB and 7.5 s.
    const QString why = ReadFailure([] { ReadXlsx(Hostile("xlsx_cells_in_last_column.xlsx")); });
    EXPECT_TRUE(why.contains(QStringLiteral("工作簿过大"))) << why.toStdString();
}
