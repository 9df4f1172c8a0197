// The bearing and distance tools: live computation, the sketch, and picking
// A and B in the CAD program.
#include "tests/gui/windowsfixture.h"
#include "app/mainwindow.h"
#include "tools/drawingassistant.h"
#include "tools/fansuan.h"
#include "tools/shiqu.h"
#include "tools/zhengsuan.h"

#include "core/base/bearing.h"
#include "core/base/numberformat.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>

namespace {

using BearingToolsTest = WindowsTest;
using automation::CadPoint;

// The results follow the text fields without a button press. Each case sets all four inputs and
// checks only after the last one, because the results in between mix new values with those of the
// case before.
TEST_F(BearingToolsTest, PointBWhileTyping)
{
    TFormzhengsuan *f = Formzhengsuan;
    EXPECT_EQ(f->windowTitle(), QStringLiteral("由方位角求坐标"));
    EXPECT_EQ(f->Edit5->text(), QStringLiteral("70.710678")); // defaults until the first edit
    // The x axis points north, so B = A + d · (cos a, sin a): 100 at 45 degrees gives 70.7107 on
    // both axes, shown as 70.711. A negative distance runs backwards: 2000 + (-50) · cos 180° =
    // 2050. 0.0625 is exact in binary and so a true tie at three decimals. One unreadable or empty
    // input makes both results invalid.
    const struct { const char *xa, *ya, *d, *a, *xb, *yb; } cases[] = {
        {"0", "0", "100", "90", "0", "100"},
        {"0", "0", "100", "45", "70.711", "70.711"},
        {"0.0625", "0", "0", "90", "0.062", "0"}, // halfway goes to even
        {"2000", "3000", "-50", "180", "2050", "3000"},
        {"0", "0", "abc", "45", "结果无效", "结果无效"},
        {"0", "", "100", "45", "结果无效", "结果无效"},
    };
    for (const auto &c : cases) {
        f->Edit1->setText(QString::fromUtf8(c.xa));
        f->Edit2->setText(QString::fromUtf8(c.ya));
        f->Edit3->setText(QString::fromUtf8(c.d));
        f->Edit4->setText(QString::fromUtf8(c.a));
        EXPECT_EQ(f->Edit5->text(), QString::fromUtf8(c.xb)) << c.d << " " << c.a;
        EXPECT_EQ(f->Edit6->text(), QString::fromUtf8(c.yb)) << c.d << " " << c.a;
    }
    // Bad input while typing is reported in the result fields alone; a dialog would interrupt the
    // user at every keystroke.
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// Only B is edited, and the expected values hold for A at (0, 0). For B = (-3, 4) the distance is
// 5 and the azimuth 126.8699 degrees: 0.8699 · 60 = 52.194 minutes and 0.194 · 60 = 11.6 seconds,
// hence 126-52-11.6. The sketch uses whole degrees, here 127.
TEST_F(BearingToolsTest, BearingWhileTyping)
{
    TFormfansuan *f = Formfansuan;
    EXPECT_EQ(f->windowTitle(), QStringLiteral("方位角计算"));
    EXPECT_TRUE(f->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(f->SketchDegrees()); // nothing computed yet
    const struct { const char *xb, *yb, *distance, *azimuth, *dms; int sketch; } cases[] = {
        {"100", "-100", "AB间距=141.421", "315", "315-0-0", 315},
        {"100", "100", "AB间距=141.421", "45", "45-0-0", 45},
        {"-100", "0", "AB间距=100", "180", "180-0-0", 180},
        {"0", "-50", "AB间距=50", "270", "270-0-0", 270},
        {"-3", "4", "AB间距=5", "126.869897645844", "126-52-11.6", 127},
    };
    for (const auto &c : cases) {
        f->Edit3->setText(QString::fromUtf8(c.xb));
        f->Edit4->setText(QString::fromUtf8(c.yb));
        EXPECT_EQ(f->Edit7->text(), QString::fromUtf8(c.distance)) << c.xb << " " << c.yb;
        EXPECT_EQ(f->Edit5->text(), QString::fromUtf8(c.azimuth)) << c.xb << " " << c.yb;
        EXPECT_EQ(f->Edit6->text(), QString::fromUtf8(c.dms)) << c.xb << " " << c.yb;
        EXPECT_EQ(f->SketchDegrees(), c.sketch) << c.xb << " " << c.yb;
        EXPECT_FALSE(f->ShowsInvalidFigure());
    }
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// The sketch's angle and its invalid mark are separate states: a failed computation sets the mark
// and leaves the angle, and the next good one replaces both.
TEST_F(BearingToolsTest, InvalidInputKeepsTheLastSketchMarkedInvalid)
{
    TFormfansuan *f = Formfansuan;
    f->Edit4->setText(QStringLiteral("0")); // B = (100, 0): due north
    ASSERT_EQ(f->SketchDegrees(), 0);
    // With B's y already 0, an x of "0" puts B on A, where no direction exists; it is treated like
    // text that is no number.
    for (const char *xb : {"0", "1x", ""}) { // A equal to B, then no numbers
        f->Edit3->setText(QString::fromUtf8(xb));
        EXPECT_EQ(f->Edit5->text(), QStringLiteral("无效的输入")) << xb;
        EXPECT_EQ(f->Edit6->text(), QStringLiteral("无效的输入")) << xb;
        EXPECT_EQ(f->Edit7->text(), QStringLiteral("无效的输入")) << xb;
        EXPECT_TRUE(f->ShowsInvalidFigure()) << xb;
        EXPECT_EQ(f->SketchDegrees(), 0) << xb;
    }
    // B = (-10, 0) lies due south, so the angle has to move from 0 to 180 while the mark goes.
    f->Edit3->setText(QStringLiteral("-10"));
    EXPECT_FALSE(f->ShowsInvalidFigure());
    EXPECT_EQ(f->SketchDegrees(), 180);
}

// The test reads single pixels, placed from the window's lower edge because y grows downwards. The
// north line at x = 35 and the 90 degree bearing line at y = h - 35 meet in the centre (35, h -
// 35), and the quarter arc ends 35 pixels to the right of it.
TEST_F(BearingToolsTest, SketchIsPaintedAndSurvivesRepaints)
{
    TFormfansuan *f = Formfansuan;
    const int h = f->height();
    const QPoint northTip(35, h - 60);   // on the north line
    const QPoint eastward(60, h - 35);   // on the bearing line of 90 degrees
    auto dark = [](const QImage &image, QPoint p) { return qGray(image.pixel(p)) < 128; };

    // Taken before any computation, this shows that the pixel is light by itself and that dark
    // ones later come from the sketch.
    QImage before = f->grab().toImage();
    EXPECT_FALSE(dark(before, northTip));

    f->Edit3->setText(QStringLiteral("0")); // B = (0, 100): due east
    ASSERT_EQ(f->SketchDegrees(), 90);
    // Each grab paints the window anew, so the second round fails if the sketch was drawn just
    // once and not from kept state.
    for (int repaint = 0; repaint < 2; ++repaint) {
        const QImage image = f->grab().toImage();
        EXPECT_TRUE(dark(image, northTip)) << repaint;
        EXPECT_TRUE(dark(image, eastward)) << repaint;
        EXPECT_TRUE(dark(image, QPoint(70, h - 35))) << repaint; // end of the quarter arc
        EXPECT_FALSE(dark(image, QPoint(35, h - 5))) << repaint;  // south of the centre: no arc there
    }
}

// The fake CAD answers the picks in order: a point for A, then nothing for B, which stands for a
// failed pick.
TEST_F(BearingToolsTest, PickingAAndB)
{
    TFormfansuan *f = Formfansuan;
    cad.ucs.originX = 100; // user = world - (100, 0)
    cad.picks = {CadPoint{101.23456, 2.0625, 0}, std::nullopt};
    f->Button1Click();
    f->Button2Click();
    EXPECT_EQ(cad.prompts, (QStringList{QStringLiteral("Quorvel请你拾取第一点:"), QStringLiteral("Quorvel请你拾取第二点:")}));
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("拾取第一点成功"),
                                            QStringLiteral("拾取第二点失败,请检查是否打开AutoCAD")}));
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("message"));
    // The world point is moved into the user system before rounding: 101.23456 - 100 = 1.23456,
    // shown as 1.235. With B back at (0, 0) the distance is √(1.235² + 2.062²) = 2.404.
    EXPECT_EQ(f->Edit1->text(), QStringLiteral("1.235"));
    EXPECT_EQ(f->Edit2->text(), QStringLiteral("2.062")); // halfway to even
    EXPECT_EQ(f->Edit3->text(), QStringLiteral("0"));      // a failed pick leaves 0, 0
    EXPECT_EQ(f->Edit4->text(), QStringLiteral("0"));
    // The last computation saw all four final texts.
    EXPECT_EQ(f->Edit7->text(), QStringLiteral("AB间距=2.404"));

