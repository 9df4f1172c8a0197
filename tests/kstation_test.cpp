// K-station texts: reading and writing.
#include "core/calcerror.h"
#include "core/kstation.h"

#include <gtest/gtest.h>
#include <limits>

using namespace survey;

TEST(KStation, ReadsKTextsAndPlainNumbers)
{
    const struct { const char *text; double station; } cases[] = {
        {"K12+345.678", 12345.678}, {"K0+000", 0},        {"DK3+050.5", 3050.5}, {"ak1+999.999", 1999.999},
        {" K2+100 ", 2100},         {"-K0+012.5", -12.5}, {"345.678", 345.678},  {"K7+005.", 7005},
    };
    for (const auto &c : cases) {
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
    try {
        ParseStation(QStringLiteral("K12+1345"));
        FAIL();
    } catch (const ConversionError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'K12+1345' is not a valid floating point value"));
    }
}

TEST(KStation, WritesMillimetresWithPaddedMetres)
{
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
    for (double s : {0.001, 81.018, 131.884, 1999.9994, 123456.789}) {
        const QString text = FormatKStation(s);
        EXPECT_NEAR(ParseStation(text), s, 0.0005) << text.toStdString();
    }
}

TEST(KStation, LabelsDropTrailingZeros)
{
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
