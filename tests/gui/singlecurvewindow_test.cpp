// The single vertical curve and straight grade tool.
#include "tests/gui/windowsfixture.h"
#include "widgets/clicklabel.h"
#include "app/mainwindow.h"
#include "profile/profilewindow.h"
#include "profile/singlecurvewindow.h"

#include "core/base/numberformat.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

using SingleCurveTest = WindowsTest;

// Walks down column 1 from row 2, just below the header, and stops at the first empty station. A
// gap would end the count early, and a sheet with only a header gives 0. With stations in rows 2
// to 20 the walk stops at r = 21 and returns 19.
int DataRows(const FakeSpreadsheet &s)
{
    int r = 2;
    while (!s.cell(r, 1).isEmpty())
        ++r;
    return r - 2;
}

// Reads column 1 only, so a row whose elevation was rejected still appears in the list.
QStringList Stations(const FakeSpreadsheet &s)
{
    QStringList st;
    for (int r = 2; !s.cell(r, 1).isEmpty(); ++r)
        st.append(s.cell(r, 1));
    return st;
}

// The defaults checked here are the inputs of the tests below, which set only the fields they
// vary. A changed default therefore also shifts the expected stations, elevations and row counts
// there.
TEST_F(SingleCurveTest, FormAndMenu)
{
    TFormshuquxian *f = Formshuquxian;
    EXPECT_EQ(f->windowTitle(), QStringLiteral("竖曲线高程计算v3.0"));
    const QList<QPair<QLineEdit *, QString>> defaults{
        {f->Edit1, "3030"}, {f->Edit2, "427.68"}, {f->Edit3, "0.05"}, {f->Edit4, "-0.04"},
        {f->Edit5, "2000"}, {f->Edit6, "10"},     {f->Edit7, "3030"}, {f->Edit8, "427.68"},
        {f->Edit9, "0.05"}, {f->Edit10, "4030"},  {f->Edit11, "10"}};
    for (const auto &[edit, text] : defaults)
        EXPECT_EQ(edit->text(), text) << edit->objectName().toStdString();
    EXPECT_EQ(f->Label1->text(), QStringLiteral("变坡点里程"));
    EXPECT_EQ(f->Label1->buddy(), f->Edit1);
    EXPECT_EQ(f->Label17->text(), QStringLiteral("批量计算间距"));
    EXPECT_EQ(f->Label17->buddy(), f->Edit11);
    EXPECT_EQ(f->Edit1->toolTip(), QStringLiteral("K3+030,则输 3030"));
    EXPECT_EQ(f->Edit9->toolTip(), QStringLiteral("上坡为正,下坡为负,如5%,则输 0.05,-4%,则输 -0.04"));
    EXPECT_EQ(f->Label20->text(), QStringLiteral("单点计算时请在 \"批量计算间距\" 输入所求里程"));
    EXPECT_EQ(f->Label8->text(), QStringLiteral("1、坡型"));
    EXPECT_EQ(f->Label21->text(), QStringLiteral("5、曲线里程区间"));
    EXPECT_EQ(f->CheckBox1->text(), QStringLiteral("单点计算"));
    EXPECT_EQ(f->CheckBox2->toolTip(), QStringLiteral("选中可单点计算"));
    EXPECT_FALSE(f->CheckBox1->isChecked());
    EXPECT_EQ(f->Gauge1->orientation(), Qt::Vertical);
    EXPECT_TRUE(f->Gauge1->isVisibleTo(f));
    EXPECT_EQ(f->Button2->text(), QStringLiteral("输出到Excel"));

    Form1->N14->trigger();
    EXPECT_TRUE(f->isVisible());
    f->Label19Click();
    // The whole list of texts is compared, so opening the window from the menu must not have
    // raised a dialog either.
    EXPECT_EQ(dialogs.texts(), QStringList{"请参考相关资料"});
}

