// The whole-line elevation window: its form, table commands and elevations.
#include "tests/gui/windowsfixture.h"
#include "widgets/parametertable.h"
#include "profile/profilewindow.h"

#include "core/designdata/exampletables.h"
#include "core/files/texttable.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using ProfileWindowTest = WindowsTest;

TEST_F(ProfileWindowTest, StartsWithTheExampleProfile)
{
    EXPECT_EQ(Form4->windowTitle(), QStringLiteral("全线路高程计算"));
    const survey::TextTable &t = Form4->ProfileTable();
    // The header, three example rows and three empty rows for further input.
    EXPECT_EQ(t.rows(), 7);
    EXPECT_EQ(t.texts()[0], survey::ProfileTableHeader());
    EXPECT_EQ(t.texts().mid(1, 3), survey::ExampleProfileRows());
    for (int r = 4; r < 7; ++r)
        EXPECT_EQ(t.texts()[r], QStringList(6, QString()));
    EXPECT_EQ(Form4->Memo1->toPlainText().split(QLatin1Char('\n')),
              (QStringList{"说明：", "上坡为正，如5%则输入0.05", "下坡为负，如-4%则输入", "-0.04。",
                           "注意：在主界面计算的三维", "坐标的高程，如未在此界面", "输入或打开新的竖曲线要素",
                           "参数，则调用默认的示例计", "算高程。"}));
    EXPECT_TRUE(Form4->Memo1->isReadOnly());
    EXPECT_EQ(Form4->Label6->text(), QStringLiteral("当前打开文件：示例"));
    // Adding and clearing stay locked until the edit box is checked.
    EXPECT_FALSE(Form4->Button1->isEnabled());
    EXPECT_FALSE(Form4->Button2->isEnabled());
    EXPECT_EQ(Form4->CheckBox1->toolTip(), QStringLiteral("选中可以修改表格数据"));
    EXPECT_EQ(Form4->Edit1->text(), QStringLiteral("3100"));
    EXPECT_EQ(Form4->Edit2->text(), QString());
    EXPECT_TRUE(Form4->Edit2->isReadOnly());
    EXPECT_EQ(Form4->Edit3->text(), QStringLiteral("2000"));
    EXPECT_EQ(Form4->Edit4->text(), QStringLiteral("6000"));
    EXPECT_EQ(Form4->Edit5->text(), QStringLiteral("10"));
    EXPECT_EQ(Form4->Button4->text(), QStringLiteral("输出到excel"));
    // isHidden() tells that the bar itself was hidden. isVisible() would be false for any child
    // here, because the window has not been shown.
    EXPECT_TRUE(Form4->Gauge1->isHidden());
    QStringList menu;
    // Flattens the menu bar into one list, each menu's title followed by its entries, so that the
    // order is checked too.
    for (QAction *top : Form4->menuBar()->actions()) {
        menu.append(top->text());
        for (QAction *item : top->menu()->actions())
            menu.append(item->text());
    }
    EXPECT_EQ(menu, (QStringList{"文件", "打开竖曲线参数", "保存竖曲线参数", "退出"}));
}

TEST_F(ProfileWindowTest, SinglePointElevation)
{
    // 3100 lies on the outgoing side of the first curve (2940 to 3120, crest):
    // 427.68 + 70 * -0.04 - 20^2 / (2 * 2000).
    Form4->Button3->click();
    // The grade takes off 2.8 and the curve 400 / 4000 = 0.1, where 20 is the distance to the
    // curve's end at 3120: 427.68 - 2.8 - 0.1 = 424.78.
    EXPECT_EQ(Form4->Edit2->text(), QStringLiteral("424.78"));
    EXPECT_EQ(dialogs.texts(), QStringList{"单点高程计算完成"});

    // The incoming grade of the first curve is 0.05. Its start lies 90 before the grade-change
    // point, giving 427.68 - 90 * 0.05 = 423.18, and station 0 lies 3030 before it, giving 427.68
    // - 151.5 = 276.18. Values are kept as text because the box's exact wording is compared.
    const struct {
        const char *station;
        const char *elevation;
    } cases[] = {
        {"2940", "423.18"},   // curve start: the approach grade's value
        {"3030", "425.655"},  // the grade-change point: 427.68 - 90^2 / 4000
        {"0", "276.18"},      // before the first curve, on row 1's incoming grade
        {"5000", "421.43"},   // after the last curve, on row 3's outgoing grade
    };
    for (const auto &c : cases) {
        Form4->Edit1->setText(QString::fromUtf8(c.station));
        Form4->Button3Click();
        EXPECT_EQ(Form4->Edit2->text(), QString::fromUtf8(c.elevation)) << c.station;
    }
}

