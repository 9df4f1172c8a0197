// What the user and assistive technology see: result boxes show a number's
// leading digits, Enter runs a window's one command, windows are announced as
// windows and every box by its own label, and a long file name stays clear of
// its neighbour.
#include "tests/gui/windowsfixture.h"
#include "app/mainwindow.h"
#include "inverse/inversewindow.h"
#include "profile/singlecurvewindow.h"
#include "tools/dmstodegrees.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/designdata/exampletables.h"
#include "core/files/texttable.h"
#include "core/files/gridfile.h"
#include "core/files/texttable.h"

namespace {

class PresentationTest : public WindowsTest {};

TEST_F(PresentationTest, ResultBoxesShowTheLeadingDigits)
{
    for (QLineEdit *box : {Form1->Edit6, Form1->Edit7, Form3->Edit5, Form3->Edit6}) {
        box->setText(QStringLiteral("38598085.063"));
        EXPECT_EQ(box->cursorPosition(), 0) << box->objectName().toStdString();
    }
}

TEST_F(PresentationTest, EnterRunsTheWindowsCommand)
{
    Form3->Edit3->setText(QString());
    QTest::keyClick(Form3->Edit2, Qt::Key_Return);
    EXPECT_EQ(Form3->Edit3->text(), QStringLiteral("120"));
    EXPECT_TRUE(Form5->Button1->isDefault());
}

TEST_F(PresentationTest, WindowsAndBoxesAreAnnouncedByWhatTheyAre)
{
    for (QWidget *window : {static_cast<QWidget *>(Form3), static_cast<QWidget *>(Formshuquxian)}) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(window);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::Window) << window->objectName().toStdString();
    }
    QAccessibleInterface *result = QAccessible::queryAccessibleInterface(Form5->Edit4);
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result->text(QAccessible::Name), QStringLiteral("="));
}

TEST_F(PresentationTest, LongFileNameIsElidedWithItsPathAsTooltip)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path =
        dir.filePath(QStringLiteral("某某高速公路第三合同段左线平曲线参数表（二〇二六年十二月复测修订版）.txt"));
    survey::SaveGridFile(*survey::MakeExampleElementTable(), path);
    dialogs.files.push_back(path);
    Form1->N2Click();
    EXPECT_LE(Form1->Label11->geometry().right(), Form1->CheckBox1->x());
    EXPECT_EQ(Form1->Label11->toolTip(), QDir::toNativeSeparators(path));
}

} // namespace