TEST_F(SingleCurveTest, CurveParameterCaptions)
{
    TFormshuquxian *f = Formshuquxian;
    // From the defaults: ω = 0.05 - (-0.04) = 0.09, L = 2000 × 0.09 = 180, T = 180 / 2 = 90 and E
    // = 90² / (2 × 2000) = 2.025. The curve runs from 3030 - 90 = 2940 to 3030 + 90 = 3120.
    f->Button1->click();
    EXPECT_EQ(f->Label8->text(), QStringLiteral("ω=0.09  凸形曲线"));
    EXPECT_EQ(f->Label9->text(), QStringLiteral("L=180"));
    EXPECT_EQ(f->Label10->text(), QStringLiteral("T=90"));
    EXPECT_EQ(f->Label11->text(), QStringLiteral("E=2.025"));
    EXPECT_EQ(f->Label21->text(), QStringLiteral("曲线起止：2940---3120"));

    // Equal grades give ω = 0, so the curve shrinks to the grade point itself and both ends read
    // 3030. Zero falls on the concave side of the caption, and no error is raised.
    f->Edit4->setText(QStringLiteral("0.05"));
    f->Button1->click();
    EXPECT_EQ(f->Label8->text(), QStringLiteral("ω=0  凹形曲线"));
    EXPECT_EQ(f->Label9->text(), QStringLiteral("L=0"));
    EXPECT_EQ(f->Label11->text(), QStringLiteral("E=0"));
    EXPECT_EQ(f->Label21->text(), QStringLiteral("曲线起止：3030---3030"));

    // Radius 0: nothing changes, the failure goes to the general error report.
    f->Edit4->setText(QStringLiteral("-0.04"));
    f->Edit5->setText(QStringLiteral("0"));
    f->Button1->click();
    // The second grade is already back at -0.04, so a recalculated caption would read 0.09 again.
    // The old ω=0 shows that the failure came before any caption was written.
    EXPECT_EQ(f->Label8->text(), QStringLiteral("ω=0  凹形曲线"));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Invalid floating point operation"));
}

TEST_F(SingleCurveTest, DefaultListsOfCurveAndGrade)
{
    TFormshuquxian *f = Formshuquxian;
    f->Button2->click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("box"));
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("坐标计算完成"));
    EXPECT_EQ(dialogs.shown[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(spreadsheet.cell(1, 1), QStringLiteral("里程"));
    EXPECT_EQ(spreadsheet.cell(1, 2), QStringLiteral("高程"));
    // 180 / 10 = 18 intervals make 19 stations, both ends included, in rows 2 to 20.
    EXPECT_EQ(DataRows(spreadsheet), 19);
    EXPECT_EQ(spreadsheet.cell(2, 1), QStringLiteral("2940"));
    EXPECT_EQ(spreadsheet.cell(20, 1), QStringLiteral("3120"));
    EXPECT_EQ(f->Label9->text(), QStringLiteral("L=180")); // the parameters were shown first
    // The gauge counts the 18 intervals rather than the 19 rows, and is back at 0 once the list is
    // done.
    EXPECT_EQ(f->Gauge1->maximum(), 18);
    EXPECT_EQ(f->Gauge1->value(), 0);
    // The same elevations as the example profile gives on its first curve.
    for (int r = 2; r <= 20; ++r)
        EXPECT_EQ(spreadsheet.cell(r, 2),
                  survey::FormatGeneral(Form4->ElevationAtStation(spreadsheet.cell(r, 1).toDouble())))
            << r;

    dialogs.clear();
    f->Button3->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"坐标计算完成"});
    // (4030 - 3030) / 10 = 100 intervals make 101 rows, so the last is row 102. Its elevation is
    // 427.68 + 1000 × 0.05 = 477.68.
    EXPECT_EQ(DataRows(spreadsheet), 101);
    EXPECT_EQ(spreadsheet.cell(2, 1), QStringLiteral("3030"));
    EXPECT_EQ(spreadsheet.cell(2, 2), QStringLiteral("427.68"));
    EXPECT_EQ(spreadsheet.cell(102, 1), QStringLiteral("4030"));
    EXPECT_EQ(spreadsheet.cell(102, 2), QStringLiteral("477.68"));
    // Each list adds a workbook of its own; the grade list does not go on in the curve's.
    EXPECT_EQ(spreadsheet.workbooksAdded, 2);
}

