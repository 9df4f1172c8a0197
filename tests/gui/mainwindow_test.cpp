// The main window: its form, menu, close question, table commands, angle
// field and single-point stake-out.
#include "tests/gui/windowsfixture.h"
#include "widgets/clicklabel.h"
#include "app/mainwindow.h"
#include "widgets/parametertable.h"
#include "inverse/inversewindow.h"
#include "profile/profilewindow.h"
#include "tools/degreestodms.h"
#include "tools/dmstodegrees.h"

#include "core/designdata/exampletables.h"
#include "core/base/numberformat.h"
#include "core/profile/profile.h"
#include "core/files/texttable.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>
#include <numbers>

namespace {

using MainWindowTest = WindowsTest;

// Expected position and caption of one form control. A null text means only the geometry is
// compared, as for the gauge and the grid.
struct Placement {
    const char *name;
    int left, top, width, height;
    const char *text;
};

// Pins the form's layout, captions, hints and start state as a freshly made Form1 has them, before
// any command has run.
TEST_F(MainWindowTest, ControlsSitWhereTheFormPutsThem)
{
    // QWidget::geometry() is relative to the parent widget, so controls inside a group box carry
    // coordinates within that box, not within the window. That is why Edit4 and Edit5 can both sit
    // at 16, 40.
    const Placement controls[] = {
        {"Button1", 8, 17, 75, 25, "增加一行"},
        {"Button4", 118, 17, 75, 25, "清空"},
        {"Gauge1", 370, 2, 349, 17, nullptr},
        {"CheckBox1", 615, 25, 97, 17, "修改"},
        {"StringGrid1", 8, 48, 711, 169, nullptr},
        {"GroupBox1", 8, 232, 249, 113, "边桩参数"},
        {"Edit3", 64, 34, 121, 21, "90"},
        {"Edit1", 3, 80, 90, 21, "0"},
        {"Edit2", 144, 80, 90, 21, "0"},
        {"GroupBox2", 272, 232, 121, 105, "批量计算"},
        {"Edit4", 16, 40, 90, 21, "10"},
        {"Button2", 24, 69, 81, 25, "输出到Ecxcel"},
        {"GroupBox3", 399, 232, 313, 136, "单点计算"},
        {"Edit5", 16, 40, 73, 21, "120"},
        {"Button3", 16, 75, 75, 25, "计算"},
        {"Edit6", 112, 31, 81, 21, "0"},
        {"Edit7", 215, 31, 81, 21, "0"},
        {"Edit8", 112, 77, 81, 21, "0"},
        {"Edit9", 216, 77, 81, 21, "0"},
        {"Edit10", 112, 104, 185, 21, "0"},
        {"Edit11", 288, 349, 90, 21, "0"},
    };
    // findChild searches by object name through all levels, so controls nested in group boxes are
    // reached from Form1 too. Renaming an object breaks the lookup, and the ASSERT then ends the
    // whole test before the null pointer is used.
    for (const Placement &p : controls) {
        SCOPED_TRACE(p.name);
        auto *w = Form1->findChild<QWidget *>(QString::fromLatin1(p.name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), QRect(p.left, p.top, p.width, p.height));
        if (!p.text)
            continue;
        const QString text = QString::fromUtf8(p.text);
        QString shown;
        // Each widget class keeps its caption behind a different accessor. A class not handled
        // here leaves shown empty, so a new row with a text needs its own branch.
        if (auto *e = qobject_cast<QLineEdit *>(w))
            shown = e->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            shown = b->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            shown = g->title();
        EXPECT_EQ(shown, text);
    }
    const struct {
        const char *name;
        int left, top;
        const char *text;
    } labels[] = {
        {"Label11", 216, 22, "当前打开文件：示例"}, {"Label3", 64, 15, "与线路夹角(度)"},
        {"Label1", 3, 61, "左边桩距"},             {"Label2", 144, 61, "右边桩距"},
        {"Label4", 16, 21, "批量计算间距"},        {"Label5", 16, 21, "所求里程Li"},
        {"Label6", 112, 12, "左边桩X"},            {"Label7", 216, 12, "左边桩Y"},
        {"Label8", 112, 58, "右边桩X"},            {"Label9", 216, 58, "右边桩Y"},
        {"Label10", 26, 106, "线切角(度分秒)"},    {"Label12", 98, 351, "根据竖曲线要素计算的单点高程"},
    };
    for (const auto &l : labels) {
        SCOPED_TRACE(l.name);
        auto *label = Form1->findChild<QLabel *>(QString::fromLatin1(l.name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->pos(), QPoint(l.left, l.top));
        EXPECT_EQ(label->text(), QString::fromUtf8(l.text));
        // Label11 names the open file and belongs to no input. The other labels must each have a
        // buddy, which ties the label to the field it describes.
        if (QString::fromLatin1(l.name) != QLatin1String("Label11")) {
            EXPECT_NE(label->buddy(), nullptr);
        }
    }

    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("Velmorav8.0"));
    EXPECT_EQ(Form1->centralWidget()->size(), QSize(727, 378));
    EXPECT_FALSE(Form1->Button1->isEnabled());
    EXPECT_FALSE(Form1->Button4->isEnabled());
    EXPECT_FALSE(Form1->CheckBox1->isChecked());
    // isHidden() tests the gauge's own hidden flag. isVisible() would also be false merely because
    // the parent window is not shown, and so would prove nothing.
    EXPECT_TRUE(Form1->Gauge1->isHidden());
    EXPECT_EQ(Form1->CheckBox1->toolTip(), QStringLiteral("选中则可以修改表中数据"));
    EXPECT_EQ(Form1->Edit1->toolTip(), QStringLiteral("输入0则是计算中桩"));
    EXPECT_EQ(Form1->Edit2->toolTip(), QStringLiteral("输入0则是计算中桩"));
    EXPECT_EQ(Form1->Edit11->toolTip(), QStringLiteral("未输入新竖曲线要素，则调用示例计算"));
    for (QLineEdit *e : {Form1->Edit6, Form1->Edit7, Form1->Edit8, Form1->Edit9, Form1->Edit10, Form1->Edit11})
        EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
    EXPECT_EQ(Form1->Label11->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
    EXPECT_EQ(Form1->Label3->palette().color(QPalette::WindowText), QColor(0, 0, 0xff));
    EXPECT_TRUE(Form1->Label3->font().underline());
    EXPECT_EQ(Form1->Label3->cursor().shape(), Qt::PointingHandCursor);

    // The element table: header and five example rows, the widths of each column.
    EXPECT_EQ(Form1->ElementTable().rows(), 6);
    EXPECT_EQ(Form1->ElementTable().texts()[0], survey::ElementTableHeader());
    EXPECT_EQ(Form1->ElementTable().texts().mid(1), survey::ExampleElementRows());
    // Nine columns adding up to 669 pixels, inside the grid's width of 711.
    const int widths[] = {75, 75, 75, 88, 85, 84, 56, 66, 65};
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(Form1->StringGrid1->columnWidth(c), widths[c]) << c;
}

TEST_F(MainWindowTest, MenuHoldsEveryItemInOrder)
{
    // Flattens the menu bar into one list: a top menu as it stands, its items indented by two
    // spaces, and a disabled item marked with a trailing " -". No expected entry carries that
    // mark, so every item must also be enabled, and an added separator would show up as a blank
    // entry.
    QStringList seen;
    for (QAction *top : Form1->menuBar()->actions()) {
        seen.append(top->text());
        for (QAction *item : top->menu()->actions())
            seen.append(QStringLiteral("  ") + item->text() + (item->isEnabled() ? QString() : QStringLiteral(" -")));
    }
    const QStringList expected{
        "文件", "  打开平曲线参数", "  保存平曲线参数", "  断链表", "  退出",
        "工具", "  度分秒转度", "  度转度分秒", "  坐标正算", "  坐标反算", "  拾取CAD坐标", "  Plotwise3.4",
        "竖曲线", "  单竖曲线计算", "  全线纵坡高程计算",
        "反算里程", "  反算里程",
        "隧道超欠挖计算", "  手动计算", "  一键计算", "  批量计算", "  断面图", "  断面分配表", "  两次扫描厚度",
        "路基", "  路基设计高程", "  逐桩边桩坐标、高程表", "  横断面、超高、加宽表", "  边坡放样",
        "图形", "  线路平面图", "  纵断面图",
        "导入/导出", "  LandXML导入/导出", "  交点法计算平曲线",
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(MainWindowTest, MenuShowsWindowsAndKeepsTheirContents)
{
    // Closing Form2 must only hide it: the same object is used again below. After reopening, Edit2
    // still holds the conversion of 30.5, where the half degree becomes 30 minutes.
    Form1->N9->trigger();
    EXPECT_TRUE(Form2->isVisible());
    Form2->Edit1->setText(QStringLiteral("30.5"));
    Form2->close();
    EXPECT_FALSE(Form2->isVisible());
    Form1->N9->trigger();
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_EQ(Form2->Edit2->text(), QStringLiteral("30度30分0秒"));

    Form1->qd1->trigger();
    EXPECT_TRUE(Form4->isVisible());
    Form1->N16->trigger();
    EXPECT_TRUE(Form3->isVisible());
}

TEST_F(MainWindowTest, ClosingAsksAndOnlyYesCloses)
{
    // The window has to be visible first, or the checks that it stays open or disappears would
    // mean nothing.
    Form1->show();
    // The fake answers Yes once its script is empty, so a No has to be queued explicitly.
    dialogs.answers = {false};
    EXPECT_FALSE(Form1->close());
    EXPECT_TRUE(Form1->isVisible());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("question"));
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("您确认退出程序吗，请别忘记保存数据!"));
    EXPECT_EQ(dialogs.shown[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(Form1->ElementTable().texts().mid(1), survey::ExampleElementRows());

    dialogs.answers = {true};
    Form1->N4->trigger(); // "退出" asks the same question
    EXPECT_FALSE(Form1->isVisible());
    // One question from close() and one from the menu: leaving through the menu must not ask
    // twice.
    EXPECT_EQ(dialogs.shown.size(), 2);
}

TEST_F(MainWindowTest, EditSwitchAddRowAndClear)
{
    EXPECT_EQ(Form1->StringGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    // click() acts like the user, toggling the box and emitting its signals. The tick governs both
    // buttons and the grid's editing together.
    Form1->CheckBox1->click();
    EXPECT_TRUE(Form1->Button1->isEnabled());
    EXPECT_TRUE(Form1->Button4->isEnabled());
    EXPECT_TRUE(Form1->StringGrid1->editing());
    EXPECT_NE(Form1->StringGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);

    // Two rows are added to the header and five examples, 6 + 2 = 8. Clearing then empties the
    // element rows but keeps their number and the header, so CountElements drops to 0 while rows()
    // stays at 8.
    Form1->Button1->click();
    Form1->Button1->click();
    EXPECT_EQ(Form1->ElementTable().rows(), 8);
    Form1->Button4->click();
    EXPECT_EQ(Form1->ElementTable().rows(), 8);
    EXPECT_EQ(Form1->ElementTable().texts()[0], survey::ElementTableHeader());
    EXPECT_EQ(Form1->CountElements(), 0);

    Form1->CheckBox1->click();
    EXPECT_FALSE(Form1->Button1->isEnabled());
    EXPECT_FALSE(Form1->Button4->isEnabled());
    EXPECT_FALSE(Form1->StringGrid1->editing());
    EXPECT_EQ(Form1->Label11->text(), QStringLiteral("当前打开文件：示例"));
}

TEST_F(MainWindowTest, SaveThenOpenThroughTheMenu)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("平曲线参数.txt"));
    const QList<QStringList> before = Form1->ElementTable().texts();
    // Each file dialog takes one path off the queue, so the path is queued again before opening.
    dialogs.files = {file};
    Form1->N3->trigger();
    // Clearing between saving and opening makes the later comparison prove that the rows came from
    // the file. The slot is called directly because Button4 is disabled while CheckBox1 is
    // unticked, and click() does nothing on a disabled button.
    Form1->Button4Click();
    dialogs.files = {file};
    Form1->N2->trigger();
    EXPECT_EQ(Form1->ElementTable().texts(), before);
    // The label uses an ASCII colon once a file is opened, but a full-width one in its initial
    // text, so the two strings are not interchangeable.
    EXPECT_EQ(Form1->Label11->text(), QStringLiteral("当前打开文件:平曲线参数.txt"));
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("save"));
    // For file dialogs the fake records the filter as text and the proposed name as caption.
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("*.txt|*.txt"));
    EXPECT_EQ(dialogs.shown[0].caption, QStringLiteral("平曲线参数"));
}

// Runs the single-point command and returns the texts of Edit6-Edit11.
QStringList Outputs()
{
    // Reads the boxes as they stand, so a caller must trigger the calculation first. The order is
    // left X, left Y, right X, right Y, tangent angle, elevation.
    return {Form1->Edit6->text(), Form1->Edit7->text(), Form1->Edit8->text(),
            Form1->Edit9->text(), Form1->Edit10->text(), Form1->Edit11->text()};
}

TEST_F(MainWindowTest, StakeOutWithTheDefaults)
{
    // Both offsets default to 0, so the left and right stakes coincide with the centre and the two
    // coordinate pairs are equal.
    Form1->Button3->click();
    // The expected elevation is taken from the same profile table the window uses, then pinned to
    // a literal so that a change in the core calculation is noticed as well.
    const QString elevation =
        survey::FormatGeneral(survey::ElevationAtStation(Form4->ProfileTable(), 120).value);
    EXPECT_EQ(elevation, QStringLiteral("282.18"));
    EXPECT_EQ(Outputs(), (QStringList{"404485.53", "598090.754", "404485.53", "598090.754", "62度19分16.7秒",
                                      elevation}));
    EXPECT_EQ(dialogs.texts(), QStringList{"计算完成"});
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("message"));
}

