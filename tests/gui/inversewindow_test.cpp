// The inverse-station window, run from its button and driven by another window.
#include "tests/gui/windowsfixture.h"
#include "app/mainwindow.h"
#include "inverse/inversewindow.h"
#include "profile/profilewindow.h"

#include "core/base/calcerror.h"
#include "core/files/texttable.h"

#include <QGroupBox>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

using InverseWindowTest = WindowsTest;

// Gathers the five output fields in the order station, offset text, X, Y, elevation, so one
// comparison covers a complete result.
QStringList Results()
{
    return {Form3->Edit3->text(), Form3->Edit4->text(), Form3->Edit5->text(), Form3->Edit6->text(),
            Form3->Edit7->text()};
}

// The texts the window starts with. Tests that fail or cancel a search compare with this list to
// prove that no field was overwritten.
const QStringList kNotComputed{"未计算", "未计算", "未计算", "未计算", "未计算"};

TEST_F(InverseWindowTest, StartsWithItsDefaults)
{
    EXPECT_EQ(Form3->windowTitle(), QStringLiteral("由坐标反算里程"));
    EXPECT_EQ(Form3->GroupBox1->title(), QStringLiteral("所求点情况"));
    EXPECT_EQ(Form3->Label8->text(), QStringLiteral("下面显示反算结果"));
    EXPECT_EQ(Form3->Edit1->text(), QStringLiteral("404491.729"));
    EXPECT_EQ(Form3->Edit2->text(), QStringLiteral("598087.503"));
    EXPECT_EQ(Results(), kNotComputed);
    EXPECT_EQ(Form3->Button1->text(), QStringLiteral("计算"));
    EXPECT_TRUE(Form3->Gauge1->isHidden());
    EXPECT_FALSE(Form3->windowFlags() & Qt::WindowMaximizeButtonHint);
}