TEST_F(ProfileWindowTest, NonNumberStationLeavesTheResult)
{
    // A valid result is computed first, so that there is something to be left standing.
    Form4->Button3Click();
    dialogs.clear();
    // These are two letters O, not zeros. The conversion fails before the result box is written,
    // and no completion message follows.
    Form4->Edit1->setText(QStringLiteral("31OO"));
    Form4->Button3Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"输入数据错误"});
    EXPECT_EQ(Form4->Edit2->text(), QStringLiteral("424.78"));
}

TEST_F(ProfileWindowTest, BrokenOrClearedTableGivesZero)
{
    // Clicking a disabled button does nothing, so editing is switched on before the clear button
    // is used.
    Form4->CheckBox1->click();
    Form4->Button2->click();
    Form4->Button3Click();
    // Unlike a bad station, a bad table does not stop the command. The elevation function reports
    // the error and gives 0, then the caller writes that 0 and reports completion.
    EXPECT_EQ(dialogs.texts(), (QStringList{"输入数据错误", "单点高程计算完成"}));
    EXPECT_EQ(Form4->Edit2->text(), QStringLiteral("0"));
    EXPECT_EQ(Form4->ProfileTable().rows(), 7);

    dialogs.clear();
    // Called directly, the function raises its own message and nothing else, so other callers get
    // the report along with the 0.
    EXPECT_EQ(Form4->ElevationAtStation(3100), 0);
    EXPECT_EQ(dialogs.texts(), QStringList{"输入数据错误"});
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("message"));
}

TEST_F(ProfileWindowTest, EditSwitchAndAddRow)
{
    EXPECT_FALSE(Form4->StringGrid1->editing());
    Form4->CheckBox1->click();
    EXPECT_TRUE(Form4->Button1->isEnabled());
    EXPECT_TRUE(Form4->StringGrid1->editing());
    Form4->Button1->click();
    EXPECT_EQ(Form4->ProfileTable().rows(), 8);
    Form4->CheckBox1->click();
    EXPECT_FALSE(Form4->Button1->isEnabled());
    EXPECT_FALSE(Form4->Button2->isEnabled());
    EXPECT_FALSE(Form4->StringGrid1->editing());
}

TEST_F(ProfileWindowTest, SaveThenOpenAndAShorterFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("竖曲线参数.ini"));
    // A copy of the texts, taken before the table is cleared and loaded again.
    const QList<QStringList> before = Form4->ProfileTable().texts();
    dialogs.files = {file};
    Form4->N3->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("*.ini|*.ini"));
    EXPECT_EQ(dialogs.shown[0].caption, QStringLiteral("竖曲线参数"));

    // The handler is called directly because the clear button is still disabled here.
    Form4->Button2Click();
    dialogs.files = {file};
    Form4->N2->trigger();
    // Empty rows come back as single spaces, which still end the table.
    QList<QStringList> expected = before;
    // Rows 4 to 6 were empty when saved, and all six of their fields return as a space.
    for (int r = 4; r < 7; ++r)
        expected[r] = QStringList(6, QStringLiteral(" "));
    EXPECT_EQ(Form4->ProfileTable().texts(), expected);
    EXPECT_EQ(Form4->Label6->text(), QStringLiteral("当前打开文件:竖曲线参数.ini"));
    // Computing again shows that the rows of spaces are not taken for curves: the result is the
    // one from before saving.
    Form4->Button3Click();
    EXPECT_EQ(Form4->Edit2->text(), QStringLiteral("424.78"));

    // A file of three lines shrinks the table to three rows.
    const QString shortFile = dir.filePath(QStringLiteral("short.ini"));
    QFile f(shortFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One point at station 100 and height 10 with both grades 0.01 and radius 0. The last line has
    // five commas, so it makes six empty fields and a row that ends the table.
    f.write("name,i1,i2,R,station,H\r\np,0.01,0.01,0,100,10\r\n,,,,,\r\n");
    // Closing writes the buffered text out. f stays in scope to the end of the test, so without
    // this the window could read an incomplete file.
    f.close();
    dialogs.files = {shortFile};
    Form4->N2Click();
    EXPECT_EQ(Form4->ProfileTable().rows(), 3);
    // With equal grades and no radius the profile is a straight line: 10 + (200 - 100) * 0.01 =
    // 11.
    EXPECT_DOUBLE_EQ(Form4->ElevationAtStation(200), 11);
    EXPECT_EQ(Form4->Label6->text(), QStringLiteral("当前打开文件:short.ini"));
}

TEST_F(ProfileWindowTest, CloseOnlyHides)
{
    // Shown first, since a window that was never visible would pass the check below without being
    // closed.
    Form4->show();
    Form4->N4->trigger();
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_NE(Form4, nullptr);
    // The table must survive closing, because the window object is kept and can be opened again.
    EXPECT_EQ(Form4->ProfileTable().texts().mid(1, 3), survey::ExampleProfileRows());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

} // namespace