TEST_F(MainWindowTest, StakesLieOnOneLineThroughTheCentre)
{
    // With both offsets still 0 this run yields the centre point, which has to be read before the
    // second run overwrites the boxes.
    Form1->Button3Click();
    const double cx = survey::ParseNumber(Form1->Edit6->text());
    const double cy = survey::ParseNumber(Form1->Edit7->text());
    Form1->Edit1->setText(QStringLiteral("5"));
    Form1->Edit2->setText(QStringLiteral("5"));
    Form1->Button3Click();
    const double lx = survey::ParseNumber(Form1->Edit6->text()), ly = survey::ParseNumber(Form1->Edit7->text());
    const double rx = survey::ParseNumber(Form1->Edit8->text()), ry = survey::ParseNumber(Form1->Edit9->text());
    // The boxes hold coordinates rounded to three decimals, so the tolerances allow for rounding.
    // The stakes are 5 + 5 = 10 apart.
    EXPECT_NEAR((lx + rx) / 2, cx, 0.001);
    EXPECT_NEAR((ly + ry) / 2, cy, 0.001);
    EXPECT_NEAR(std::hypot(rx - lx, ry - ly), 10, 0.002);
    // Looking along the route (azimuth about 62 degrees), the right stake lies to the right:
    // the cross product of the tangent and (right - left) is positive towards increasing azimuth.
    const double a = 62.3213 * std::numbers::pi / 180;
    // The azimuth is the 62度19分16.7秒 of the default station: 62 + 19/60 + 16.7/3600 is about
    // 62.3213. The product equals 10 times the sine of the angle between route and stake line, so
    // at 90 degrees it is 10. Swapped sides would make it negative.
    EXPECT_GT(std::cos(a) * (ry - ly) - std::sin(a) * (rx - lx), 9.9);
}

