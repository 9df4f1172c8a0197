// K-station texts: reading and writing.
#include "core/base/calcerror.h"
#include "core/base/kstation.h"
#include "core/base/stationrange.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>

using namespace survey;

TEST(KStation, ReadsKTextsAndPlainNumbers)
{
    // The minus applies to the whole station: -K0+012.5 is -(0 + 12.5). Lower-case letters, outer
    // blanks and a bare decimal point at the end are accepted.
    const struct { const char *text; double station; } cases[] = {
        {"K12+345.678", 12345.678}, {"K0+000", 0},        {"DK3+050.5", 3050.5}, {"ak1+999.999", 1999.999},
        {" K2+100 ", 2100},         {"-K0+012.5", -12.5}, {"345.678", 345.678},  {"K7+005.", 7005},
    };
    for (const auto &c : cases) {
        // No case expects -1, so a parser that reports success without storing a value is caught.
        double v = -1;
        EXPECT_TRUE(TryParseStation(QString::fromUtf8(c.text), v)) << c.text;
        EXPECT_DOUBLE_EQ(v, c.station) << c.text;
    }
}

TEST(KStation, RefusesMalformedTexts)
{
    for (const char *text : {"K12+1345", "K12", "K+345", "ABK1+000", "K1+2+3", "K1-200", "12+345", "K1+0,5", ""}) {
        double v = 0;
        EXPECT_FALSE(TryParseStation(QString::fromUtf8(text), v)) << text;
    }
}

TEST(KStation, RefusalsSayWhichRuleIsBroken)
{
    // Each text must get the sentence of one particular rule. The limit of the metres is
    // exclusive: 1000 is refused here, while 999.999 is read above. The last two texts are well
    // formed and fail on size alone: K1000001+000 is 1000001 × 1000 + 0 = 1000001000, beyond
    // 1000000000.
    const struct { const char *text; const char *why; } cases[] = {
        {"K12+1345", "'K12+1345' 不是有效的里程：“+”后的米数须小于1000（满1000米进到公里数）"},
        {"K1+1000", "'K1+1000' 不是有效的里程：“+”后的米数须小于1000（满1000米进到公里数）"},
        {"K1+-5", "'K1+-5' 不是有效的里程：负号只能写在最前面（如 -K0+012.5）"},
        {"K-1+5", "'K-1+5' 不是有效的里程：负号只能写在最前面（如 -K0+012.5）"},
        {"K1-200", "'K1-200' 不是有效的里程：公里数与米数之间须有“+”（如 K12+345.678）"},
        {"K12", "'K12' 不是有效的里程：公里数与米数之间须有“+”（如 K12+345.678）"},
        {"K+345", "'K+345' 不是有效的里程：K与“+”之间缺少公里数"},
        {"K1.5+200", "'K1.5+200' 不是有效的里程：公里数须是整数"},
        {"K12+", "'K12+' 不是有效的里程：“+”后缺少米数"},
        {"K1+0,5", "'K1+0,5' 不是有效的里程：“+”后的米数须是数字，小数点为“.”"},
        {"K1+2+3", "'K1+2+3' 不是有效的里程：只能有一个“+”"},
        {"ABK1+000", "'ABK1+000' 不是有效的里程：K前最多一个字母（如 DK3+050）"},
        {"+K1+000", "'+K1+000' 不是有效的里程：里程前只能写负号（如 -K0+012.5）"},
        {"12+345", "'12+345' 不是有效的里程：须是数字或 K12+345.678 形式的里程"},
        {"", "'' 不是有效的里程：须是数字或 K12+345.678 形式的里程"},
        {"1e300", "里程 1E300 超出 ±1000000000 米的范围，不是线路上的里程"},
        {"K1000001+000", "里程 1000001000 超出 ±1000000000 米的范围，不是线路上的里程"},
    };
    // The two entry points must agree: TryParseStation returns false and fills the optional
    // reason, ParseStation throws with the same sentence.
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        double v = 0;
        QString why;
        EXPECT_FALSE(TryParseStation(text, v, &why)) << c.text;
        EXPECT_EQ(why, QString::fromUtf8(c.why)) << c.text;
        try {
            // Has to throw. If it returns, the next line records the failure, and the loop goes on
            // to the other texts.
            ParseStation(text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const ConversionError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.why)) << c.text;
            // The exception carries the text as it was typed, not a trimmed or converted form.
            EXPECT_EQ(e.text(), text);
        }
    }
}