TEST_F(SingleCurveTest, SinglePoints)
{
    TFormshuquxian *f = Formshuquxian;
    // With these boxes checked, the list buttons calculate one station, read from the same field
    // that otherwise holds the interval: Edit6 for the curve, Edit11 for the grade.
    f->CheckBox1->setChecked(true);
    f->CheckBox2->setChecked(true);
    struct Case {
        const char *name;
        QPushButton *button;
        QLineEdit *edit;
        QString station;
        QString message;
    };
    const QString done = QStringLiteral("坐标计算完成");
    // Both ends belong to the range. At 2940 the elevation is 427.68 - 90 × 0.05 = 423.18, and at
    // 3120 it is 427.68 - 90 × 0.04 = 424.08.
    const Case cases[] = {
        {"curve at BC", f->Button2, f->Edit6, "2940", "里程：2940 高程为：" + survey::FormatGeneral(423.18)},
        {"curve at EC", f->Button2, f->Edit6, "3120", "里程：3120 高程为：" + survey::FormatGeneral(424.08)},
        {"1 m before BC", f->Button2, f->Edit6, "2939", "所求里程不在曲线范围之内"},
        {"1 m after EC", f->Button2, f->Edit6, "3121", "所求里程不在曲线范围之内"},
        {"grade at X0", f->Button3, f->Edit11, "3030", "里程：3030 高程为：427.68"},
        {"grade at X1", f->Button3, f->Edit11, "4030", "里程：4030 高程为：477.68"},
        {"before the grade", f->Button3, f->Edit11, "3029.9", "所求里程不在此单向坡度范围内"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.edit->setText(c.station);
        dialogs.clear();
        c.button->click();
        ASSERT_GE(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("message"));
        EXPECT_EQ(dialogs.shown[0].text, c.message);
        // Only a result begins with 里程; the refusals begin with 所求里程 and so do not match. A result
        // is followed by the completion box, a refusal by nothing.
        const bool inside = c.message.startsWith(QStringLiteral("里程"));
        EXPECT_EQ(dialogs.shown.size(), inside ? 2 : 1);
        if (inside) {
            EXPECT_EQ(dialogs.shown[1].kind, QStringLiteral("box"));
            EXPECT_EQ(dialogs.shown[1].text, done);
        }
    }
    EXPECT_EQ(spreadsheet.workbooksAdded, 0);
}

TEST_F(SingleCurveTest, UnguardedFailuresKeepWhatWasDone)
{
    using W = TFormshuquxian;
    struct Case {
        const char *name;
        // Members are named by pointer to member and looked up in Formshuquxian after each SetUp,
        // so that no case holds a widget from before the TearDown.
        QLineEdit *W::*edit;
        QString text;
        QPushButton *W::*button;
        QString error;
        int workbooks;
        int puts;
    };
    // The interval count decides these cases. 180 / 1e-9 = 1.8e11 and 1000 / 1e-7 = 1e10 pass 32
    // bits; 180 / 0.0001 = 1.8 million fits, but exceeds a sheet's 1,048,576 rows. These stop
    // before a workbook is added. Negative counts, 180 / -10 = -18 and (2000 - 3030) / 10 = -103,
    // fail only after the two header cells are put.
    const Case cases[] = {
        {"curve elevation not a number", &W::Edit2, "abc", &W::Button2, "'abc' is not a valid floating point value", 0,
         0},
        {"curve interval 0", &W::Edit6, "0", &W::Button2, "Floating point division by zero", 0, 0},
        {"curve count beyond 32 bits", &W::Edit6, "1e-9", &W::Button2, "计算点数超出范围", 0, 0},
        {"negative curve interval: header only", &W::Edit6, "-10", &W::Button2, "计算点数超出范围", 1, 2},
        {"grade end before start: header only", &W::Edit10, "2000", &W::Button3, "计算点数超出范围", 1, 2},
        {"grade start not a number", &W::Edit7, "K3", &W::Button3, "'K3' is not a valid floating point value", 0, 0},
        {"grade count beyond 32 bits", &W::Edit11, "1e-7", &W::Button3, "计算点数超出范围", 0, 0},
        {"more curve rows than a sheet holds", &W::Edit6, "0.0001", &W::Button2, "计算点数超出范围", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once and will run TearDown after the body, so each
        // pass tears down first and ends set up. The fake spreadsheet is replaced in between
        // because its workbook and put counts would otherwise add up over the cases.
        TearDown();
        spreadsheet = FakeSpreadsheet();
        dialogs.clear();
        SetUp();
        (Formshuquxian->*c.edit)->setText(c.text);
        (Formshuquxian->*c.button)->click();
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("error"));
        EXPECT_EQ(dialogs.shown[0].text, c.error);
        EXPECT_EQ(spreadsheet.workbooksAdded, c.workbooks);
        EXPECT_EQ(spreadsheet.puts().size(), c.puts);
    }
}

TEST_F(SingleCurveTest, ABadStationIsReportedOnceEvenWhenPressedDuringTheReport)
{
    // An assistive tool presses 显示参数 through the accessibility interface;
    // the modal report does not stop a second press from reaching the button.
    TFormshuquxian *f = Formshuquxian;
    f->show();
    f->Edit1->setText(QStringLiteral("abc"));
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(f->Button1);
    ASSERT_TRUE(button && button->actionInterface());
    auto press = [button] {
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTest::qWait(300); // the press is animated: the click follows on a timer
    };
    // The same press is made again from inside the error report. If it started a second
    // calculation, the list of texts would hold the message twice.
    dialogs.whileErrorShown = press;
    press();
    EXPECT_EQ(dialogs.texts(), QStringList{"'abc' is not a valid floating point value"});
    EXPECT_TRUE(f->Button1->isEnabled());
}

// The interval is read only after the curve parameters are shown, so a bad one stops the list but
// leaves the new captions standing.
TEST_F(SingleCurveTest, BadInputAfterTheCaptionsLeavesThemUpdated)
{
    TFormshuquxian *f = Formshuquxian;
    f->Edit6->setText(QStringLiteral("x"));
    f->Button2->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"'x' is not a valid floating point value"});
    EXPECT_EQ(f->Label9->text(), QStringLiteral("L=180"));
}

