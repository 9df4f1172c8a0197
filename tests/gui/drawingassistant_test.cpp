// The drawing assistant: auto-search, picking positions from the active cell,
// drawing lines and remarks with the origin shift, its messages, and the
// window handling (main window at its right, activation).
#include "tests/gui/windowsfixture.h"
#include "app/mainwindow.h"
#include "tools/drawingassistant.h"
#include "tools/spinedit.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

using automation::CadPoint;

// The helpers give each test one way in and one way out: cells go into the fake spreadsheet, and
// the recorded dialogs come back as "caption: text" strings. Comparing that whole list in one
// expectation also catches a box that is missing, extra or out of order.
class DrawingAssistantTest : public WindowsTest {
protected:
    // X and Y from row `row` down, in columns 1 and 2.
    void sheet(int row, const QList<QPair<QString, QString>> &points)
    {
        // The row is a by-value parameter, so it can serve as the running cell position. Cells
        // outside the given points keep their contents, so a later call can replace a single row
        // of an earlier list.
        for (const auto &p : points) {
            spreadsheet.cells[{row, 1}] = p.first;
            spreadsheet.cells[{row, 2}] = p.second;
            ++row;
        }
    }
    QStringList boxes() const
    {
        QStringList b;
        for (const auto &s : dialogs.shown)
            b.append(s.caption + QStringLiteral(": ") + s.text);
        return b;
    }
};

// These strings include the caption and the ": " that boxes() puts in front of the text, so they
// match its result and not the raw dialog text.
const QString kDone = QStringLiteral("提示: 绘图完毕");
const QString kNoExcel = QStringLiteral("错误: 错误--未打开Excel");
const QString kFailed = QStringLiteral("错误: 意外错误:请将AutoCAD设置为画图状态，请重新操作");

TEST_F(DrawingAssistantTest, DefaultsDrawOneLineFromRowTwoToRowThree)
{
    EXPECT_EQ(Form8->windowTitle(), QStringLiteral("KorvidPlotwise3.4(客户坐标系绘图版)"));
    EXPECT_TRUE(Form8->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(Form8->Memo1->toPlainText().startsWith(QStringLiteral("操作说明：")));
    // Two points at row 2, column 1 fit the preset start cell and count, so the button can be
    // pressed without touching a field.
    sheet(2, {{"1", "2"}, {"3", "4"}});
    Form8->Button1Click();
    ASSERT_EQ(cad.lines.size(), 1);
    EXPECT_EQ(cad.lines[0].start, (CadPoint{1, 2, 0}));
    EXPECT_EQ(cad.lines[0].end, (CadPoint{3, 4, 0}));
    // No remark column was picked, so the run must write no text.
    EXPECT_TRUE(cad.texts.isEmpty());
    EXPECT_EQ(cad.zoomExtentsCount, 1);
    EXPECT_EQ(boxes(), QStringList{kDone});
    EXPECT_EQ(Form8->Gauge1->value(), 0);
}

TEST_F(DrawingAssistantTest, OriginShiftThenUserToWorld)
{
    cad.ucs.originX = 1000; // world = user + (1000, 2000)
    cad.ucs.originY = 2000;
    // Each cell loses the typed origin and then gains the user system's offset: X 15.5 - 10 + 1000
    // = 1005.5 and Y 26.5 - 20 + 2000 = 2006.5. The third point gives X 10 - 10 + 1000 = 1000 and
    // Y 0 - 20 + 2000 = 1980.
    sheet(2, {{"15.5", "26.5"}, {"20", "30"}, {"10", ""}});
    Form8->SpinEdit1->setValue(10);
    Form8->SpinEdit2->setValue(20);
    Form8->SpinEdit5->setValue(3);
    Form8->Button1Click();
    ASSERT_EQ(cad.lines.size(), 2);
    EXPECT_EQ(cad.lines[0].start, (CadPoint{1005.5, 2006.5, 0})); // user (5.5, 6.5)
    EXPECT_EQ(cad.lines[0].end, (CadPoint{1010, 2010, 0}));
    EXPECT_EQ(cad.lines[1].start, cad.lines[0].end);           // point k to point k + 1
    EXPECT_EQ(cad.lines[1].end, (CadPoint{1000, 1980, 0}));     // an empty Y cell is 0
    EXPECT_TRUE(cad.calls.contains(QStringLiteral("translate 1>0")));
    EXPECT_EQ(boxes(), QStringList{kDone});
}

TEST_F(DrawingAssistantTest, AutoSearchStopsAtTheFirstCellRoundingToZero)
{
    // The count rounds each X and stops at the first 0, so 0.4 ends the list after two cells and
    // the 9 below it is not reached. The Y column is 0 throughout to show that it plays no part in
    // the count.
    sheet(2, {{"5", "0"}, {"7", "0"}, {"0.4", "0"}, {"9", "0"}});
    EXPECT_EQ(Form8->CountXCells(), 2);

    // Three points asked against two found is refused before the CAD program is even attached, so
    // nothing can be half drawn.
    Form8->SpinEdit5->setValue(3);
    Form8->Button1Click();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("提示: 输入坐标数大于自动搜索坐标数，\r\n程序自动退出计算")});
    EXPECT_TRUE(cad.lines.isEmpty());
    EXPECT_FALSE(cad.calls.contains(QStringLiteral("attach")));

    // Ticking the box writes the count into the field and locks it. Unticking unlocks it and
    // restores the caption.
    Form8->CheckBox1->setChecked(true);
    EXPECT_EQ(Form8->SpinEdit5->value(), 2);
    EXPECT_FALSE(Form8->SpinEdit5->isEnabled());
    EXPECT_EQ(Form8->CheckBox1->text(), QStringLiteral("搜索坐标数完毕"));
    Form8->CheckBox1->setChecked(false);
    EXPECT_TRUE(Form8->SpinEdit5->isEnabled());
    EXPECT_EQ(Form8->CheckBox1->text(), QStringLiteral("自动搜索坐标数"));

    spreadsheet.cells.clear(); // a count of 0 still shows the minimum of 2
    // This works because the box was unticked above: Qt sends no change signal when a box is set
    // to the state it already has, and the search would not run.
    Form8->CheckBox1->setChecked(true);
    EXPECT_EQ(Form8->SpinEdit5->value(), 2);
}

