/*
 * Tests the built-in workbook window together with the office calls that write to it. A call goes
 * to the spreadsheet interface, which changes the active workbook, and the window shows the result
 * in that workbook's tab and grid. Rows and columns count from 1 in the spreadsheet interface and
 * the sheets, but from 0 in the grid's model, so the same cell appears here under two pairs of
 * numbers. One test replaces the built-in programs by fakes to pin down how the calls behave when
 * the program behind them fails.
 */
#include "office/builtinoffice.h"
#include "widgets/officecalls.h"
#include "office/workbookwindow.h"
#include "automation/xlsxfile.h"
#include "tests/gui/fakecad.h"
#include "tests/gui/fakedialogservice.h"
#include "tests/gui/fakespreadsheet.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

using namespace automation;

// Each test starts with no workbook open and the window hidden. The window is a reference into
// office, not an object of its own, and dialogs is declared first because office is constructed
// with it.
class BuiltInOfficeTest : public ::testing::Test {
protected:
    FakeDialogService dialogs;
    BuiltInOffice office{dialogs};
    WorkbookWindow &window = office.workbookWindow();
};

TEST_F(BuiltInOfficeTest, OpeningAWorkbookShowsItInANewTabWhoseGridFillsAsCellsAreWritten)
{
    EXPECT_FALSE(window.isVisible());
    // Opening a workbook is also what brings up the window. No test step shows it directly.
    ExcelOpenWorkbook(office.spreadsheet());
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(window.workbookTabs()->count(), 1);
    EXPECT_EQ(window.workbookTabs()->tabText(0), QStringLiteral("工作簿1"));

    ExcelPutCell(office.spreadsheet(), dialogs, QStringLiteral("里程"), 1, 1);
    ExcelPutCell(office.spreadsheet(), dialogs, QStringLiteral("404485.53"), 14, 2);
    QTableView *grid = window.currentView();
    ASSERT_TRUE(grid);
    // Row 14, column 2 of the sheet is index (13, 1) of the model.
    EXPECT_EQ(grid->model()->data(grid->model()->index(13, 1)).toString(), QStringLiteral("404485.53"));
    // The star marks unsaved changes. A new workbook does not have it until the first cell is
    // written.
    EXPECT_EQ(window.workbookTabs()->tabText(0), QStringLiteral("工作簿1*"));

    // A second workbook gets its own tab and takes the writes; the first keeps its cells.
    ExcelOpenWorkbook(office.spreadsheet());
    // The write names no workbook: it goes to the active one, which is the workbook opened last.
    ExcelPutCell(office.spreadsheet(), dialogs, QStringLiteral("桩号"), 1, 1);
    ASSERT_EQ(window.workbookTabs()->count(), 2);
    EXPECT_EQ(window.workbookTabs()->currentIndex(), 1);
    EXPECT_EQ(office.workbooks().workbooks()[0]->activeSheet()->cell(1, 1), QStringLiteral("里程"));
    EXPECT_EQ(office.workbooks().workbooks()[1]->activeSheet()->cell(1, 1), QStringLiteral("桩号"));

    // Closing the window keeps every workbook.
    window.close();
    EXPECT_FALSE(window.isVisible());
    // Closing merely hides the window. Although both workbooks have unsaved cells, no question is
    // asked, because nothing is lost.
    EXPECT_EQ(office.workbooks().workbooks().size(), 2);
    EXPECT_EQ(window.workbookTabs()->count(), 2);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(BuiltInOfficeTest, TheSelectedCellOfTheActiveTabIsTheActiveCell)
{
    ExcelOpenWorkbook(office.spreadsheet());
    QTableView *grid = window.currentView();
    // Model index (4, 3) is row 5, column 4 of the sheet.
    grid->setCurrentIndex(grid->model()->index(4, 3));
    EXPECT_EQ(office.spreadsheet().activeCell(), (CellPosition{5, 4}));
    ExcelOpenWorkbook(office.spreadsheet());
    // A new workbook becomes active with its own selection, which starts at the first cell.
    EXPECT_EQ(office.spreadsheet().activeCell(), (CellPosition{1, 1}));
    // Going back to the first tab brings back the cell selected there, so the selection is kept
    // for each workbook and not for the window.
    window.workbookTabs()->setCurrentIndex(0);
    EXPECT_EQ(office.spreadsheet().activeCell(), (CellPosition{5, 4}));
}

TEST_F(BuiltInOfficeTest, FailedWritesReportThePlainMessageOrTheOwnedBox)
{
    // No workbook open yet, then a cell outside the sheet.
    ExcelPutCell(office.spreadsheet(), dialogs, QStringLiteral("x"), 1, 1);
    ExcelOpenWorkbook(office.spreadsheet());
    QWidget owner;
    // Rows count from 1, so row 0 is outside the sheet. The owner passed here changes the way the
    // failure is shown.
    ExcelPutCell(office.spreadsheet(), dialogs, QStringLiteral("x"), 0, 1, &owner);
    ASSERT_EQ(dialogs.shown.size(), 2);
    // The call without an owner gives a plain message, the one with an owner a box with a caption.
    // The text is the same whichever reason the write failed for.
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("message"));
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("错误--写入Excel数据出错"));
    EXPECT_EQ(dialogs.shown[1].kind, QStringLiteral("box"));
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("错误--写入Excel数据出错"));
    EXPECT_EQ(dialogs.shown[1].caption, QStringLiteral("错误"));
}

