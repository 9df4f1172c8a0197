// Long commands let events run; pressing the command again meanwhile must not
// start a second run inside the first. The button is disabled while the
// command runs, a direct second start is refused, and both come back after.
#include "tests/gui/windowsfixture.h"
#include "app/mainwindow.h"
#include "inverse/inversewindow.h"
#include "profile/profilewindow.h"
#include "profile/singlecurvewindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

struct SecondPress {
    bool buttonEnabled = true; // the button's state while the first run went on
    bool pressed = false;      // the command let events run at all
};

// Runs `command`; the first time it lets events run, presses `button` and
// starts the command directly as well, then looks at `during`.
SecondPress PressAgainWhileRunning(QPushButton *button, const std::function<void()> &command,
                                   const std::function<void()> &during = {})
{
    SecondPress seen;
    QTimer::singleShot(0, button, [&] {
        seen.pressed = true;
        seen.buttonEnabled = button->isEnabled();
        button->click();
        try {
            command();
        } catch (...) {
        }
        if (during)
            during();
    });
    command();
    QCoreApplication::processEvents(); // the timer cannot outlive `seen`
    return seen;
}

class BusyGuardTest : public WindowsTest {};

TEST_F(BusyGuardTest, MainWindowBatch)
{
    const SecondPress s = PressAgainWhileRunning(Form1->Button2, [] { Form1->Button2Click(); });
    ASSERT_TRUE(s.pressed);
    EXPECT_FALSE(s.buttonEnabled);
    EXPECT_EQ(spreadsheet.workbooksAdded, 1);
    EXPECT_TRUE(Form1->Button2->isEnabled());
}

TEST_F(BusyGuardTest, ElevationWindowBatch)
{
    const SecondPress s = PressAgainWhileRunning(Form4->Button4, [] { Form4->Button4Click(); });
    ASSERT_TRUE(s.pressed);
    EXPECT_FALSE(s.buttonEnabled);
    EXPECT_EQ(spreadsheet.workbooksAdded, 1);
    EXPECT_TRUE(Form4->Button4->isEnabled());
}

TEST_F(BusyGuardTest, CurveToolLists)
{
    TFormshuquxian *f = Formshuquxian;
    f->CheckBox1->setChecked(false); // lists, not single points
    f->CheckBox2->setChecked(false);
    // The curve list pressed again, and the grade list started meanwhile.
    const SecondPress s = PressAgainWhileRunning(f->Button2, [f] { f->Button2Click(); }, [f] { f->Button3Click(); });
    ASSERT_TRUE(s.pressed);
    EXPECT_FALSE(s.buttonEnabled);
    EXPECT_EQ(spreadsheet.workbooksAdded, 1);
    EXPECT_TRUE(f->Button2->isEnabled());
    f->Button3Click();
    EXPECT_EQ(spreadsheet.workbooksAdded, 2); // and it runs once the first has ended
}

TEST_F(BusyGuardTest, InverseSearch)
{
    QString captionAfterSecondPress;
    const SecondPress s = PressAgainWhileRunning(
        Form3->Button1, [] { Form3->Button1Click(); },
        [&] { captionAfterSecondPress = Form3->Button1->text(); });
    ASSERT_TRUE(s.pressed);
    EXPECT_FALSE(s.buttonEnabled);
    // A second search would have ended first and put the caption back to idle.
    EXPECT_EQ(captionAfterSecondPress, QStringLiteral("正在计算"));
    EXPECT_EQ(Form3->Button1->text(), QStringLiteral("计算"));
    EXPECT_TRUE(Form3->Button1->isEnabled());
    EXPECT_EQ(Form3->Edit3->text(), QStringLiteral("120"));
}

} // namespace