TEST_F(MainWindowTest, StakeOutFailures)
{
    // The boxes' initial texts. A rejected input must leave all six as they were, including the
    // elevation.
    const QStringList untouched{"0", "0", "0", "0", "0", "0"};
    // One bad input per case. Trailing text as in "120m", an empty offset and a letter O in place
    // of a zero are refused, not read as 120, 0 or 9. The last two cases are valid numbers lying
    // off the line.
    const struct {
        const char *edit;
        const char *text;
        const char *message;
    } cases[] = {
        {"Edit5", "abc", "数据输入错误"},
        {"Edit5", "120m", "数据输入错误"},
        {"Edit1", "", "数据输入错误"},
        {"Edit3", "9O", "数据输入错误"},
        {"Edit5", "400", "所求里程不在复合曲线范围内"},
        {"Edit5", "-0.001", "所求里程不在复合曲线范围内"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        auto *edit = Form1->findChild<QLineEdit *>(QString::fromLatin1(c.edit));
        // The good value is put back at the end of each pass, so that the next case fails for its
        // own input alone.
        const QString kept = edit->text();
        edit->setText(QString::fromUtf8(c.text));
        // The fake accumulates dialogs, so the record is emptied to check that this case shows
        // exactly one message.
        dialogs.clear();
        Form1->Button3Click();
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(Outputs(), untouched);
        edit->setText(kept);
    }
}

TEST_F(MainWindowTest, FailureAfterTheElevationKeepsWhatWasWritten)
{
    // A zero-length last element: the lookup finds it, the engine cannot integrate it.
    Form1->ElementTable().setCell(5, 2, QStringLiteral("259.14"));
    Form1->Edit5->setText(QStringLiteral("259.14"));
    Form1->Button3Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"数据输入错误"});
    // The elevation is written before the coordinates are computed, so it survives the failure
    // while the other five boxes keep their 0.
    EXPECT_EQ(Form1->Edit11->text(),
              survey::FormatGeneral(survey::ElevationAtStation(Form4->ProfileTable(), 259.14).value));
    EXPECT_EQ(Outputs().mid(0, 5), (QStringList{"0", "0", "0", "0", "0"}));
}