TEST_F(BuiltInOfficeTest, SavesAsXlsxAndCsvOpensFilesAndHandsTheWorkbookToTheDesktop)
{
    ExcelOpenWorkbook(office.spreadsheet());
    ExcelPutCell(office.spreadsheet(), dialogs, QStringLiteral("桩号"), 1, 1);
    ExcelPutCell(office.spreadsheet(), dialogs, QStringLiteral("15.5"), 2, 1);
    QTemporaryDir dir;

    // The file name is queued before the command, which takes it as the user's choice in the file
    // dialog.
    dialogs.files.push_back(dir.filePath(QStringLiteral("批量.xlsx")));
    ASSERT_TRUE(window.saveAsXlsxCommand());
    // Saving names the tab after the file, without its extension, and removes the star.
    EXPECT_EQ(window.workbookTabs()->tabText(0), QStringLiteral("批量"));
    EXPECT_EQ(ReadXlsx(dir.filePath(QStringLiteral("批量.xlsx")))->activeSheet()->cell(2, 1), QStringLiteral("15.5"));

    dialogs.files.push_back(dir.filePath(QStringLiteral("批量.csv")));
    ASSERT_TRUE(window.saveAsCsvCommand());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("批量.csv"))));

    for (const char *name : {"批量.xlsx", "批量.csv"}) {
        dialogs.files.push_back(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(window.openCommand()) << name;
        // The cell was written as text, and after either file format it must still convert to the
        // number 15.5.
        EXPECT_EQ(office.spreadsheet().cellValue(2, 1)->toNumber(), 15.5) << name;
    }
    // Each opened file gets a tab of its own next to the workbook that was saved, which makes
    // three.
    EXPECT_EQ(window.workbookTabs()->count(), 3);

    QUrl opened;
    // Replaces the step that hands a file to the desktop, so no real program starts and the test
    // can see the URL.
    window.setUrlOpener([&](const QUrl &url) {
        opened = url;
        return true;
    });
    ASSERT_TRUE(window.openInSpreadsheetProgramCommand());
    ASSERT_TRUE(opened.isLocalFile());
    // The active workbook was opened from the CSV file, yet the file handed over is an xlsx one,
    // so the command writes the workbook out in that format first.
    EXPECT_TRUE(opened.toLocalFile().endsWith(QStringLiteral(".xlsx")));
    EXPECT_EQ(ReadXlsx(opened.toLocalFile())->activeSheet()->cell(1, 1), QStringLiteral("桩号"));
    // The test removes the file it was handed.
    QFile::remove(opened.toLocalFile());

    dialogs.clear();
    // The new opener refuses the URL. The command must pass this on as a failure and show one
    // error box.
    window.setUrlOpener([](const QUrl &) { return false; });
    EXPECT_FALSE(window.openInSpreadsheetProgramCommand());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].caption, QStringLiteral("错误"));

    // Cancelled dialogs do nothing; unreadable files are reported.
    dialogs.clear();
    // No file name is queued, which is how the fake service plays a cancelled dialog.
    EXPECT_FALSE(window.saveAsXlsxCommand());
    dialogs.files.push_back(dir.filePath(QStringLiteral("missing.xlsx")));
    EXPECT_FALSE(window.openCommand());
    EXPECT_EQ(dialogs.shown.last().caption, QStringLiteral("错误"));
}

