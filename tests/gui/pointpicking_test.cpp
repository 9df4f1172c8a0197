// Batch picking of CAD points: the picking loop, the list, deleting and the
// output to a workbook, and the window's topmost layer around its dialogs.
#include "tests/gui/fakecad.h"
#include "tests/gui/fakedialogservice.h"
#include "tests/gui/fakespreadsheet.h"
#include "app/windowregistry.h"
#include "tools/shiqu.h"
#include "tools/topmost.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using automation::CadPoint;

// Records whether the picking window was in the topmost layer at each dialog.
class LayerDialogs : public FakeDialogService {
public:
    // Holds one entry for each message or input dialog, in the order they opened. Boxes of the
    // other kinds are not overridden here.
    QList<bool> topmostAtDialog;
    void message(const QString &text) override
    {
        // Recorded before the base class answers, so the entry tells the window's layer at the
        // moment the dialog opens.
        record();
        FakeDialogService::message(text);
    }
    std::optional<QString> inputText(QWidget *owner, const QString &caption, const QString &prompt,
                                     const QString &initial) override
    {
        record();
        return FakeDialogService::inputText(owner, caption, prompt, initial);
    }

private:
    // Reads the global window pointer, so dialogs may be raised through this class only between
    // CreateWindows and DestroyWindows.
    void record() { topmostAtDialog.append(form::IsTopmost(Formshiqu)); }
};

class PointPickingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The windows work with the fixture's fakes, so no real CAD program, spreadsheet or dialog
        // takes part.
        CreateWindows(dialogs, spreadsheet, cad);
        // The hook runs at each request for a point, including the one answered with ESC, so a run
        // of two points leaves three entries.
        cad.onGetPoint = [this](const QString &) { topmostAtPick.append(form::IsTopmost(Formshiqu)); };
    }
    // TearDown runs before the fixture's members are destroyed, so the windows are gone before the
    // fakes they were given.
    void TearDown() override { DestroyWindows(); }

    // Texts from top to bottom, which is newest first.
    QStringList lines() const
    {
        QStringList l;
        for (int i = 0; i < Formshiqu->ListBox1->count(); ++i)
            l.append(Formshiqu->ListBox1->item(i)->text());
        return l;
    }
    // Three points picked with the suggested stations, then ESC.
    void pickThree()
    {
        // No input answers are queued, so the stations become K0+101, K0+102 and K0+103. The run
        // leaves three input dialogs and a closing message behind, which is why callers clear
        // dialogs before checking their own.
        cad.picks = {CadPoint{1, 2, 0}, CadPoint{3, 4, 0}, CadPoint{5, 6, 0}, std::nullopt};
        Formshiqu->Button1Click();
    }

    LayerDialogs dialogs;
    FakeSpreadsheet spreadsheet;
    FakeCad cad;
    QList<bool> topmostAtPick;
};

TEST_F(PointPickingTest, PicksUntilEscapeWithSuggestedStations)
{
    TFormshiqu *f = Formshiqu;
    EXPECT_EQ(f->windowTitle(), QStringLiteral("批量拾取坐标到excel_6.1"));
    // An empty optional is the user pressing ESC, which ends the loop.
    cad.picks = {CadPoint{5.5, 3.25, 0}, CadPoint{1.23456, -2, 0}, std::nullopt};
    dialogs.inputs = {std::nullopt /* Cancel: the suggestion */, QStringLiteral("K9+000")};
    f->Button1Click();

    // The number is asked for before the outcome is known, so the escaped third pick has a prompt
    // as well.
    EXPECT_EQ(cad.prompts, (QStringList{QStringLiteral("Quorvel请你拾取第1点:"), QStringLiteral("Quorvel请你拾取第2点:"),
                                        QStringLiteral("Quorvel请你拾取第3点:")}));
    // Two station inputs and the closing message. The escaped pick asks for no station.
    ASSERT_EQ(dialogs.shown.size(), 3);
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("input"));
    EXPECT_EQ(dialogs.shown[0].caption, QStringLiteral("请输入拾取点的桩号"));
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("请输入桩号"));
    EXPECT_EQ(dialogs.shown[2].kind, QStringLiteral("message"));
    EXPECT_EQ(dialogs.shown[2].text, QStringLiteral("拾取点失败,请检查是否打开AutoCAD或者你已取消拾取点"));

    // Newest first; coordinates unrounded.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("K9+000 x=1.23456 y=-2"), QStringLiteral("K0+101 x=5.5 y=3.25")}));
    // The three lists run parallel to the list box: index 0 is the newest point in all of them.
    EXPECT_EQ(f->StationList, (QStringList{QStringLiteral("K9+000"), QStringLiteral("K0+101")}));
    EXPECT_EQ(f->XList, (QStringList{QStringLiteral("1.23456"), QStringLiteral("5.5")}));
    EXPECT_EQ(f->YList, (QStringList{QStringLiteral("-2"), QStringLiteral("3.25")}));
    EXPECT_EQ(f->Edit1->text(), QStringLiteral("1.23456"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("K9+000拾取成功"));

    // Topmost while picking, out of the layer for each dialog, back at the end.
    EXPECT_EQ(topmostAtPick, (QList<bool>{true, true, true}));
    EXPECT_EQ(dialogs.topmostAtDialog, (QList<bool>{false, false, false}));
    EXPECT_TRUE(form::IsTopmost(f));

    // The next run goes on counting; an OK on the suggestion keeps it.
    cad.picks = {CadPoint{7, 8, 0}};
    // Only one pick is queued. The fake answers the following request as ESC, so the loop still
    // ends.
    f->Button1Click();
    // The suggestion is 101 plus the length of the list. Two points are listed, so it is K0+103,
    // although the second one was given a station of its own.
    EXPECT_EQ(lines().first(), QStringLiteral("K0+103 x=7 y=8"));
    // Prompts are numbered from the list length plus one. This run asks for point 3, lists it, and
    // is escaped at point 4.
    EXPECT_EQ(cad.prompts.last(), QStringLiteral("Quorvel请你拾取第4点:"));
}

