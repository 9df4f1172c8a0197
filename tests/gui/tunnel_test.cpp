// The transform, diagram and one-click tunnel windows.
#include "tests/gui/windowsfixture.h"

#include "app/mainwindow.h"
#include "inverse/inversewindow.h"
#include "tunnel/excavationwindow.h"
#include "tunnel/sectiondiagram.h"
#include "tunnel/transformwindow.h"

#include "core/line/alignment.h"
#include "core/line/elementtable.h"
#include "core/designdata/exampletables.h"
#include "core/files/texttable.h"
#include "core/tunnel/tunnel.h"
#include "profile/profilewindow.h"

#include "widgets/parametertable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using TunnelWindows = WindowsTest;

namespace {
// Writes each UTF-8 literal into its field in list order, so a test can set a window's whole input
// in one call; fields left out of the list keep their earlier text.
void SetTexts(std::initializer_list<std::pair<QLineEdit *, const char *>> fields)
{
    for (const auto &[edit, text] : fields)
        edit->setText(QString::fromUtf8(text));
}
} // namespace

// Calls the button and timer handlers directly, so the caption's way from 计算 to 已经计算 and back is
// checked without waiting for the timer. The steps build on each other: the failure case relies on
// the figures left by the last good one.
TEST_F(TunnelWindows, TransformWorkedCasesAndCaptionTimer)
{
    Tsuidao *w = suidao;
    SetTexts({{w->Edit1, "0"}, {w->Edit2, "0"}, {w->Edit3, "0"}, {w->Edit4, "3"}, {w->Edit5, "4"}, {w->Edit6, "2"}});
    // Base (0, 0) at height 0 and point (3, 4) give a distance of sqrt(9 + 16) = 5, which is Yn:
    // positive on the right side, negative on the left. Xn is the height above the base, 2 - 0 =
    // 2. The height 0.0625 is exact in binary, hence a true tie at three decimals, and the
    // expected text is 0.062, not 0.063.
    const struct { const char *side; const char *za; const char *xn; const char *yn; } cases[] = {
        {"右侧", "2", "2", "5"}, {"左侧", "2", "2", "-5"}, {"右侧", "0.0625", "0.062", "5"}};
    for (const auto &c : cases) {
        w->ComboBox1->setCurrentText(QString::fromUtf8(c.side));
        w->Edit6->setText(QString::fromUtf8(c.za));
        EXPECT_TRUE(w->Button1Click());
        EXPECT_EQ(w->Edit7->text().toStdString(), c.xn);
        EXPECT_EQ(w->Edit8->text().toStdString(), c.yn);
    }
    EXPECT_EQ(w->Button1->text(), QStringLiteral("已经计算"));
    EXPECT_TRUE(w->Timer1->isActive());
    w->Timer1Timer();
    EXPECT_EQ(w->Button1->text(), QStringLiteral("计算"));
    EXPECT_FALSE(w->Timer1->isActive());

    // An unreadable base height makes the handler return false with one message. The earlier
    // result stays in Edit7, and the caption must not claim a new calculation.
    w->Edit3->setText(QStringLiteral("z"));
    EXPECT_FALSE(w->Button1Click());
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("数据输入错误")});
    EXPECT_EQ(w->Edit7->text(), "0.062");
    EXPECT_EQ(w->Button1->text(), QStringLiteral("计算"));

    // Clearing empties inputs and results alike; the first and the last field stand for the rest.
    w->Button2Click();
    EXPECT_TRUE(w->Edit1->text().isEmpty());
    EXPECT_TRUE(w->Edit8->text().isEmpty());
}

// The base point and the side come from the inverse window's search, which runs without that
// window being shown.
TEST_F(TunnelWindows, BasePointFromTheInverseWindow)
{
    Tsuidao *w = suidao;
    w->ComboBox1->setCurrentText(survey::RightSideText);
    EXPECT_TRUE(w->Button3Click());
    EXPECT_EQ(w->Edit1->text(), Form3->Edit5->text());
    EXPECT_EQ(w->Edit3->text(), Form3->Edit7->text());
    EXPECT_EQ(w->ComboBox1->currentText(), survey::SideText(Form3->Result().side, survey::RightSideText));
    EXPECT_FALSE(Form3->isVisible());

    // Off the route: every base field holds the text and the side stays.
    w->ComboBox1->setCurrentText(survey::LeftSideText);
    // A point off the route still returns true here: the outcome shows only in the base fields,
    // which then hold text instead of numbers. A transform that follows cannot read them and
    // fails, which is how the one-click run comes to stop for such a point.
    SetTexts({{w->Edit4, "404400"}, {w->Edit5, "597900"}});
    EXPECT_TRUE(w->Button3Click());
    EXPECT_EQ(w->Edit2->text(), survey::OutsideLineText);
    EXPECT_EQ(w->ComboBox1->currentText(), survey::LeftSideText);
}