TEST_F(MainWindowTest, BrokenProfileGivesElevationZeroAndGoesOn)
{
    // A non-numeric cell in the profile table spoils only the elevation. Its error comes first,
    // and the coordinates still match those of the default run.
    Form4->ProfileTable().setCell(1, 3, QStringLiteral("R"));
    Form1->Button3Click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"输入数据错误", "计算完成"}));
    EXPECT_EQ(Form1->Edit11->text(), QStringLiteral("0"));
    EXPECT_EQ(Form1->Edit6->text(), QStringLiteral("404485.53"));
}

TEST_F(MainWindowTest, BoundaryStationIsComputedOnTheNextElement)
{
    // A station shared by two elements belongs to the one that starts there, here element 2.
    EXPECT_EQ(Form1->FindElement(81.018), 2);
    Form1->Edit5->setText(QStringLiteral("81.018"));
    Form1->Button3Click();
    EXPECT_NEAR(survey::ParseNumber(Form1->Edit6->text()), 404466.117, 0.005);
    EXPECT_NEAR(survey::ParseNumber(Form1->Edit7->text()), 598056.957, 0.005);
}

TEST_F(MainWindowTest, AngleLabelHandsTheConvertedAngleOver)
{
    // Set up before Label3Click, because that call does not return until the modal dialog is
    // closed. The callback does its work while the dialog is open, and must close it.
    WhenModal([] {
        EXPECT_TRUE(Form5->isModal());
        EXPECT_TRUE(Form5->isVisible());
        // 30 degrees and 30 minutes give 30 + 30/60 = 30.5.
        Form5->Edit1->setText(QStringLiteral("30"));
        Form5->Edit2->setText(QStringLiteral("30"));
        Form5->Button1->click();
    });
    Form1->Label3Click();
    EXPECT_EQ(Form1->Edit3->text(), QStringLiteral("30.5"));
    EXPECT_FALSE(Form5->isVisible());

    // Closing the dialog any other way hands nothing back.
    WhenModal([] {
        Form5->Edit1->setText(QStringLiteral("45"));
        Form5->reject();
    });
    // Goes through the label's clicked instead of the slot, so the connection between them is
    // covered too.
    Form1->Label3->clicked();
    EXPECT_EQ(Form1->Edit3->text(), QStringLiteral("30.5"));

    // Even an invalid result is handed over.
    WhenModal([] {
        // Emptying a field makes the result an error text, and Edit3 receives that text verbatim.
        Form5->Edit3->setText(QString());
        Form5->Button1Click();
    });
    Form1->Label3Click();
    EXPECT_EQ(Form1->Edit3->text(), QStringLiteral("无效的输入"));
}

// The same dialog opened from the menu is a plain converter: even its confirming button must not
// write to Edit3, which keeps the default 90.
TEST_F(MainWindowTest, MenuConverterLeavesTheAngleField)
{
    WhenModal([] {
        Form5->Edit1->setText(QStringLiteral("10"));
        // Minutes above 59 are accepted and carried over: 10 + 90/60 = 11.5.
        Form5->Edit2->setText(QStringLiteral("90"));
        EXPECT_EQ(Form5->Edit4->text(), QStringLiteral("11.5"));
        Form5->Button1Click();
    });
    Form1->N6->trigger();
    EXPECT_EQ(Form1->Edit3->text(), QStringLiteral("90"));
}

} // namespace