TEST_F(DrawingAssistantTest, AutoSearchFailures)
{
    // The text in row 3 cannot be read as a number, so the search reports an error and still
    // returns the one cell counted before it.
    sheet(2, {{"5", "0"}, {"x", "0"}});
    dialogs.clear();
    EXPECT_EQ(Form8->CountXCells(), 1); // the count reached so far
    EXPECT_EQ(boxes(), QStringList{kNoExcel});

    // Just row 3 is replaced and the 5 in row 2 stays, so the count before the failure is 1 again.
    // A value above 2147483647 must end in the error box, not wrap round to some other number.
    sheet(3, {{"3e9", "0"}}); // beyond the 32-bit range
    dialogs.clear();
    EXPECT_EQ(Form8->CountXCells(), 1);
    EXPECT_EQ(boxes(), QStringList{kNoExcel});

    // The failed search leaves a count of 0, which is below the preset 2 points, so the second
    // message follows from the first.
    spreadsheet.running = false; // no spreadsheet program: the box, then the count check
    dialogs.clear();
    Form8->Button1Click();
    EXPECT_EQ(boxes(),
              (QStringList{kNoExcel, QStringLiteral("提示: 输入坐标数大于自动搜索坐标数，\r\n程序自动退出计算")}));
    // The assistant reads a spreadsheet that is already open and must not launch one itself.
    EXPECT_FALSE(spreadsheet.calls.contains(QStringLiteral("start")));
}