// The busy state is watched through the gauge's signal, because click() returns only after the
// search has ended, when the window is idle again.
TEST_F(InverseWindowTest, DefaultPointFromTheButton)
{
    // While searching: busy caption, gauge visible, pending events run between trials.
    bool busySeen = false, idleSeen = false, timerRan = false, timerRanDuringSearch = false;
    int lastValue = -1;
    QObject::connect(Form3->Gauge1, &QProgressBar::valueChanged, Form3, [&](int v) {
        lastValue = v;
        // The final value is left out, so the flags describe only the time when trials were still
        // to come.
        if (v < Form3->Gauge1->maximum()) {
            busySeen = busySeen || (Form3->Button1->text() == QStringLiteral("正在计算") && Form3->Gauge1->isVisible());
            idleSeen = idleSeen || Form3->Button1->text() != QStringLiteral("正在计算");
            timerRanDuringSearch = timerRanDuringSearch || timerRan;
        }
    });
    // A zero timer needs event processing to fire. click() runs synchronously, so the flag can be
    // set before the last trial only if the search itself processes events.
    QTimer::singleShot(0, Form3, [&] { timerRan = true; });
    // The gauge's isVisible() is true only while its window is shown too, so busySeen depends on
    // this call.
    Form3->show();
    Form3->Button1->click();
    EXPECT_TRUE(busySeen);
    EXPECT_FALSE(idleSeen);
    EXPECT_TRUE(timerRanDuringSearch);
    EXPECT_EQ(lastValue, Form3->Gauge1->maximum());
    // 357.14 / 10 + 1 = 36.714, rounded down to 36, which makes the maximum 2058.
    EXPECT_EQ(Form3->Gauge1->maximum(), 36 + 2022); // N1 = floor(357.14 / 10 + 1)

    // The offset can be checked by hand: the point differs from the foot on the centre line by
    // 6.199 in X and -3.251 in Y, a distance of 7.
    EXPECT_EQ(Results(), (QStringList{"120", "左边距=7", "404485.53", "598090.754", "282.18"}));
    EXPECT_EQ(Form3->Button1->text(), QStringLiteral("计算"));
    EXPECT_TRUE(Form3->Gauge1->isHidden());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(InverseWindowTest, DrivenByAnotherWindow)
{
    // The tunnel windows' contract: texts in, show, compute, texts out, close.
    // The line's start point: on the centre line, the tie goes to the left.
    Form3->Edit1->setText(QStringLiteral("404424.426"));
    Form3->Edit2->setText(QStringLiteral("597987.49"));
    Form3->show();
    // Calls the handler directly, as a driving window does, so an exception reaches the caller
    // instead of the error report.
    Form3->Button1Click();
    EXPECT_EQ(Results(), (QStringList{"0", "左边距=0", "404424.426", "597987.49", "276.18"}));
    Form3->close();
    EXPECT_FALSE(Form3->isVisible());

    // A point off the start of the line.
    Form3->Edit1->setText(QStringLiteral("404400"));
    Form3->Edit2->setText(QStringLiteral("597900"));
    // The window is closed by now; computing does not depend on it being visible.
    Form3->Button1Click();
    EXPECT_EQ(Results(), QStringList(5, QStringLiteral("点不在线路范围内")));

    // Failures reach the driving window; nothing has changed.
    Form3->Edit1->setText(QStringLiteral("abc"));
    EXPECT_THROW(Form3->Button1Click(), survey::ConversionError);
    // Compared with the texts of the previous run, not with kNotComputed: the input is parsed
    // before any result is written.
    EXPECT_EQ(Results(), QStringList(5, QStringLiteral("点不在线路范围内")));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(InverseWindowTest, FailuresFromTheButtonGoToTheErrorReport)
{
    Form3->Edit2->setText(QStringLiteral("598087,503"));
    Form3->Button1->click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("'598087,503' is not a valid floating point value"));
    EXPECT_EQ(Results(), kNotComputed);

    // An unreadable table cell: caption and gauge back to idle, results untouched.
    dialogs.clear();
    // The valid coordinate is restored first, so the next error can only come from the table.
    Form3->Edit2->setText(QStringLiteral("598087.503"));
    // The sixth character is a letter l, not the digit 1, so the cell cannot be parsed.
    Form1->ElementTable().setCell(3, 4, QStringLiteral("59810l.382"));
    Form3->Button1->click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("'59810l.382' is not a valid floating point value"));
    EXPECT_EQ(Results(), kNotComputed);
    EXPECT_EQ(Form3->Button1->text(), QStringLiteral("计算"));
    EXPECT_TRUE(Form3->Gauge1->isHidden());
}

TEST_F(InverseWindowTest, EmptyTableShowsItsMessageOnly)
{
    Form1->Button4Click();
    // This case is reported by a plain message and a normal return, so the direct call needs no
    // exception check.
    Form3->Button1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"线路要素表数据缺失，请补充完整"});
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("message"));
    EXPECT_EQ(Results(), kNotComputed);
    EXPECT_EQ(Form3->Button1->text(), QStringLiteral("计算"));
    EXPECT_TRUE(Form3->Gauge1->isHidden());
}

TEST_F(InverseWindowTest, BrokenProfileGivesElevationZero)
{
    Form4->Button2Click(); // no profile rows left
    Form3->Button1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"输入数据错误"});
    // The plane results match those of an intact profile; only the elevation falls from 282.18 to
    // 0.
    EXPECT_EQ(Results(), (QStringList{"120", "左边距=7", "404485.53", "598090.754", "0"}));
}

TEST_F(InverseWindowTest, EscStopsTheSearchLeavingTheResults)
{
    // The event is queued before the click and delivered when the search processes events.
    // postEvent takes ownership, so it must be allocated on the heap.
    QCoreApplication::postEvent(Form3, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    Form3->Button1->click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("计算已取消"));
    EXPECT_EQ(Results(), kNotComputed);
    EXPECT_TRUE(Form3->Gauge1->isHidden());
}

} // namespace