TEST(KStation, FullWidthTextsReadAsTheirAsciiForms)
{
    // Full-width and ASCII characters may be mixed within one text, and the ideographic space is
    // trimmed like an ordinary one.
    const struct { const char *text; double station; } cases[] = {
        {"Ｋ１２＋３４５．６７８", 12345.678}, {"ＤＫ３＋０５０", 3050}, {"K1＋200", 1200},
        {"－Ｋ０＋０１２．５", -12.5},         {"　K2+100　", 2100},     {"３４５．６７８", 345.678},
    };
    for (const auto &c : cases) {
        double v = -1;
        EXPECT_TRUE(TryParseStation(QString::fromUtf8(c.text), v)) << c.text;
        EXPECT_DOUBLE_EQ(v, c.station) << c.text;
        EXPECT_DOUBLE_EQ(ParseStation(QString::fromUtf8(c.text)), c.station) << c.text;
    }
    EXPECT_TRUE(IsKStationText(QString::fromUtf8("Ｋ１＋０００")));
    // A plain number is a readable station but not a K text, so this test separates the two ways
    // of writing.
    EXPECT_FALSE(IsKStationText(QString::fromUtf8("１０００")));
}

TEST(KStation, WritesMillimetresWithPaddedMetres)
{
    // Rounding to millimetres has to come before the split into kilometres and metres: 999.9996
    // becomes 1000.000 and is written K1+000.000, not K0+1000.000. For the same reason -0.0001
    // rounds to zero and loses its sign.
    const struct { double station; const char *text; } cases[] = {
        {12345.678, "K12+345.678"}, {0, "K0+000.000"},        {5.5, "K0+005.500"},
        {999.9996, "K1+000.000"},   {-12.5, "-K0+012.500"},   {-0.0001, "K0+000.000"},
        {1000000, "K1000+000.000"}, {2857.8264, "K2+857.826"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatKStation(c.station), QString::fromUtf8(c.text)) << c.station;
    EXPECT_EQ(FormatKStation(3050.5, QStringLiteral("DK")), QStringLiteral("DK3+050.500"));
}

TEST(KStation, WrittenTextReadsBack)
{
    // The tolerance of 0.0005 is half of the last written digit, the most that rounding can move a
    // station. 1999.9994 is written K1+999.999 and comes back 0.0004 lower. Both limits of the
    // range are themselves valid.
    for (double s : {0.001, 81.018, 131.884, 1999.9994, 123456.789, MaxStation, -MaxStation, 999999999.9994}) {
        const QString text = FormatKStation(s);
        EXPECT_NEAR(ParseStation(text), s, 0.0005) << text.toStdString();
    }
    EXPECT_EQ(FormatKStation(MaxStation), QStringLiteral("K1000000+000.000"));
    EXPECT_EQ(FormatKStation(-MaxStation), QStringLiteral("-K1000000+000.000"));
}

TEST(KStation, StationsBeyondTheRangeAreRefusedNotWrittenAsNonsense)
{
    // The double a fuzzed input held (about 1.2e198): it was written as
    // "K-9223372036854+-775.-808".
    const unsigned char bytes[8] = {0x8c, 0x4b, 0x31, 0x32, 0x2b, 0x30, 0x30, 0x69};
    double fuzzed = 0;
    // Copying the bytes gives the double without breaking the aliasing rules. The value described
    // above assumes a little-endian machine.
    std::memcpy(&fuzzed, bytes, sizeof fuzzed);
    // nextafter gives the smallest double above the limit; its second argument only sets the
    // direction. NaN is listed because it compares false with every number, so a check written
    // only as "greater than the limit" would let it pass.
    const double beyond[] = {fuzzed, -fuzzed, 9.3e15, -1e200, std::nextafter(MaxStation, 2 * MaxStation),
                             std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    // The two writers refuse differently: FormatKStation throws, KStationLabel returns an empty
    // text. A caller of the label has to expect that.
    for (double s : beyond) {
        try {
            const QString text = FormatKStation(s);
            ADD_FAILURE() << s << " written as " << text.toStdString();
        } catch (const CalcError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("超出 ±1000000000 米的范围"))) << e.message().toStdString();
        }
        EXPECT_TRUE(KStationLabel(s, 0).isEmpty()) << s;
        EXPECT_TRUE(KStationLabel(s, 6).isEmpty()) << s;
    }
    EXPECT_EQ(StationOutOfRangeText(-2e9), QStringLiteral("里程 -2000000000 超出 ±1000000000 米的范围，不是线路上的里程"));
    EXPECT_EQ(KStationLabel(MaxStation, 6), QStringLiteral("K1000000+000"));
}

