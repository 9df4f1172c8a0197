/*
 * Checks the in-memory sheet model from the bottom up: addresses, a sheet's limits and used range,
 * the reading of a cell text as a value, and the spreadsheet object that works on whichever
 * workbook is active. Rows and columns count from 1 here, except through the Qt model interface,
 * which counts from 0. The last test shares one WorkbookCollection with the spreadsheet object, so
 * a change made on either side must show on the other. A refused call is reported by its return
 * value, while a text used as a number throws.
 */
#include "automation/builtinspreadsheet.h"
#include "automation/worksheet.h"
#include "core/base/calcerror.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace automation;

TEST(CellAddress, ColumnNamesAndAddresses)
{
    // Column letters count in base 26 without a zero: AZ is 1 * 26 + 26 = 52 and AAA is 676 + 26 +
    // 1 = 703. The last case is the bottom right corner of the largest sheet.
    const struct {
        int row, column;
        const char *address;
    } cases[] = {{1, 1, "A1"}, {3, 2, "B3"}, {10, 26, "Z10"}, {1, 27, "AA1"}, {7, 52, "AZ7"},
                 {1, 703, "AAA1"}, {1048576, 16384, "XFD1048576"}};
    for (const auto &c : cases) {
        EXPECT_EQ(CellAddress(c.row, c.column), QString::fromLatin1(c.address));
        const auto parsed = ParseCellAddress(QString::fromLatin1(c.address));
        // Stops the test here on failure, because the next lines dereference the result.
        ASSERT_TRUE(parsed) << c.address;
        EXPECT_EQ(parsed->row, c.row);
        EXPECT_EQ(parsed->column, c.column);
    }
    // Dollar signs and lower case are accepted. The position holds the row first, so C4 gives {4,
    // 3}.
    EXPECT_EQ(ParseCellAddress(u"$c$4"), (CellPosition{4, 3}));
    // XFE is column 16385 and 1048577 is a row number, each one past its limit. A range is refused
    // too, since the result is a single position.
    for (const char *bad : {"", "A", "7", "A0", "1A", "XFE1", "A1048577", "Ä1", "A1:B2"})
        EXPECT_FALSE(ParseCellAddress(QString::fromUtf8(bad))) << bad;
}

TEST(Worksheet, CellsWithinTheSheetLimits)
{
    Worksheet sheet(QStringLiteral("Sheet1"));
    EXPECT_TRUE(sheet.setCell(2, 3, QStringLiteral("坐标")));
    EXPECT_EQ(sheet.cell(2, 3), QStringLiteral("坐标"));
    EXPECT_EQ(sheet.cell(1, 1), QString());
    // The used range reaches from A1 to the furthest filled cell, so one text in C2 makes it 2 by
    // 3 although A1 is empty.
    EXPECT_EQ(sheet.usedRows(), 2);
    EXPECT_EQ(sheet.usedColumns(), 3);

    EXPECT_FALSE(sheet.setCell(0, 1, QStringLiteral("x")));
    EXPECT_FALSE(sheet.setCell(1, 0, QStringLiteral("x")));
    EXPECT_FALSE(sheet.setCell(Worksheet::MaxRows + 1, 1, QStringLiteral("x")));
    EXPECT_FALSE(sheet.setCell(1, Worksheet::MaxColumns + 1, QStringLiteral("x")));
    // The length limit is inclusive: one character more is refused, exactly the limit is stored.
    // The range checks at the end also show that the refused writes above did not enlarge the
    // sheet.
    EXPECT_FALSE(sheet.setCell(1, 1, QString(Worksheet::MaxTextLength + 1, u'a')));
    EXPECT_TRUE(sheet.setCell(1, 1, QString(Worksheet::MaxTextLength, u'a')));

    // Emptying a cell beyond the used range leaves the range as it was.
    EXPECT_TRUE(sheet.setCell(50, 50, QString()));
    EXPECT_EQ(sheet.usedRows(), 2);
    EXPECT_EQ(sheet.usedColumns(), 3);
}

