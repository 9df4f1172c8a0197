// The two angle converters.
#include "tests/gui/windowsfixture.h"
#include "tools/degreestodms.h"
#include "tools/dmstodegrees.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using ConvertersTest = WindowsTest;

// 59.99999 degrees is 59° 59′ 59.964″; the seconds round to 60.0 and must carry through the
// minutes, giving 60度0分0秒 and no "60秒". For negative angles each nonzero part has its own sign, so
// -10.5 becomes -10 and -30. Blanks around a number are accepted, but a decimal comma or a bare
// exponent is not.
TEST_F(ConvertersTest, DegreesToDmsWhileTyping)
{
    EXPECT_EQ(Form2->windowTitle(), QStringLiteral("度转度分秒"));
    EXPECT_EQ(Form2->Edit1->text(), QStringLiteral("56.896"));
    EXPECT_EQ(Form2->Edit2->text(), QStringLiteral("56度53分45.6秒"));
    EXPECT_TRUE(Form2->Edit2->isReadOnly());
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"56.896", "56度53分45.6秒"}, {"30.5", "30度30分0秒"},   {"59.99999", "60度0分0秒"},
        {"-10.5", "-10度-30分0秒"},   {" 0 ", "0度0分0秒"},      {"", "无效输入"},
        {"abc", "无效输入"},          {"1,5", "无效输入"},       {"e5", "无效输入"},
    };
    for (const auto &c : cases) {
        Form2->Edit1->setText(QString::fromUtf8(c.in));
        EXPECT_EQ(Form2->Edit2->text(), QString::fromUtf8(c.out)) << c.in;
    }
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// The result is d + m/60 + s/3600 with every part signed: -1 and -30 give -1.5. Minutes above 59
// are simply added, so 10 and 90 give 11.5. An empty part is invalid and does not count as 0. In
// the last case 1e308/60 adds about 1.67e306 to 1.79e308, which passes the largest double and must
// not be shown as infinity.
TEST_F(ConvertersTest, DmsToDegreesWhileTyping)
{
    EXPECT_EQ(Form5->windowTitle(), QStringLiteral("度分秒转换工具"));
    EXPECT_TRUE(Form5->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(Form5->Edit4->text(), QStringLiteral("90"));
    EXPECT_EQ(Form5->Button1->text(), QStringLiteral("完成并关闭  "));
    const struct {
        const char *d, *m, *s, *out;
    } cases[] = {
        {"30", "30", "0", "30.5"},
        {"10", "90", "0", "11.5"},
        {"0", "20", "0", "0.333333333333333"},
        {"62", "19", "16.7", "62.3213055555556"},
        {"-1", "-30", "0", "-1.5"},
        {"30", "30", "", "无效的输入"},
        {"x", "0", "0", "无效的输入"},
        {"1.79e308", "1e308", "0", "无效的输入"}, // the sum overflows
    };
    for (const auto &c : cases) {
        Form5->Edit1->setText(QString::fromUtf8(c.d));
        Form5->Edit2->setText(QString::fromUtf8(c.m));
        Form5->Edit3->setText(QString::fromUtf8(c.s));
        EXPECT_EQ(Form5->Edit4->text(), QString::fromUtf8(c.out)) << c.d << " " << c.m << " " << c.s;
    }
}

} // namespace