TEST_F(TunnelWindows, OneClickDefaults)
{
    // Taken before the run, to show that the one-click command leaves the route's element table as
    // it was.
    const auto before = Form1->ElementTable().texts();
    Form6->Button3Click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("超欠挖计算完成"));
    EXPECT_TRUE(Form6->Edit4->text().startsWith(QStringLiteral("欠挖")));
    EXPECT_EQ(Form6->Edit5->text(), QStringLiteral("右边距=4.8"));
    EXPECT_EQ(Form6->Edit6->text(), "120");
    EXPECT_EQ(Form1->ElementTable().texts(), before);
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_TRUE(Form6->Button3->isEnabled());
}

// Compares the window chain with survey::RunExcavation on the same tables and points, stage by
// stage: base point, transform, section search, verdict. A difference therefore shows at which
// step the two part.
TEST_F(TunnelWindows, WindowChainGivesTheCoreChainsTexts)
{
    // Both lines are built once, before the loop; this holds because the loop changes only the
    // point fields, not the tables.
    survey::Alignment route(Form1->ElementTable());
    survey::Alignment section(Form6->SectionTable());
    const struct { const char *x, *y, *z; } points[] = {
        {"404481.28", "598092.984", "286.575"}, // inside, right of the route
        {"404481.28", "598092.984", "288.9"},   // above the crown: outside
        {"404490.1", "598088.2", "283.5"},      // left of the route
        {"404481.28", "598092.984", "280.9"},   // near the right foot
        {"404481.28", "598092.984", "270"},     // far beyond the feet
        {"404487.9", "598089.5", "287.9"},      // close to the centre line
        {"404480.394", "598093.449", "283.68"}, // 3 mm inside the right wall: on the outline
        {"404480.394", "598093.449", "287.9"},  // outside the right shoulder: over-excavation
    };
    for (const auto &p : points) {
        SetTexts({{Form6->Edit1, p.x}, {Form6->Edit2, p.y}, {Form6->Edit3, p.z}});
        Form6->Button3Click();
        const survey::ExcavationResult r = survey::RunExcavation(route, Form4->ProfileTable(), section,
                                                                  QString::fromUtf8(p.x), QString::fromUtf8(p.y),
                                                                  QString::fromUtf8(p.z));
        EXPECT_EQ(Form6->Edit4->text(), r.verdict) << p.z;
        EXPECT_EQ(Form6->Edit5->text(), r.routeOffset) << p.z;
        EXPECT_EQ(Form6->Edit6->text(), r.routeStation) << p.z;
        // The transform's Xn and Yn are the point of the second inverse search, so the inverse
        // window ends up holding section coordinates, not the route point typed into Form6.
        EXPECT_EQ(suidao->Edit7->text(), r.section.Xn) << p.z;
        EXPECT_EQ(suidao->Edit8->text(), r.section.Yn) << p.z;
        EXPECT_EQ(suidao->Edit1->text(), r.X0) << p.z;
        EXPECT_EQ(suidao->Edit3->text(), r.Z0) << p.z;
        EXPECT_EQ(Form3->Edit1->text(), r.section.Xn) << p.z; // the section search, where the user looks for it
        EXPECT_EQ(Form3->Edit4->text(), r.onSection.texts.offset) << p.z;
    }
}

// Whether a run fails or the two tables differ in length, the main table must come back with the
// same rows and texts, including rows that hold no complete element.
TEST_F(TunnelWindows, FailuresRestoreTheMainTableExactly)
{
    survey::TextTable &main = Form1->ElementTable();
    main.addRow();
    main.addRow(); // more rows than the section table
    main.setCell(7, 0, QStringLiteral("留"));
    const auto before = main.texts();

    // One unreadable cell in the section table is enough to fail the run.
    Form6->SectionTable().setCell(3, survey::ElementColumn::StartY, QStringLiteral("a"));
    Form6->Button3Click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("输入数据错误"));
    EXPECT_EQ(main.texts(), before);

    // Fewer rows than the section table: enlarged for the search, shrunk back after.
    Form6->SectionTable().setCell(3, survey::ElementColumn::StartY, QStringLiteral("3.8893"));
    // Three element rows against the longer section table; the row added to the latter widens the
    // difference. Only the main table is compared after this run, not its verdict or message.
    survey::FillTable(main, survey::ElementTableHeader(), survey::ExampleElementRows().mid(0, 3));
    const auto shorter = main.texts();
    Form6->SectionTable().addRow();
    Form6->Button3Click();
    EXPECT_EQ(main.texts(), shorter);

    // An empty section table: the inverse window's message, then the command's own.
    dialogs.clear();
    Form6->SectionTable().clearData();
    Form6->Button3Click();
    EXPECT_EQ(dialogs.texts(), QStringList({survey::EmptyElementTableText, QStringLiteral("输入数据错误")}));
    EXPECT_EQ(main.texts(), shorter);
}

