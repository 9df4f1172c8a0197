// The batch stake-out written into the program's own spreadsheet and saved as
// .xlsx: the texts come back, the numbers stored as numbers.
#include "tests/gui/fakecad.h"
#include "tests/gui/fakedialogservice.h"
#include "app/mainwindow.h"
#include "app/windowregistry.h"

#include "automation/builtinspreadsheet.h"
#include "automation/workbook.h"
#include "automation/xlsxfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <minizip/unzip.h>

#include "tests/xlsxparts.h"

#include <gtest/gtest.h>

namespace {

// The batch command runs against the real built-in spreadsheet, while dialogs and CAD are fakes.
// The workbook it fills belongs to `books`, so it can still be read after the windows are gone.
TEST(BatchWorkbook, SavedBatchReadsBackWithNumbersStoredAsNumbers)
{
    FakeDialogService dialogs;
    FakeCad cad;
    automation::WorkbookCollection books;
    automation::BuiltInSpreadsheet excel(books);
    CreateWindows(dialogs, excel, cad);
    Form1->Button2Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"坐标计算完成"});
    // The windows were handed `dialogs`, `excel` and `cad`, so they are destroyed while those
    // locals still exist.
    DestroyWindows();

    ASSERT_TRUE(books.activeWorkbook());
    const automation::Worksheet *sheet = books.activeWorkbook()->activeSheet();
    ASSERT_EQ(sheet->usedRows(), 37);
    EXPECT_EQ(sheet->cell(14, 2), QStringLiteral("404485.53"));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("batch.xlsx"));
    automation::WriteXlsx(*books.activeWorkbook(), file);

    const auto back = automation::ReadXlsx(file);
    const automation::Worksheet *read = back->activeSheet();
    // The saved file must give back the same text in all 37 rows and 9 columns, blank cells
    // included.
    for (int r = 1; r <= 37; ++r)
        for (int c = 1; c <= 9; ++c)
            EXPECT_EQ(read->cell(r, c), sheet->cell(r, c)) << r << "," << c;
    EXPECT_EQ(read->cell(14, 7), QStringLiteral("62°19′16.7″"));

    // Equal texts cannot tell a number from a string that looks like one, so the cell types are
    // read from the sheet's XML. There a missing type means a number, as "n" does, and "s" means a
    // shared string. G14 is the angle 62°19′16.7″, which has to stay text.
    const auto types = CellTypes(ZipPart(file, "xl/worksheets/sheet1.xml"));
    for (const char *number : {"A14", "B14", "C14", "D14", "E14", "F14", "H14", "I14", "A37"})
        EXPECT_TRUE(types.value(QLatin1StringView(number)).isEmpty() || types.value(QLatin1StringView(number)) == u"n")
            << number;
    for (const char *text : {"A1", "B1", "I1", "G14"})
        EXPECT_EQ(types.value(QLatin1StringView(text)), QStringLiteral("s")) << text;
}

} // namespace