TEST(Worksheet, AppendingRowsGrowsTheViewByDoubling)
{
    Worksheet sheet(QStringLiteral("Sheet1"));
    // Connected before the first write so that the earliest growth is counted as well.
    QSignalSpy inserted(&sheet, &Worksheet::rowsInserted);
    const int rows = 35716;
    for (int row = 1; row <= rows; ++row)
        for (int column = 1; column <= 9; ++column)
            ASSERT_TRUE(sheet.setCell(row, column, QString::number(row * 10 + column)));
    EXPECT_EQ(sheet.usedRows(), rows);
    EXPECT_EQ(sheet.cell(rows, 9), QString::number(rows * 10 + 9));
    EXPECT_GE(sheet.rowCount(), rows);
    // The view may run ahead of the data, but by less than a factor of two. Ten doublings multiply
    // the size by 1024, so few signals are enough, whereas growing row by row would emit tens of
    // thousands.
    EXPECT_LT(sheet.rowCount(), 2 * rows);
    EXPECT_LE(inserted.count(), 10);
    // Model rows are sheet rows less one.
    EXPECT_EQ(sheet.data(sheet.index(rows - 1, 8)).toString(), QString::number(rows * 10 + 9));
}

TEST(CellValue, HowACellTextIsUnderstood)
{
    EXPECT_EQ(CellValue::fromCellText(QString()).kind, CellValue::Kind::Empty);
    // An empty cell counts as 0 in a calculation, unlike a text that is no number, which throws
    // below.
    EXPECT_EQ(CellValue::fromCellText(QString()).toNumber(), 0);
    EXPECT_EQ(CellValue::fromCellText(QString()).toText(), QString());

    // Surrounding spaces do not turn a number into text, and they are gone when the value is
    // written out again.
    const CellValue number = CellValue::fromCellText(QStringLiteral(" 404485.53 "));
    EXPECT_EQ(number.kind, CellValue::Kind::Number);
    EXPECT_EQ(number.toNumber(), 404485.53);
    EXPECT_EQ(number.toText(), QStringLiteral("404485.53"));

    const CellValue dms = CellValue::fromCellText(QStringLiteral("62°19′16.7″"));
    EXPECT_EQ(dms.kind, CellValue::Kind::Text);
    EXPECT_EQ(dms.toText(), QStringLiteral("62°19′16.7″"));
    EXPECT_THROW(dms.toNumber(), survey::ConversionError);
}

TEST(BuiltInSpreadsheet, WritesAndReadsTheActiveSheetOfTheActiveWorkbook)
{
    WorkbookCollection workbooks;
    BuiltInSpreadsheet excel(workbooks);
    QSignalSpy shown(&workbooks, &WorkbookCollection::showRequested);

    // Nothing open yet: every call on the active sheet fails.
    EXPECT_TRUE(excel.attach(Attach::RunningOnly));
    EXPECT_FALSE(excel.setCell(1, 1, QStringLiteral("x")));
    EXPECT_FALSE(excel.lastError().isEmpty());
    EXPECT_FALSE(excel.cellValue(1, 1));
    EXPECT_FALSE(excel.activeCell());

    ASSERT_TRUE(excel.setVisible());
    ASSERT_TRUE(excel.addWorkbook());
    // Making the spreadsheet visible and adding a workbook ask for the window once between them,
    // not twice.
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(excel.setCell(2, 1, QStringLiteral("15.5")));
    EXPECT_TRUE(excel.setCell(2, 2, QStringLiteral("K0+101")));
    EXPECT_EQ(excel.cellValue(2, 1)->toNumber(), 15.5);
    EXPECT_EQ(excel.cellValue(2, 2)->kind, CellValue::Kind::Text);
    // A blank cell within the limits gives a value of kind Empty. An address outside them, as two
    // lines below, gives no value at all.
    EXPECT_EQ(excel.cellValue(9, 9)->kind, CellValue::Kind::Empty);
    EXPECT_FALSE(excel.setCell(0, 1, QStringLiteral("x")));
    EXPECT_FALSE(excel.cellValue(1, 0));

    // Set on the sheet itself, as a user's click would be, and then read through the spreadsheet
    // object.
    workbooks.activeWorkbook()->activeSheet()->setActiveCell({5, 4});
    EXPECT_EQ(excel.activeCell(), (CellPosition{5, 4}));

    // A second workbook takes over the active sheet; the first keeps its cells.
    Workbook *first = workbooks.activeWorkbook();
    ASSERT_TRUE(excel.addWorkbook());
    EXPECT_EQ(workbooks.activeWorkbook()->name(), QStringLiteral("工作簿2"));
    EXPECT_EQ(excel.cellValue(2, 1)->kind, CellValue::Kind::Empty);
    EXPECT_EQ(excel.activeCell(), (CellPosition{1, 1}));
    EXPECT_EQ(first->activeSheet()->cell(2, 2), QStringLiteral("K0+101"));
    EXPECT_TRUE(first->isModified());
}