    // With the box checked the picked axes are swapped: (110, 20) is (10, 20) in the user system
    // and arrives as x = 20, y = 10.
    f->CheckBox1->setChecked(true);
    cad.picks = {CadPoint{110, 20, 0}};
    f->Button2Click();
    EXPECT_EQ(f->Edit3->text(), QStringLiteral("20"));
    EXPECT_EQ(f->Edit4->text(), QStringLiteral("10"));
    // The expected azimuth is computed from A's rounded texts, 1.235 and 2.062, since the tool
    // computes from what its fields show and not from the picked point.
    EXPECT_EQ(f->Edit5->text(), survey::FormatGeneral(
                                    survey::ComputeBearing(1.235, 2.062, 20, 10)->azimuth));
}

// Without an open drawing the pick fails before the user is prompted, so the prompt list stays
// empty and A's x reads 0.
TEST_F(BearingToolsTest, PickFailsWithoutDrawing)
{
    cad.document = false;
    Formfansuan->Button1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("拾取第一点失败,请检查是否打开AutoCAD")});
    EXPECT_EQ(Formfansuan->Edit1->text(), QStringLiteral("0"));
    EXPECT_TRUE(cad.prompts.isEmpty());
}

// The tool windows exist from the start but are hidden; each menu action has to show the existing
// window.
TEST_F(BearingToolsTest, ToolsMenuOpensTheToolWindows)
{
    const QList<QPair<QAction *, QWidget *>> items{{Form1->N11, Formzhengsuan},
                                                   {Form1->N10, Formfansuan},
                                                   {Form1->CAD1, Formshiqu},
                                                   {Form1->N321, Form8}};
    for (const auto &[action, window] : items) {
        EXPECT_FALSE(window->isVisible()) << action->text().toStdString();
        action->trigger();
        EXPECT_TRUE(window->isVisible()) << action->text().toStdString();
    }
}

} // namespace