TEST_F(DrawingAssistantTest, PickingTheStartCell)
{
    sheet(5, {{"1", "1"}, {"2", "2"}});
    spreadsheet.active = {5, 1};
    Form8->CheckBox2->setChecked(true);
    EXPECT_EQ(Form8->SpinEdit3->value(), 5);
    EXPECT_EQ(Form8->SpinEdit4->value(), 1);
    EXPECT_FALSE(Form8->SpinEdit3->isEnabled());
    EXPECT_FALSE(Form8->SpinEdit4->isEnabled());
    EXPECT_EQ(Form8->CheckBox2->text(), QStringLiteral("拾取X位置完毕"));
    EXPECT_TRUE(dialogs.shown.isEmpty()); // n = 2 fits the 2 cells found
    Form8->CheckBox2->setChecked(false);
    EXPECT_TRUE(Form8->SpinEdit3->isEnabled());
    EXPECT_EQ(Form8->CheckBox2->text(), QStringLiteral("自动拾取X位置"));

    // More points asked than found: n becomes the count.
    Form8->SpinEdit5->setValue(4);
    // From row 6 down there is one filled cell against the 4 points asked. The pick therefore
    // ticks the auto-search box, whose count of 1 is raised to the field's minimum of 2.
    spreadsheet.active = {6, 1};
    Form8->CheckBox2->setChecked(true);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("提示: 输入坐标数大于自动搜索坐标数，\r\n坐标数自动改为自动搜索个数")});
    EXPECT_TRUE(Form8->CheckBox1->isChecked());
    EXPECT_EQ(Form8->SpinEdit5->value(), 2); // count 1, pulled into the range

    // Without a spreadsheet the fields keep their values.
    spreadsheet.noActiveCell = true;
    dialogs.clear();
    // The pick is called directly because its box is still ticked, and setting it again would
    // trigger nothing.
    Form8->PickXPosition();
    EXPECT_EQ(Form8->SpinEdit3->value(), 6);
    EXPECT_EQ(boxes(), QStringList{kNoExcel});
}

TEST_F(DrawingAssistantTest, RemarksFromThePickedColumn)
{
    sheet(2, {{"1", "2"}, {"3", "4"}});
    // The remarks sit in rows 5 and 6 while the points sit in rows 2 and 3. They are paired by
    // order, first remark to first point, and not by equal row numbers.
    spreadsheet.cells[{5, 4}] = QStringLiteral("起点");
    spreadsheet.cells[{6, 4}] = QStringLiteral("12.50");
    spreadsheet.active = {5, 4};
    Form8->CheckBox3->setChecked(true);
    EXPECT_EQ(Form8->RemarkRow, 5);
    EXPECT_EQ(Form8->RemarkColumn, 4);
    EXPECT_EQ(Form8->Label7->text(), QStringLiteral("行:5"));
    EXPECT_EQ(Form8->Label8->text(), QStringLiteral("列:4"));
    // Both picks read the active cell, so this guards against the remark pick overwriting the
    // start cell of the coordinates.
    EXPECT_EQ(Form8->SpinEdit3->value(), 2); // the start cell is kept
    EXPECT_EQ(Form8->SpinEdit4->value(), 1);
    EXPECT_EQ(Form8->CheckBox3->text(), QStringLiteral("拾取Excel备注完毕"));

    // This field sets the height of the remark texts.
    Form8->SpinEdit6->setValue(3);
    Form8->Button1Click();
    ASSERT_EQ(cad.texts.size(), 2);
    EXPECT_EQ(cad.texts[0].text, QStringLiteral("起点"));
    EXPECT_EQ(cad.texts[0].insertion, (CadPoint{1, 2, 0}));
    EXPECT_EQ(cad.texts[1].text, QStringLiteral("12.5")); // a number as FormatGeneral writes it
    EXPECT_EQ(cad.texts[1].insertion, (CadPoint{3, 4, 0}));
    EXPECT_EQ(cad.texts[0].height, 3);
    // The zoom has to come after the last text, or the view could leave out something drawn later.
    EXPECT_EQ(cad.calls.last(), QStringLiteral("zoom"));

    Form8->CheckBox3->setChecked(false);
    EXPECT_EQ(Form8->CheckBox3->text(), QStringLiteral("拾取Excel备注并输出"));
    // Unticking resets the caption but keeps the picked cell.
    EXPECT_EQ(Form8->RemarkRow, 5);
}

