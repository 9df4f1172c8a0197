// The tools against the program's own workbook and drawing windows: a point
// clicked in the drawing window arrives in the bearing tool, and the drawing
// assistant draws workbook cells into the drawing.
#include "tests/gui/fakedialogservice.h"
#include "app/windowregistry.h"
#include "office/builtinoffice.h"
#include "office/drawingwindow.h"
#include "tools/drawingassistant.h"
#include "tools/fansuan.h"
#include "tools/shiqu.h"
#include "tools/spinedit.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

using automation::CadPoint;

class BuiltInBackendsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        office = automation::CreateOfficeBackends(dialogs);
        CreateWindows(dialogs, office->spreadsheet(), office->cad());
    }
    void TearDown() override
    {
        DestroyWindows();
        office.reset();
    }
    // Answers each pick with the next point, clicked once the pick waits;
    // a point list that runs out answers Escape.
    void clickPoints(QList<CadPoint> points)
    {
        automation::DrawingWindow *window = &office->drawingWindow();
        QObject::connect(window, &automation::DrawingWindow::pointRequested, window,
                         [window, points](const QString &) mutable {
                             if (points.isEmpty()) {
                                 QTimer::singleShot(0, window, [window] { window->cancelPick(); });
                                 return;
                             }
                             const CadPoint p = points.takeFirst();
                             QTimer::singleShot(0, window, [window, p] { window->clickAt(p); });
                         });
    }

    FakeDialogService dialogs;
    std::unique_ptr<automation::BuiltInOffice> office;
};

TEST_F(BuiltInBackendsTest, PointClickedInTheDrawingWindowArrivesInTheBearingTool)
{
    office->drawingWindow().setUcs({10, 0, 0}); // user = world - (10, 0)
    clickPoints({CadPoint{22.3456, 7, 0}});
    Formfansuan->Button1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("拾取第一点成功")});
    EXPECT_EQ(Formfansuan->Edit1->text(), QStringLiteral("12.346"));
    EXPECT_EQ(Formfansuan->Edit2->text(), QStringLiteral("7"));
    EXPECT_FALSE(office->drawingWindow().isPicking());

    Formfansuan->Button2Click(); // Escape
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("拾取第二点失败,请检查是否打开AutoCAD"));
}

TEST_F(BuiltInBackendsTest, BatchPickingInTheDrawingWindowIntoTheWorkbook)
{
    clickPoints({CadPoint{1, 2, 0}, CadPoint{3, 4, 0}});
    Formshiqu->Button1Click();
    EXPECT_EQ(Formshiqu->ListBox1->count(), 2);
    Formshiqu->Button2Click();
    automation::Spreadsheet &excel = office->spreadsheet();
    EXPECT_EQ(excel.cellValue(1, 1)->toText(), QStringLiteral("桩号"));
    EXPECT_EQ(excel.cellValue(2, 1)->toText(), QStringLiteral("K0+101"));
    EXPECT_EQ(excel.cellValue(3, 3)->toText(), QStringLiteral("4"));
}

TEST_F(BuiltInBackendsTest, DrawingAssistantDrawsWorkbookCellsIntoTheDrawing)
{
    // Attached first, as every command does: on Windows the calls go to the
    // PC's spreadsheet program until an attach finds none and the built-in
    // workbook stands in.
    automation::Spreadsheet &excel = office->spreadsheet();
    ASSERT_TRUE(excel.attach(automation::Attach::RunningOrStart));
    ASSERT_TRUE(excel.addWorkbook());
    excel.setCell(2, 1, QStringLiteral("15.5"));
    excel.setCell(2, 2, QStringLiteral("26.5"));
    excel.setCell(3, 1, QStringLiteral("20"));
    excel.setCell(3, 2, QStringLiteral("30"));
    office->drawingWindow().setUcs({100, 0, 0});
    Form8->SpinEdit1->setValue(10);
    Form8->SpinEdit2->setValue(20);
    Form8->Button1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("绘图完毕")});
    const automation::Drawing *drawing = office->drawingWindow().drawing();
    ASSERT_TRUE(drawing);
    ASSERT_EQ(drawing->lines.size(), 1);
    EXPECT_EQ(drawing->lines[0].start, (CadPoint{105.5, 6.5, 0}));
    EXPECT_EQ(drawing->lines[0].end, (CadPoint{110, 10, 0}));
}

} // namespace