// After a good run the windows still hold valid figures, so a later step that fails could pass
// them on unnoticed. Each case checks the exact messages in order: first that of the failing step,
// then the command's own, with no completion message.
TEST_F(TunnelWindows, StaleFiguresAreNeverReported)
{
    Form6->Button3Click(); // a good run first
    dialogs.clear();
    // The base point search puts text into the base fields, so it is the transform that reports
    // the error.
    SetTexts({{Form6->Edit1, "404400"}, {Form6->Edit2, "597900"}}); // off the route
    Form6->Button3Click();
    EXPECT_EQ(dialogs.texts(), QStringList({QStringLiteral("数据输入错误"), QStringLiteral("输入数据错误")}));

    dialogs.clear();
    SetTexts({{Form6->Edit1, "404481.28"}, {Form6->Edit2, "598092.984"}, {Form6->Edit3, "z"}}); // no height
    Form6->Button3Click();
    EXPECT_EQ(dialogs.texts(), QStringList({QStringLiteral("数据输入错误"), QStringLiteral("输入数据错误")}));
    EXPECT_EQ(suidao->Edit3->text(), "282.18"); // the base point was found before the transform failed

    dialogs.clear();
    // With no route elements the run stops at the inverse search: its message comes first and the
    // transform adds none.
    Form1->Button4Click(); // empty route table
    Form6->Button3Click();
    EXPECT_EQ(dialogs.texts(), QStringList({survey::EmptyElementTableText, QStringLiteral("输入数据错误")}));
}

// The key press is posted before the click and waits in the queue, so it can reach the window only
// when the run itself processes events. Without that the run would finish and the test fail.
TEST_F(TunnelWindows, EscStopsTheOneClickRun)
{
    const auto route = Form1->ElementTable().texts();
    QCoreApplication::postEvent(Form6, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    Form6->Button3->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("计算已取消")});
    EXPECT_TRUE(Form6->Edit4->text().isEmpty()); // no verdict of a run that did not finish
    EXPECT_EQ(Form1->ElementTable().texts(), route);
    // Outside a run Esc changes nothing: the next run goes through.
    dialogs.clear();
    // A cancel request left over from the first run would stop this one too.
    Form6->Button3->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("超欠挖计算完成")});
}

// The zero timer fires when the run first processes events, so the lambda looks at the windows
// from inside it. It captures locals by reference, which holds only while this function has not
// returned; if it never fired, both flags would stay false and the test fail.
TEST_F(TunnelWindows, ASecondRunCannotStartWhileOneIsInProgress)
{
    bool sawRunning = false;
    bool buttonDisabled = false;
    const auto route = Form1->ElementTable().texts();
    QList<QStringList> routeDuringRun;
    QTimer::singleShot(0, Form6, [&] {
        sawRunning = Form6->Running();
        buttonDisabled = !Form6->Button3->isEnabled();
        routeDuringRun = Form1->ElementTable().texts(); // what the main window shows and would save
        // Calling the handler directly passes by the disabled button, so this tests the handler's
        // own guard against a nested run. The single completion message at the end shows that the
        // inner call reported nothing.
        Form6->Button3Click(); // ignored: the run in progress goes on
    });
    Form6->Button3Click();
    EXPECT_TRUE(sawRunning);
    EXPECT_TRUE(buttonDisabled);
    EXPECT_EQ(routeDuringRun, route);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("超欠挖计算完成")});
}

TEST_F(TunnelWindows, SectionTableFileAndDiagram)
{
    EXPECT_EQ(Form6->SectionTable().rows(), 6);
    EXPECT_EQ(Form6->windowTitle(), QStringLiteral("一键计算隧道超欠挖------表格中数据为隧道标准断面平曲线参数"));
    EXPECT_FALSE(Form6->StringGrid1->tabKeyNavigation());
    Form6->CheckBox1->setChecked(true);
    EXPECT_TRUE(Form6->StringGrid1->tabKeyNavigation());
    EXPECT_TRUE(Form6->Button1->isEnabled());

    // An empty file name is how the dialog reports a cancel; the label must go on naming the
    // example data, while the filter of the dialog shown can still be checked.
    dialogs.files.push_back(QString()); // cancelled
    Form6->N2Click();
    EXPECT_EQ(Form6->Label8->text(), QStringLiteral("当前打开文件：示例"));
    EXPECT_EQ(dialogs.shown.last().text, QStringLiteral("*.log|*.log"));

    Form6->Label7Click();
    EXPECT_TRUE(suidaofutu->isVisible());
    EXPECT_EQ(suidaofutu->windowTitle(), QStringLiteral("自定义坐标系示意图"));
    EXPECT_EQ(suidaofutu->size(), QSize(411, 364));
}