TEST_F(DrawingAssistantTest, FailuresWhileDrawing)
{
    // A cell that is no number: what was drawn stays.
    sheet(2, {{"1", "1"}, {"2", "2"}, {"3", "abc"}});
    Form8->SpinEdit5->setValue(3);
    Form8->Button1Click();
    EXPECT_EQ(cad.lines.size(), 1);
    EXPECT_EQ(boxes(), QStringList{kFailed});
    EXPECT_EQ(cad.zoomExtentsCount, 0);

    // A CAD program that cannot start.
    dialogs.clear();
    cad.running = false;
    cad.cannotStart = true;
    // Two points leave the bad third row out, so the failure can come from nothing but the CAD
    // program.
    Form8->SpinEdit5->setValue(2);
    Form8->Button1Click();
    EXPECT_EQ(boxes(), QStringList{kFailed});

    // Too few points typed.
    dialogs.clear();
    // Writing into the inner line edit gets past the clamping of setValue, so Value() can return 1
    // although the field's minimum is 2. The drawing code needs its own check for that.
    Form8->SpinEdit5->findChild<QLineEdit *>()->setText(QStringLiteral("1"));
    EXPECT_EQ(Form8->SpinEdit5->Value(), 1);
    Form8->Button1Click();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("错误: Excel中的数据可能过少")});
}

TEST_F(DrawingAssistantTest, SpinEditRanges)
{
    // For each field the table gives its range and the value it starts with. The start values must
    // be checked before the loop body changes the field.
    const struct { SpinEdit *edit; int min, max, value; } cases[] = {
        {Form8->SpinEdit3, 1, 65536, 2}, {Form8->SpinEdit4, 1, 65536, 1},
        {Form8->SpinEdit5, 2, 65536, 2}, {Form8->SpinEdit6, 1, 90000, 5},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.edit->value(), c.value) << c.edit->objectName().toStdString();
        // One step outside either end is pulled back to that end, and an emptied field reads as
        // its minimum.
        c.edit->setValue(c.min - 1);
        EXPECT_EQ(c.edit->value(), c.min) << c.edit->objectName().toStdString();
        c.edit->setValue(c.max + 1);
        EXPECT_EQ(c.edit->value(), c.max) << c.edit->objectName().toStdString();
        c.edit->findChild<QLineEdit *>()->setText(QString());
        EXPECT_EQ(c.edit->Value(), c.min) << c.edit->objectName().toStdString();
    }
    // The origin may be negative, and when emptied it reads as 0 instead of a minimum.
    Form8->SpinEdit1->setValue(-123456);
    EXPECT_EQ(Form8->SpinEdit1->Value(), -123456);
    Form8->SpinEdit1->findChild<QLineEdit *>()->setText(QString());
    EXPECT_EQ(Form8->SpinEdit1->Value(), 0);
}

TEST_F(DrawingAssistantTest, MainWindowFollowsFromTheThirdMove)
{
    Form1->move(600, 500);
    const QPoint mainAt = Form1->pos();
    Form8->show();
    QCoreApplication::processEvents();
    int x = 10;
    // The number of move events that showing a window causes can differ between platforms, so the
    // loop moves on until two are counted. The x changes each time because moving to the same
    // place causes no event.
    while (Form8->MoveCount < 2) {
        Form8->move(x += 10, 40);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(Form1->pos(), mainAt);
    Form8->move(50, 60);
    QCoreApplication::processEvents();
    EXPECT_EQ(Form8->MoveCount, 3);
    // QRect::right() is left + width - 1, so the + 1 puts the main window directly beside the
    // assistant with no overlap.
    EXPECT_EQ(Form1->frameGeometry().topLeft(), QPoint(Form8->frameGeometry().right() + 1, Form8->frameGeometry().top()));
}

TEST_F(DrawingAssistantTest, DeactivationMakesTheShownAssistantActiveOnReturn)
{
    // Emitting the application's signal by hand replaces a real switch to another program, which a
    // test cannot rely on.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(Form8->ActivatesOnReturn()); // hidden: nothing to activate
    Form8->show();
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_TRUE(Form8->ActivatesOnReturn());
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    // Coming back uses up the mark, so a further activation does not pull the assistant forward
    // again.
    EXPECT_FALSE(Form8->ActivatesOnReturn()); // once
}

} // namespace