TEST_F(PointPickingTest, SwapsXAndY)
{
    Formshiqu->CheckBox1->setChecked(true);
    cad.picks = {CadPoint{5.5, 3.25, 0}};
    Formshiqu->Button1Click();
    // The swap happens before the point is listed: picked x 5.5 and y 3.25 come out as x=3.25
    // y=5.5.
    EXPECT_EQ(lines(), QStringList{QStringLiteral("K0+101 x=3.25 y=5.5")});
}

TEST_F(PointPickingTest, EscapeAtTheFirstPromptListsNothing)
{
    // With no picks queued the very first request counts as ESC. Neither the X box nor the title
    // may change then.
    Formshiqu->Button1Click();
    EXPECT_EQ(cad.prompts, QStringList{QStringLiteral("Quorvel请你拾取第1点:")});
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("拾取点失败,请检查是否打开AutoCAD或者你已取消拾取点")});
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(Formshiqu->StationList.isEmpty());
    EXPECT_EQ(Formshiqu->Edit1->text(), QStringLiteral("0"));
    EXPECT_EQ(Formshiqu->windowTitle(), QStringLiteral("批量拾取坐标到excel_6.1"));
}

TEST_F(PointPickingTest, StartStationThatIsNoNumberEndsTheLoopInTheErrorReport)
{
    Formshiqu->Edit4->setText(QStringLiteral("abc"));
    cad.picks = {CadPoint{1, 2, 0}, CadPoint{3, 4, 0}};
    // Clicks the button instead of calling the handler, because the failure has to travel through
    // the signal to reach the error report.
    Formshiqu->Button1->click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("'abc' is not a valid floating point value"));
    EXPECT_EQ(Formshiqu->Edit1->text(), QStringLiteral("1")); // shown, not listed
    EXPECT_TRUE(lines().isEmpty());
    // The start station is converted after the point is picked and before the station dialog
    // opens. The failure therefore leaves the second queued point unasked for.
    EXPECT_EQ(cad.prompts.size(), 1);
    EXPECT_TRUE(form::IsTopmost(Formshiqu)); // back in its layer
}