TEST_F(BuiltInOfficeTest, ClosingAnUnsavedWorkbookAsksFirst)
{
    ExcelOpenWorkbook(office.spreadsheet());
    ExcelPutCell(office.spreadsheet(), dialogs, QStringLiteral("1"), 1, 1);
    Workbook *workbook = office.workbooks().activeWorkbook();
    // The first answer refuses, so the workbook and its tab must stay. The second one agrees, and
    // the same call then closes it.
    dialogs.answers.push_back(false);
    EXPECT_FALSE(window.closeWorkbookCommand(workbook));
    EXPECT_EQ(window.workbookTabs()->count(), 1);
    dialogs.answers.push_back(true);
    EXPECT_TRUE(window.closeWorkbookCommand(workbook));
    EXPECT_EQ(window.workbookTabs()->count(), 0);
    // With the last workbook gone there is no active sheet, so the write has to fail rather than
    // open a new workbook.
    EXPECT_FALSE(office.spreadsheet().setCell(1, 1, QStringLiteral("x")));
}

TEST_F(BuiltInOfficeTest, CopyAndPasteCarryTabSeparatedCells)
{
    ExcelOpenWorkbook(office.spreadsheet());
    // Tabs separate columns and line feeds separate rows. The last cell contains a tab itself and
    // is therefore in quotes, which keeps it from being split in two.
    QApplication::clipboard()->setText(QStringLiteral("15.5\t26.5\n7\t\"a\tb\"\n"));
    QTableView *grid = window.currentView();
    // Pasting starts at the current cell, here row 2, column 1, so the two lines of text fill rows
    // 2 and 3.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    window.paste();
    Worksheet *sheet = office.workbooks().activeWorkbook()->activeSheet();
    EXPECT_EQ(sheet->cell(2, 1), QStringLiteral("15.5"));
    EXPECT_EQ(sheet->cell(2, 2), QStringLiteral("26.5"));
    // The quotes belong to the clipboard format and are not part of the cell.
    EXPECT_EQ(sheet->cell(3, 2), QStringLiteral("a\tb"));

    grid->selectionModel()->select(QItemSelection(grid->model()->index(1, 0), grid->model()->index(2, 1)),
                                   QItemSelectionModel::ClearAndSelect);
    // Copying the same four cells must give back the pasted text exactly, including the quotes and
    // the final line feed.
    window.copySelection();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("15.5\t26.5\n7\t\"a\tb\"\n"));
    // This empties the selected cells. It does not deselect them.
    window.clearSelection();
    EXPECT_EQ(sheet->usedRows(), 3); // the rows stay, emptied
    EXPECT_TRUE(sheet->cell(2, 1).isEmpty());
}