// A typed decimal point is never dropped: "12.5" in a whole-number field is
// refused before anything is drawn, not read as 125.
TEST_F(DrawingAssistantTest, TypedTextThatIsNoWholeNumberIsRefusedNotMisread)
{
    sheet(2, {{"1", "2"}, {"3", "4"}});
    for (const char *typed : {"12.5", "404485.53", ".5"}) {
        Form8->SpinEdit1->selectAll();
        // Typed keys pass through the field's own key handling, where a rejected dot would turn
        // 404485.53 into 40448553. Setting the text directly would not exercise that.
        QTest::keyClicks(Form8->SpinEdit1, QString::fromLatin1(typed));
        EXPECT_EQ(Form8->SpinEdit1->text(), QString::fromLatin1(typed));
        // Unreadable text gives 0, which is also a valid origin. The button therefore has to judge
        // the text itself, and its message quotes what was typed.
        EXPECT_EQ(Form8->SpinEdit1->Value(), 0) << typed;
        dialogs.shown.clear();
        Form8->Button1Click();
        EXPECT_TRUE(cad.lines.isEmpty()) << typed;
        EXPECT_EQ(boxes(), QStringList{QStringLiteral("错误: 原点X须为整数：") + QString::fromLatin1(typed)});
    }
    Form8->SpinEdit1->selectAll();
    QTest::keyClicks(Form8->SpinEdit1, QStringLiteral("12"));
    dialogs.shown.clear();
    Form8->Button1Click();
    ASSERT_EQ(cad.lines.size(), 1);
    EXPECT_EQ(cad.lines[0].start, (CadPoint{1 - 12, 2, 0}));
}

// Esc stops the search of the list or the drawing; the lines drawn stay.
TEST_F(DrawingAssistantTest, EscStopsTheSearchOrTheDrawing)
{
    const QString cancelled = QStringLiteral("提示: 计算已取消");
    auto pressEsc = [] {
        // The event is queued, not handled at once, so it takes effect when the running search or
        // drawing next processes events. Qt's queue takes ownership, which is why the event is
        // created with new.
        QCoreApplication::postEvent(Form8, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    };
    sheet(2, {{"1", "2"}, {"3", "4"}, {"5", "6"}, {"7", "8"}, {"9", "10"}});
    Form8->SpinEdit5->setValue(5);

    // Esc is already waiting when the button is clicked, so the search picks it up and no line is
    // drawn.
    pressEsc();
    Form8->Button1->click();
    EXPECT_TRUE(cad.lines.isEmpty());
    EXPECT_EQ(boxes(), QStringList{cancelled});

    dialogs.shown.clear();
    // The hook runs with the new line already in the list, so Esc arrives after the second of four
    // lines and the third must not appear.
    cad.onAddLine = [&] {
        if (cad.lines.size() == 2)
            pressEsc();
    };
    Form8->Button1->click();
    EXPECT_EQ(cad.lines.size(), 2);
    EXPECT_EQ(cad.zoomExtentsCount, 0);
    EXPECT_EQ(boxes(), QStringList{cancelled});
    EXPECT_EQ(Form8->Gauge1->value(), 0);
    // Left in place, the hook would cancel the last drawing at its second line too.
    cad.onAddLine = nullptr;

    // The auto-search box stays unchecked and the typed count stands.
    dialogs.shown.clear();
    pressEsc();
    Form8->CheckBox1->setChecked(true);
    EXPECT_FALSE(Form8->CheckBox1->isChecked());
    EXPECT_TRUE(Form8->SpinEdit5->isEnabled());
    EXPECT_EQ(Form8->SpinEdit5->value(), 5);
    EXPECT_EQ(boxes(), QStringList{cancelled});

    // A later drawing runs through.
    dialogs.shown.clear();
    // Clearing the list makes the 4 count this run alone: five points give four lines, which also
    // shows that an earlier Esc does not linger.
    cad.lines.clear();
    Form8->Button1->click();
    EXPECT_EQ(cad.lines.size(), 4);
    EXPECT_EQ(boxes(), QStringList{kDone});
}