TEST_F(PointPickingTest, OutputsOldestFirstAndDeletesTheSelectedEntry)
{
    TFormshiqu *f = Formshiqu;
    pickThree();
    // Drops the dialogs of the picking run so that the checks below see those of the output alone.
    dialogs.clear();
    f->Button2->click();
    EXPECT_EQ(spreadsheet.workbooksAdded, 1);
    // Entries read "row,column text". Row 1 is the heading and the points follow from row 2, taken
    // from the end of the list backwards, so K0+101 comes first.
    EXPECT_EQ(spreadsheet.puts(),
              (QStringList{"1,1 桩号", "1,2 X坐标", "1,3 Y坐标", "2,1 K0+101", "2,2 1", "2,3 2", "3,1 K0+102",
                           "3,2 3", "3,3 4", "4,1 K0+103", "4,2 5", "4,3 6"}));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("坐标输出完成！！！")});
    EXPECT_EQ(lines().size(), 3); // output keeps the list

    f->N1->trigger(); // nothing selected: nothing deleted
    EXPECT_EQ(lines().size(), 3);
    f->ListBox1->setCurrentRow(1); // the middle point, K0+102
    f->N1->trigger();
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("K0+103 x=5 y=6"), QStringLiteral("K0+101 x=1 y=2")}));
    // Deleting must take the same index out of the list box and all three lists. If one were
    // missed, the remaining stations would be written with another point's coordinates.
    EXPECT_EQ(f->StationList, (QStringList{QStringLiteral("K0+103"), QStringLiteral("K0+101")}));
    EXPECT_EQ(f->XList, (QStringList{QStringLiteral("5"), QStringLiteral("1")}));
    EXPECT_EQ(f->YList, (QStringList{QStringLiteral("6"), QStringLiteral("2")}));

    f->Button2->click();
    EXPECT_EQ(spreadsheet.cell(2, 1), QStringLiteral("K0+101"));
    EXPECT_EQ(spreadsheet.cell(3, 1), QStringLiteral("K0+103"));
    EXPECT_EQ(spreadsheet.cell(3, 3), QStringLiteral("6"));
    // Two points now fill rows 2 and 3. Row 4 was filled by the first output and reads empty after
    // this one.
    EXPECT_TRUE(spreadsheet.cell(4, 1).isEmpty());

    // The suggestion follows the length of the list: a number may repeat.
    cad.picks = {CadPoint{0, 0, 0}};
    f->Button1Click();
    // Two entries are left, so the suggestion is 101 + 2 again, equal to a station already listed.
    // Stations are thus no unique key.
    EXPECT_EQ(f->StationList.first(), QStringLiteral("K0+103"));
}

TEST_F(PointPickingTest, EscStopsTheOutputKeepingTheRowsWritten)
{
    pickThree();
    dialogs.clear();
    // The key waits in the event queue until the output lets events through, which happens after
    // the heading and before the first point. postEvent takes ownership of the event, so it must
    // be on the heap and not be deleted here.
    QCoreApplication::postEvent(Formshiqu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    Formshiqu->Button2->click();
    EXPECT_EQ(spreadsheet.puts(), (QStringList{"1,1 桩号", "1,2 X坐标", "1,3 Y坐标"}));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("计算已取消")});
    EXPECT_EQ(lines().size(), 3); // the list stays
}

TEST_F(PointPickingTest, DeleteKeyRemovesTheSelectedEntry)
{
    pickThree();
    Formshiqu->show();
    Formshiqu->activateWindow();
    // Keyboard focus needs an active window, and activation may arrive late, so the test waits for
    // it before setting the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Formshiqu));
    Formshiqu->ListBox1->setFocus();
    Formshiqu->ListBox1->setCurrentRow(0);
    QTest::keyClick(Formshiqu->ListBox1, Qt::Key_Delete);
    EXPECT_EQ(Formshiqu->StationList, (QStringList{QStringLiteral("K0+102"), QStringLiteral("K0+101")}));
}

TEST_F(PointPickingTest, OutputOfAnEmptyListAndFailingCells)
{
    Formshiqu->Button2->click();
    // An empty list is no error: the heading is written and the output reports completion.
    EXPECT_EQ(spreadsheet.puts(), (QStringList{"1,1 桩号", "1,2 X坐标", "1,3 Y坐标"}));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("坐标输出完成！！！")});

    pickThree();
    dialogs.clear();
    // Row 3, column 2 is the X of the second point. Its refusal raises one box, and the Y beside
    // it and the third point must still be written.
    spreadsheet.rejectedCells = {{3, 2}};
    Formshiqu->Button2->click();
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("box"));
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("错误--写入Excel数据出错"));
    EXPECT_EQ(dialogs.shown[0].caption, QStringLiteral("错误"));
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("坐标输出完成！！！"));
    EXPECT_EQ(spreadsheet.cell(3, 3), QStringLiteral("4")); // the output went on
    EXPECT_EQ(spreadsheet.cell(4, 1), QStringLiteral("K0+103"));
}

TEST_F(PointPickingTest, WorkbookThatCannotOpenReachesTheErrorReport)
{
    pickThree();
    dialogs.clear();
    // With no instance running the output has to start one, and the next line makes that fail.
    // Nothing may be written, and no completion message may follow the error.
    spreadsheet.running = false;
    spreadsheet.cannotStart = true;
    Formshiqu->Button2->click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(spreadsheet.puts().isEmpty());
}

TEST_F(PointPickingTest, Help)
{
    Formshiqu->Label7Click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("限于软件内容不提供帮助，请参考相关资料")});
    // The help message follows the same layer rule as picking: the window steps down for the
    // dialog and returns afterwards.
    EXPECT_EQ(dialogs.topmostAtDialog, QList<bool>{false});
    EXPECT_TRUE(form::IsTopmost(Formshiqu));
}

} // namespace