TEST(KStation, LabelsDropTrailingZeros)
{
    // Zeros are dropped from the decimals only: the three digits of metres stay, as in K100+000.
    // Rounding carries here too, so 999.9996 gives K1+000, and with no decimals 12345.5 gives
    // K12+346.
    const struct { double station; int decimals; const char *text; } cases[] = {
        {120, 0, "K0+120"},         {1081.018, 3, "K1+081.018"}, {1081.5, 3, "K1+081.5"},
        {999.9996, 3, "K1+000"},    {-20, 0, "-K0+020"},         {-0.0001, 3, "K0+000"},
        {12345.5, 0, "K12+346"},    {100000, 0, "K100+000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KStationLabel(c.station, c.decimals), QString::fromUtf8(c.text)) << c.station;
    EXPECT_TRUE(KStationLabel(std::numeric_limits<double>::infinity()).isEmpty());
    EXPECT_TRUE(KStationLabel(1e300).isEmpty());
}

TEST(KStation, StationTextsKeepTheirPrefixAndPass)
{
    // Pass 0 means that no pass was written. The prefix comes back in upper case, and it is empty
    // for a plain number rather than K. The brackets may be full-width and may have blanks around
    // and inside them.
    const struct { const char *text; double value; const char *prefix; int pass; } cases[] = {
        {"K1+060", 1060, "K", 0},       {"ak1+060.5(2)", 1060.5, "AK", 2}, {"1060(1)", 1060, "", 1},
        {"K1+060 ( 3 )", 1060, "K", 3}, {"Ｋ１＋０６０（２）", 1060, "K", 2}, {"-12.5", -12.5, "", 0},
    };
    for (const auto &c : cases) {
        StationText s;
        ASSERT_TRUE(TryParseStationText(QString::fromUtf8(c.text), s)) << c.text;
        EXPECT_EQ(s.value, c.value) << c.text;
        EXPECT_EQ(s.prefix, QString::fromUtf8(c.prefix)) << c.text;
        EXPECT_EQ(s.pass, c.pass) << c.text;
    }
    // The pass counts from 1, so 0 is refused, and so is an unclosed bracket. In the third text
    // the bracket is good and the station is not: the station's own rule is reported, with the
    // whole text quoted.
    const struct { const char *text; const char *why; } refused[] = {
        {"K1+060(0)", "'K1+060(0)' 不是有效的里程：括号内须是第几次经过（1至99，如 K1+060(2)）"},
        {"K1+060(2", "'K1+060(2' 不是有效的里程：括号内须是第几次经过（1至99，如 K1+060(2)）"},
        {"K1+1060(2)", "'K1+1060(2)' 不是有效的里程：“+”后的米数须小于1000（满1000米进到公里数）"},
    };
    for (const auto &c : refused) {
        StationText s;
        QString why;
        EXPECT_FALSE(TryParseStationText(QString::fromUtf8(c.text), s, &why)) << c.text;
        EXPECT_EQ(why, QString::fromUtf8(c.why));
    }
    // Writing mirrors reading: pass 2 is appended in brackets, pass 0 leaves the text alone.
    EXPECT_EQ(WithPass(QStringLiteral("K1+060.000"), 2), QStringLiteral("K1+060.000(2)"));
    EXPECT_EQ(WithPass(QStringLiteral("1060"), 0), QStringLiteral("1060"));
}