TEST_F(SingleCurveTest, GradeDownwardsAndRejectedCells)
{
    TFormshuquxian *f = Formshuquxian;
    f->Edit7->setText(QStringLiteral("3030"));
    f->Edit10->setText(QStringLiteral("3010"));
    // A falling station range needs a negative interval: (3010 - 3030) / -10 = 2 intervals, hence
    // three rows.
    f->Edit11->setText(QStringLiteral("-10"));
    // Row 3, column 2 is the elevation at 3020; its station in column 1 is still written.
    spreadsheet.rejectedCells = {{3, 2}};
    f->Button3->click();
    EXPECT_EQ(Stations(spreadsheet), (QStringList{"3030", "3020", "3010"}));
    // A rejected cell is reported but does not end the list. Row 4 is still filled, with 427.68 -
    // 20 × 0.05 = 426.68, and the completion box follows.
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("box"));
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("错误--写入Excel数据出错"));
    EXPECT_EQ(dialogs.shown[0].caption, QStringLiteral("错误"));
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("坐标计算完成"));
    EXPECT_EQ(spreadsheet.cell(4, 2), QStringLiteral("426.68"));
}

TEST_F(SingleCurveTest, EscStopsAListAndTheGaugeStaysVisible)
{
    TFormshuquxian *f = Formshuquxian;
    for (QPushButton *list : {f->Button2, f->Button3}) {
        SCOPED_TRACE(list->objectName().toStdString());
        spreadsheet = FakeSpreadsheet();
        dialogs.clear();
        // The key is posted before the click because click() returns only when the list has ended.
        // It waits in the event queue until the list processes events.
        QCoreApplication::postEvent(f, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        list->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("计算已取消")});
        // The header is written before Esc is noticed, and the list stops before its first data
        // row.
        EXPECT_EQ(spreadsheet.cell(1, 1), QStringLiteral("里程"));
        EXPECT_EQ(DataRows(spreadsheet), 0);
        EXPECT_TRUE(f->Gauge1->isVisibleTo(f));
        EXPECT_EQ(f->Gauge1->value(), 0);
    }
}

} // namespace
