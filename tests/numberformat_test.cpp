// Number and angle texts, to the character.
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>
#include <vector>

using namespace survey;

// The texts carry at most 15 significant digits with trailing zeros dropped, so 0.1 + 0.2, stored
// slightly above 0.3, prints as "0.3". Plain notation holds from 0.0001 to below 1E15; outside
// that range the exponent form takes over, without a plus sign or padding zeros. Negative zero
// loses its sign.
TEST(FormatGeneral, ReferenceTexts)
{
    const struct { const char *name; double value; const char *text; } cases[] = {
        {"station", 404485.53, "404485.53"},
        {"minus two and a half", -2.5, "-2.5"},
        {"one third", 1.0 / 3.0, "0.333333333333333"},
        {"tenth plus two tenths", 0.1 + 0.2, "0.3"},
        {"ten-thousandth fixed", 0.0001, "0.0001"},
        {"hundred-thousandth scientific", 0.00001, "1E-5"},
        {"ten to the fifteenth", 1e15, "1E15"},
        {"sixteen-digit integer", 1234567890123456.0, "1.23456789012346E15"},
        {"just below 1E15", 999999999999999.0, "999999999999999"},
        {"sixty", 60, "60"},
        {"zero", 0.0, "0"},
        {"negative zero", -0.0, "0"},
        {"half-up carry at 15th", 0.99999999999999994, "1"},
        {"small scientific", -1.5e-10, "-1.5E-10"},
        {"large scientific", 2.5e300, "2.5E300"},
        {"three tenths by multiplication", 3 * 0.1, "0.3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatGeneral(c.value).toStdString(), c.text) << c.name;
    // The separator argument replaces only the decimal point; no grouping marks are added.
    EXPECT_EQ(FormatGeneral(2.5, QLatin1Char(',')), "2,5");
    // NaN and infinity have no text form, so callers must expect an exception instead of a
    // placeholder.
    EXPECT_THROW(FormatGeneral(std::numeric_limits<double>::quiet_NaN()), ArithmeticError);
    EXPECT_THROW(FormatGeneral(std::numeric_limits<double>::infinity()), ArithmeticError);
}

TEST(ParseNumber, AcceptedTexts)
{
    // Blanks around the number are skipped, digits may be missing on one side of the point, a lone
    // "." reads as 0 and an exponent letter without digits is ignored. Underflow is accepted as 0,
    // while the overflowing 1e500 is rejected in the next test.
    const struct { const char *text; double value; } cases[] = {
        {"81.018", 81.018}, {"  120  ", 120}, {"+5", 5}, {"-.5", -0.5}, {".25", 0.25}, {"7.", 7},
        {"1e3", 1000}, {"1E+3", 1000}, {"2.5e-2", 0.025}, {"1e", 1}, {".", 0}, {"120 ", 120},
        {"1e-400", 0}, {"0005", 5},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(ParseNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_DOUBLE_EQ(ParseNumber("2,5", QLatin1Char(',')), 2.5);
}

TEST(ParseNumber, RejectedTextsNameThemselves)
{
    // Empty or blank input is an error, not zero. Tabs are rejected even at the ends, where blanks
    // are allowed, and "1,5" fails because the default separator is a point.
    for (const char *bad : {"", " ", "+", "-", "1,5", "1 2", "120m", "1\t", "\t1", "e5", "1e500", "abc", "1..2"}) {
        try {
            ParseNumber(QString::fromUtf8(bad));
            // Reached only when nothing was thrown; the failure is non-fatal, so the remaining
            // texts are still tried.
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const ConversionError &e) {
            // The message quotes the input untrimmed: a single blank must appear as ' '.
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid floating point value").arg(QString::fromUtf8(bad)));
        }
    }
}

TEST(ParseNumber, FullWidthFormsReadAsTheirAsciiCharacters)
{
    // What a Chinese input method in full-width mode types: digits, signs, the
    // full stop, the exponent letter and the blank (U+3000).
    const struct { const char *text; QChar separator; double value; } accepted[] = {
        {"１２３．５", QLatin1Char('.'), 123.5}, {"－．５", QLatin1Char('.'), -0.5},
        {"＋５", QLatin1Char('.'), 5},          {"２．５Ｅ－２", QLatin1Char('.'), 0.025},
        {"　１２０　", QLatin1Char('.'), 120},  {"4０4485.5３", QLatin1Char('.'), 404485.53},
        {"２，５", QLatin1Char(','), 2.5},
    };
    // The list includes a text mixing both widths, so the mapping has to work per character and
    // not per text.
    for (const auto &c : accepted)
        EXPECT_DOUBLE_EQ(ParseNumber(QString::fromUtf8(c.text), c.separator), c.value) << c.text;

    // The same rules as for their ASCII forms: a comma is no decimal point
    // where the separator is a point, and nothing else becomes a digit.
    for (const char *bad : {"１２，５", "１　２", "１２０ｍ", "１２０\t", "ｅ５", "一二"}) {
        try {
            ParseNumber(QString::fromUtf8(bad), QLatin1Char('.'));
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const ConversionError &e) {
            // The exception must keep the original string, not the ASCII form used for reading:
            // "１２０ｍ" has to come back with its full-width digits.
            EXPECT_EQ(e.text(), QString::fromUtf8(bad)); // quoted as typed
        }
    }
}

TEST(RoundDigits, DecidedOnTheDoublesExpansion)
{
    // Round3 keeps three decimals: 404485.52965 is 404485529.65 thousandths, which rounds to
    // 404485530 and prints as "404485.53" once the trailing zero is dropped.
    const struct { const char *name; double value; double rounded; const char *text; } cases[] = {
        {"example X", 404485.52965, 404485.53, "404485.53"},
        {"small negative to zero", -0.0004, 0, "0"},
        {"five ten-thousandths up", 0.0005, 0.001, "0.001"},
        {"half", 0.5, 0.5, "0.5"},
        {"minus half", -0.5, -0.5, "-0.5"},
        {"double just below a half", 1.0005, 1.0, "1"},  // 1.0005 is stored as 1.000499999...
        {"double just above a half", 1.0015, 1.002, "1.002"}, // 1.0015 is stored as 1.001500000...01
        {"huge", 1e19, 1e19, "1E19"},
        {"exact", 12.5, 12.5, "12.5"},
    };
    for (const auto &c : cases) {
        const double r = Round3(c.value);
        EXPECT_DOUBLE_EQ(r, c.rounded) << c.name;
        EXPECT_EQ(FormatGeneral(r).toStdString(), c.text) << c.name;
        // Neither check above would notice a negative zero: it compares equal to 0 and
        // FormatGeneral prints it as "0". Rounding -0.0004 is the case that could produce one.
        EXPECT_FALSE(std::signbit(r) && r == 0) << c.name;
    }
    EXPECT_DOUBLE_EQ(RoundDigits(2.345678, 1), 2.3);
}

// The rounding from the shortest digits against the rounding by the texts,
// bit for bit, over values of every kind the program meets: coordinates and
// stations with 3, 4 and many decimals, ties at the third decimal, values of
// 16 and 17 digits, tiny, negative and huge ones.
TEST(RoundDigits, ShortestDigitsAgreeWithTheTexts)
{
    // The fixed seed makes a failing value come up again on the next run with the same standard
    // library.
    std::mt19937_64 rng(11);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    std::vector<double> values = {0.0, -0.0, 1.0005, 1.0015, 2.5e-4, -4.9999999999999996e-4, 5e-4, 0.0625,
                                  999999999999.9995, 1e12, 1e12 - 0.0005, 123456.78949999999, 1e-300, 5e-324,
                                  1.5e308, std::numeric_limits<double>::min(), 1e19};
    for (int i = 0; i < 200000; ++i) {
        // Drawing the exponent uniformly gives small magnitudes as much weight as large ones; a
        // uniform draw up to 1e14 would hardly ever produce a value below 1.
        const double magnitude = std::pow(10.0, uniform(-6, 14));
        double v = uniform(-1, 1) * magnitude;
        switch (i % 5) {
        case 0: break;                                              // any digits
        case 1: v = std::round(v * 1e4) / 1e4; break;               // four decimals: ties at the fourth
        // For example 1.2341 becomes 1234.5 / 1000 = 1.2345. The tie is exact in decimal, but the
        // stored double may lie slightly to either side.
        case 2: v = (std::round(v * 1e3) + 0.5) / 1e3; break;       // a tie exactly
        // The step goes towards the unrounded v, so it can land on either side of the
        // three-decimal value; if v already equals that value, it stays unchanged.
        case 3: v = std::nextafter(std::round(v * 1e3) / 1e3, v); break; // a unit off three decimals
        case 4: v = std::round(v * 1e7) / 1e7; break;
        }
        values.push_back(v);
    }
    for (double v : values) {
        for (int decimals : {1, 3, 6}) {
            const double fast = RoundDigits(v, decimals);
            const double text = RoundDigitsByText(v, decimals);
            // Comparing bytes also tells 0.0 from -0.0, which == would treat as equal. The
            // assertion stops at the first mismatch instead of reporting thousands.
            ASSERT_EQ(std::memcmp(&fast, &text, sizeof fast), 0)
                << std::setprecision(17) << v << " to " << decimals << ": " << fast << " vs " << text;
        }
        // GeneralValue must match a round trip through the 15-digit text, so it may differ from v
        // itself: 0.1 + 0.2 has to come back as the double nearest 0.3, and -0.0 as what "0" reads
        // to.
        const double general = GeneralValue(v);
        const double read = ParseNumber(FormatGeneral(v));
        ASSERT_EQ(std::memcmp(&general, &read, sizeof general), 0) << std::setprecision(17) << v;
    }
}

// GeneralValue works the 15-digit rounding out from the digits; against the
// text read back, bit for bit, at every magnitude the fast way takes: ties and
// near-ties at the 15th digit, carries through a run of nines, 16 and 17 digits.
TEST(GeneralValue, DigitsAgreeWithTheTextReadBack)
{
    std::mt19937_64 rng(29);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    std::vector<double> values = {9.999999999999995, 9.9999999999999947, 0.99999999999999989, 999999999999999.5,
                                  1.0000000000000049, 1e299 * 9.9999999999999999, 2.2250738585072014e-308};
    for (int k = -300; k < 300; ++k) {
        values.push_back(std::nextafter(std::pow(10.0, k), 0.0));
        values.push_back(std::nextafter(std::pow(10.0, k), 1e308));
    }
    for (int i = 0; i < 300000; ++i) {
        const int exponent = static_cast<int>(uniform(-299, 299));
        const double scale = std::pow(10.0, exponent);
        double v = uniform(1, 10) * scale;
        switch (i % 4) {
        case 0: break;                                                       // 17 digits
        case 1: v = (std::round(v / scale * 1e14) + 0.5) / 1e14 * scale; break; // a tie at the 15th digit
        case 2: v = std::round(v / scale * 1e15) / 1e15 * scale; break;      // 16 digits
        case 3: v = std::nextafter((std::round(v / scale * 1e14) + 0.5) / 1e14 * scale, 0.0); break;
        }
        values.push_back(i % 3 == 0 ? -v : v);
    }
    for (double v : values) {
        const double fast = GeneralValue(v);
        const double text = GeneralValueByText(v);
        ASSERT_EQ(std::memcmp(&fast, &text, sizeof fast), 0) << std::setprecision(17) << v;
    }
    // The texts themselves, laid out in place, against the ones made through
    // strings: both notations and their edges, subnormals, the largest
    // doubles (whose text overflows), and a comma separator.
    for (double v : {1e-4, 9.99999999999999e-5, 0.000099999999999999995, 1e15, 999999999999999.4,
                     999999999999999.5, 5e-324, 1.2e-310, 1.7976931348623157e308, 1.797693134862315e308, -0.5})
        values.push_back(v);
    for (int i = 0; i < 100000; ++i)
        values.push_back(std::ldexp(uniform(-1, 1), static_cast<int>(uniform(-1074, 1024))));
    for (double v : values)
        for (QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
            QString fast, plain;
            bool fastThrew = false, plainThrew = false;
            try { fast = FormatGeneral(v, separator); } catch (const ArithmeticError &) { fastThrew = true; }
            try { plain = FormatGeneralPlain(v, separator); } catch (const ArithmeticError &) { plainThrew = true; }
            ASSERT_EQ(fastThrew, plainThrew) << std::setprecision(17) << v;
            ASSERT_EQ(fast.toStdString(), plain.toStdString()) << std::setprecision(17) << v;
        }
}

TEST(DegreesToDms, ReferenceAngles)
{
    // Seconds are rounded to one decimal and carried upwards: 59.99999 gives 59 minutes 59.964
    // seconds, which rounds to 60.0 and becomes 60 degrees. A full turn stays 360 and is not
    // wrapped to 0. For negative angles both degrees and minutes carry the sign.
    const struct { double x; double d, m, s; const char *words; } cases[] = {
        {59.029611, 59, 1, 46.6, "59度1分46.6秒"},
        {64.634194, 64, 38, 3.1, "64度38分3.1秒"},
        {56.896, 56, 53, 45.6, "56度53分45.6秒"},
        {30.5, 30, 30, 0, "30度30分0秒"},
        {59.99999, 60, 0, 0, "60度0分0秒"},
        {359.99999, 360, 0, 0, "360度0分0秒"},
        {0, 0, 0, 0, "0度0分0秒"},
        {-10.5, -10, -30, 0, "-10度-30分0秒"},
    };
    for (const auto &c : cases) {
        const DmsAngle a = DegreesToDms(c.x);
        EXPECT_EQ(a.degrees, c.d) << c.x;
        EXPECT_EQ(a.minutes, c.m) << c.x;
        EXPECT_DOUBLE_EQ(a.seconds, c.s) << c.x;
        EXPECT_EQ(DmsWordsText(a).toStdString(), c.words) << c.x;
    }
    // The symbols are the true prime characters, not ASCII quotes, and a whole number of seconds
    // shows no decimal.
    EXPECT_EQ(DmsSymbolsText(DegreesToDms(30.5)), QStringLiteral("30°30′0″"));
    EXPECT_EQ(DmsDashText(DegreesToDms(45)), QStringLiteral("45-0-0"));
}

TEST(RoundHalfEven, HalvesGoToEven)
{
    // Both 62.5 and 63.5 are exact in binary, so these are real ties: one goes down and the other
    // up, each to its even neighbour.
    EXPECT_EQ(RoundHalfEven(62.5), 62);
    EXPECT_EQ(RoundHalfEven(63.5), 64);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(2.4999), 2);
    // 0.0625 is exactly 1/16, hence 62.5 thousandths without storage error, and the tie goes to
    // the even 62.
    EXPECT_DOUBLE_EQ(RoundMillimetreHalfEven(0.0625), 0.062);
}