TEST(OfficeCalls, FollowTheBackendsFailuresThroughTheFakes)
{
    FakeDialogService dialogs;
    FakeSpreadsheet excel;
    excel.running = false;
    excel.cannotStart = true;
    // The calls fail in different ways: opening and reading throw, while writing shows a dialog
    // and returns normally.
    EXPECT_THROW(ExcelOpenWorkbook(excel), AutomationError);
    ExcelPutCell(excel, dialogs, QStringLiteral("x"), 1, 1);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("错误--写入Excel数据出错")});
    EXPECT_THROW(ExcelCellValue(excel, 1, 1), AutomationError);

    excel.cannotStart = false;
    ExcelOpenWorkbook(excel);
    // Looks at the end of the call list only, since the failed attempts above are recorded before
    // it. The program has to be attached and started before it is made visible and given a
    // workbook.
    EXPECT_EQ(excel.calls.mid(excel.calls.size() - 4),
              (QStringList{QStringLiteral("attach"), QStringLiteral("start"), QStringLiteral("visible"), QStringLiteral("add")}));
    ExcelPutCell(excel, dialogs, QStringLiteral("5"), 2, 1);
    // Put straight into the fake's cells, so it takes no part in the writing calls.
    excel.cells[{3, 1}] = QStringLiteral("abc");
    EXPECT_EQ(ExcelCellValue(excel, 2, 1).toNumber(), 5);
    // A cell never written counts as zero, not as an error.
    EXPECT_EQ(ExcelCellValue(excel, 9, 9).toNumber(), 0);
    // Reading the cell succeeds. The exception comes from the conversion to a number, and it is
    // another type than the one for a failing program.
    EXPECT_THROW(ExcelCellValue(excel, 3, 1).toNumber(), survey::ConversionError);

    FakeCad cad;
    cad.ucs = {10, 20, 0};
    // The fake answers one pick from each entry. The empty second one stands for a user who
    // pressed Escape.
    cad.picks = {CadPoint{15.5, 26.5, 0}, std::nullopt};
    const CadPick first = PickCadPoint(cad, QStringLiteral("第1点"));
    EXPECT_TRUE(first.ok);
    // With the origin at (10, 20), the world point (15.5, 26.5) becomes (5.5, 6.5).
    EXPECT_EQ(first.x, 5.5);
    EXPECT_EQ(first.y, 6.5);
    const CadPick escaped = PickCadPoint(cad, QStringLiteral("第2点"));
    EXPECT_FALSE(escaped.ok);
    EXPECT_EQ(cad.prompts, (QStringList{QStringLiteral("第1点"), QStringLiteral("第2点")}));
    cad.running = false; // a pick never starts the CAD program
    EXPECT_FALSE(PickCadPoint(cad, QStringLiteral("第3点")).ok);
    EXPECT_FALSE(cad.running);
    // Still two prompts: without a running program the pick fails before the user is asked for
    // anything.
    EXPECT_EQ(cad.prompts.size(), 2);
}

TEST_F(BuiltInOfficeTest, ColumnsWidenAsLongNumbersArrive)
{
    ExcelOpenWorkbook(office.spreadsheet());
    QTableView *grid = window.currentView();
    ASSERT_TRUE(grid);
    // Model column 1 is column 2 of the sheet, the one written to below.
    const int before = grid->columnWidth(1);
    const QString coordinate = QStringLiteral("38598085.0631234567");
    ExcelPutCell(office.spreadsheet(), dialogs, coordinate, 2, 2);
    // Measured in the grid's own font, so the check holds whatever font the platform uses.
    EXPECT_GE(grid->columnWidth(1), grid->fontMetrics().horizontalAdvance(coordinate));
    EXPECT_GT(grid->columnWidth(1), before);
    EXPECT_EQ(grid->columnWidth(2), before); // a column with nothing long keeps its width
    ExcelPutCell(office.spreadsheet(), dialogs, QStringLiteral("1"), 3, 2);
    EXPECT_GT(grid->columnWidth(1), before); // and a short cell never narrows it
}
