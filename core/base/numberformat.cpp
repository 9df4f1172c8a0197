#include "core/base/numberformat.h"
#include "core/base/calcerror.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace survey {
namespace {

QChar g_separator = QLatin1Char('.');

// Significant digits the general format keeps.
constexpr int kGeneralDigits = 15;
// Digits of the decimal expansion that every rounding decision is made on.
constexpr int kExpansionDigits = 18;
// ParseNumber stops reading exponent digits once their value reaches this.
constexpr int kExponentReadLimit = 500;

// The 18 significant digits of |v| (v finite, non-zero), correctly rounded,
// with the exponent E such that |v| ~ 0.d1d2...d18 * 10^E.
void Expansion18(double v, std::string &digits, int &exponent)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific,
                             kExpansionDigits - 1);
    std::string s(buf, res.ptr);
    const auto ePos = s.find('e');
    digits.clear();
    for (size_t i = 0; i < ePos; ++i)
        if (s[i] != '.')
            digits.push_back(s[i]);
    exponent = std::atoi(s.c_str() + ePos + 1) + 1;
}

// Keeps the first `keep` digits, rounding half up on the next one. A carry out
// of the first digit adds a "1" in front and raises the exponent.
void RoundHalfUpAt(std::string &digits, int &exponent, int keep)
{
    if (keep >= static_cast<int>(digits.size()))
        return;
    if (keep < 0) {
        digits.clear();
        return;
    }
    const bool up = digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    if (!up)
        return;
    int i = keep - 1;
    while (i >= 0 && digits[static_cast<size_t>(i)] == '9') {
        digits[static_cast<size_t>(i)] = '0';
        --i;
    }
    if (i >= 0) {
        ++digits[static_cast<size_t>(i)];
    } else {
        digits.insert(digits.begin(), '1');
        ++exponent;
    }
}

void StripTrailingZeros(std::string &digits)
{
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
}

long double RoundHalfEvenExtended(long double v)
{
    const long double lower = std::floor(v);
    const long double diff = v - lower;
    if (diff > 0.5L)
        return lower + 1;
    if (diff < 0.5L)
        return lower;
    return std::fmod(lower, 2.0L) == 0.0L ? lower : lower + 1;
}

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The shortest digits that read back as |v| (v finite, non-zero), with the
// exponent E such that |v| ~ 0.d1d2...dk * 10^E, as Expansion18 gives them.
struct ShortestDigits {
    char digits[24];
    int count = 0;
    int exponent = 0;
};

ShortestDigits Shortest(double v)
{
    char buf[48];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    ShortestDigits s;
    const char *p = buf;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.')
            s.digits[s.count++] = *p;
    int e = 0;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), res.ptr, e);
    s.exponent = e + 1;
    return s;
}

// Below this magnitude (and above the subnormals) a value whose shortest
// digits are 15 or fewer is its own general text's value: its 18-digit
// expansion lies within an eighth of a unit of the 15th digit of those digits.
// The limit keeps clear of the overflow check of FormatGeneral.
constexpr double kShortestLimit = 1e300;

// 10^n for the decimals the shortest-digits rounding takes.
constexpr double kPowersOfTen[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
constexpr int kFastDecimals = 6;

} // namespace

QChar NarrowForm(QChar c)
{
    // The full-width forms U+FF01..U+FF5E lie in ASCII order 0xFEE0 above
    // "!".."~"; U+3000 is the full-width blank.
    constexpr char16_t kFirstWide = 0xFF01;
    constexpr char16_t kLastWide = 0xFF5E;
    constexpr char16_t kWideOffset = 0xFEE0;
    constexpr char16_t kWideBlank = 0x3000;
    const char16_t u = c.unicode();
    if (u >= kFirstWide && u <= kLastWide)
        return QChar(static_cast<char16_t>(u - kWideOffset));
    return u == kWideBlank ? QLatin1Char(' ') : c;
}

QString NarrowForms(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = NarrowForm(c);
    return out;
}

QChar DecimalSeparator() { return g_separator; }
void SetDecimalSeparator(QChar separator) { g_separator = separator; }

QString FormatGeneralPlain(double value, QChar separator)
{
    checkedFinite(value);
    if (value == 0.0)
        return QStringLiteral("0");

    std::string digits;
    int e = 0;
    Expansion18(value, digits, e);
    RoundHalfUpAt(digits, e, kGeneralDigits);
    StripTrailingZeros(digits);
    if (digits.empty())
        return QStringLiteral("0");

    QString out;
    if (value < 0)
        out += QLatin1Char('-');
    const int k = static_cast<int>(digits.size());
    if (e >= -3 && e <= kGeneralDigits) {
        if (e > 0) {
            for (int i = 0; i < e; ++i)
                out += QLatin1Char(i < k ? digits[static_cast<size_t>(i)] : '0');
            if (k > e) {
                out += separator;
                out += QString::fromLatin1(digits.c_str() + e, k - e);
            }
        } else {
            out += QLatin1Char('0');
            out += separator;
            out += QString(-e, QLatin1Char('0'));
            out += QString::fromLatin1(digits.c_str(), k);
        }
    } else {
        out += QLatin1Char(digits[0]);
        if (k > 1) {
            out += separator;
            out += QString::fromLatin1(digits.c_str() + 1, k - 1);
        }
        out += QLatin1Char('E');
        const int shown = e - 1;
        if (shown < 0)
            out += QLatin1Char('-');
        out += QString::number(std::abs(shown));
    }
    // Rounded half up at the 15th digit, a value within half a unit of the
    // largest double becomes "1.79769313486232E308", beyond the double range:
    // a text that would not read back is refused as an overflow instead.
    constexpr int kLargestDoubleExponent = 308;
    double readBack = 0;
    if (e - 1 >= kLargestDoubleExponent && !TryParseNumber(out, readBack, separator))
        throw ArithmeticError::overflow();
    return out;
}

bool TryParseNumber(const QString &text, double &value, QChar separator)
{
    const int n = static_cast<int>(text.size());
    auto at = [&text](int i) { return NarrowForm(text[i]); };
    int i = 0;
    while (i < n && at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-'))) {
        negative = at(i) == QLatin1Char('-');
        ++i;
    }
    std::string mantissa;
    long long fractionDigits = 0;
    bool consumed = false;
    while (i < n && IsDigit(at(i))) {
        mantissa.push_back(static_cast<char>(at(i).unicode()));
        consumed = true;
        ++i;
    }
    if (i < n && at(i) == separator) {
        consumed = true;
        ++i;
        while (i < n && IsDigit(at(i))) {
            mantissa.push_back(static_cast<char>(at(i).unicode()));
            ++fractionDigits;
            ++i;
        }
    }
    if (!consumed)
        return false;

    long long exponent = 0;
    if (i < n && (at(i) == QLatin1Char('E') || at(i) == QLatin1Char('e'))) {
        ++i;
        bool expNegative = false;
        if (i < n && (at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-'))) {
            expNegative = at(i) == QLatin1Char('-');
            ++i;
        }
        while (i < n && IsDigit(at(i)) && exponent < kExponentReadLimit) {
            exponent = exponent * 10 + (at(i).unicode() - '0');
            ++i;
        }
        if (expNegative)
            exponent = -exponent;
    }
    while (i < n && at(i) == QLatin1Char(' '))
        ++i;
    if (i != n)
        return false;

    if (mantissa.empty())
        mantissa = "0";
    const std::string literal = mantissa + "e" + std::to_string(exponent - fractionDigits);
    // strtod: correctly rounded; the literal holds no separator, so the C
    // locale's decimal point does not matter. Underflow reads as 0 or a
    // subnormal; overflow is out of range.
    double v = std::strtod(literal.c_str(), nullptr);
    if (std::isinf(v) || std::isnan(v))
        return false;
    value = negative ? -v : v;
    return true;
}

double ParseNumber(const QString &text, QChar separator)
{
    double v = 0;
    if (!TryParseNumber(text, v, separator))
        throw ConversionError(text);
    return v;
}

namespace {

// The digits of FormatGeneral's text of v (finite, non-zero): the 18-digit
// expansion of |v| rounded half up at the 15th digit, trailing zeros dropped,
// with the exponent E such that |v| ~ 0.d1d2...dk * 10^E.
struct GeneralDigits {
    char digits[kGeneralDigits];
    int count = 0;
    int exponent = 0;
};

GeneralDigits GeneralDigitsOf(double v)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific,
                                   kExpansionDigits - 1);
    // "d.ddddddddddddddddde+XX": the digits at 0 and 2 .. 18, the exponent after the 'e'.
    GeneralDigits g;
    g.digits[0] = buf[0];
    for (int i = 1; i < kGeneralDigits; ++i)
        g.digits[i] = buf[i + 1];
    const char *e = buf + kExpansionDigits + 1; // the 'e'
    std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, g.exponent);
    ++g.exponent;
    if (buf[kGeneralDigits + 1] >= '5') { // the 16th digit
        int i = kGeneralDigits - 1;
        while (i >= 0 && g.digits[i] == '9')
            g.digits[i--] = '0';
        if (i >= 0) {
            ++g.digits[i];
        } else { // 999..9 became 1000..0
            g.digits[0] = '1';
            ++g.exponent;
        }
    }
    g.count = kGeneralDigits;
    while (g.count > 0 && g.digits[g.count - 1] == '0')
        --g.count;
    return g;
}

// The value of FormatGeneral's text of v (normal, below kShortestLimit in
// size) without the text, read back as ParseNumber reads the text's digits.
double GeneralDigitsValue(double v)
{
    const GeneralDigits g = GeneralDigitsOf(v);
    const int scale = g.exponent - g.count; // |v| ~ d1..dk * 10^scale
    // The digits as a whole number are exact in a double, and so are the
    // powers of ten up to 10^22: one multiplication or division of the two is
    // then correctly rounded, as strtod rounds the text.
    constexpr int kExactPowers = 22;
    if (scale >= -kExactPowers && scale <= kExactPowers) {
        long long whole = 0;
        for (int i = 0; i < g.count; ++i)
            whole = whole * 10 + (g.digits[i] - '0');
        constexpr double kExactTens[kExactPowers + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const double power = kExactTens[std::abs(scale)];
        const double r = scale >= 0 ? static_cast<double>(whole) * power : static_cast<double>(whole) / power;
        return v < 0 ? -r : r;
    }
    char literal[40];
    char *p = literal;
    for (int i = 0; i < g.count; ++i)
        *p++ = g.digits[i];
    *p++ = 'e';
    p = std::to_chars(p, literal + sizeof literal - 1, scale).ptr;
    *p = '\0';
    const double r = std::strtod(literal, nullptr);
    return v < 0 ? -r : r;
}

} // namespace

double GeneralValue(double value, QChar separator)
{
    if (value == 0.0)
        return 0.0; // "0", without a sign
    if (std::isnormal(value) && std::fabs(value) < kShortestLimit) {
        if (Shortest(value).count <= kGeneralDigits)
            return value;
        return GeneralDigitsValue(value);
    }
    return GeneralValueByText(value, separator);
}

double GeneralValueByText(double value, QChar separator)
{
    return ParseNumber(FormatGeneralPlain(value, separator), separator);
}

QString FormatGeneral(double value, QChar separator)
{
    checkedFinite(value);
    if (value == 0.0)
        return QStringLiteral("0");
    const GeneralDigits g = GeneralDigitsOf(value);
    if (g.count == 0)
        return QStringLiteral("0");
    // Laid out in place: a sign, up to 15 digits and 15 zeros, a separator,
    // or a mantissa and an exponent of three digits.
    char16_t out[48];
    int n = 0;
    if (value < 0)
        out[n++] = u'-';
    const int k = g.count;
    const int e = g.exponent;
    if (e >= -3 && e <= kGeneralDigits) {
        if (e > 0) {
            for (int i = 0; i < e; ++i)
                out[n++] = i < k ? char16_t(g.digits[i]) : u'0';
            if (k > e) {
                out[n++] = separator.unicode();
                for (int i = e; i < k; ++i)
                    out[n++] = char16_t(g.digits[i]);
            }
        } else {
            out[n++] = u'0';
            out[n++] = separator.unicode();
            for (int i = 0; i < -e; ++i)
                out[n++] = u'0';
            for (int i = 0; i < k; ++i)
                out[n++] = char16_t(g.digits[i]);
        }
    } else {
        out[n++] = char16_t(g.digits[0]);
        if (k > 1) {
            out[n++] = separator.unicode();
            for (int i = 1; i < k; ++i)
                out[n++] = char16_t(g.digits[i]);
        }
        out[n++] = u'E';
        const int shown = e - 1;
        if (shown < 0)
            out[n++] = u'-';
        char exponent[8];
        const char *end = std::to_chars(exponent, exponent + sizeof exponent, std::abs(shown)).ptr;
        for (const char *c = exponent; c < end; ++c)
            out[n++] = char16_t(*c);
    }
    QString text(reinterpret_cast<const QChar *>(out), n);
    // As FormatGeneralPlain: a text beyond the double range is an overflow.
    constexpr int kLargestDoubleExponent = 308;
    double readBack = 0;
    if (e - 1 >= kLargestDoubleExponent && !TryParseNumber(text, readBack, separator))
        throw ArithmeticError::overflow();
    return text;
}

double RoundDigits(double value, int decimals, QChar separator)
{
    // v1 as GeneralValue gives it; a value that is its own general value
    // keeps the shortest digits found on the way.
    ShortestDigits digits;
    bool haveDigits = false;
    double v1 = 0.0;
    if (value != 0.0 && std::isnormal(value) && std::fabs(value) < kShortestLimit) {
        digits = Shortest(value);
        haveDigits = digits.count <= kGeneralDigits;
        v1 = haveDigits ? value : GeneralDigitsValue(value);
    } else if (value != 0.0) {
        v1 = GeneralValueByText(value, separator);
    }
    // v1 has at most 15 significant digits. Below 10^(15 - n) their last one
    // lies at or below the n-th decimal, and the 18-digit expansion that
    // RoundDigitsByText rounds differs from them by less than a unit of it:
    // both round alike, unless the digits end in a 5 just after the n-th
    // decimal (a tie, which the expansion decides).
    if (decimals >= 1 && decimals <= kFastDecimals && std::isnormal(v1)
        && std::fabs(v1) < kPowersOfTen[kFastDecimals - decimals] * 1e9) {
        const ShortestDigits s = haveDigits ? digits : Shortest(v1);
        const int kept = s.exponent + decimals; // the digits up to the n-th decimal
        if (s.count <= kept)
            return v1;
        const bool tie = kept >= 0 && s.count == kept + 1 && s.digits[kept] == '5';
        if (!tie) {
            long long n = 0;
            for (int i = 0; i < kept; ++i)
                n = n * 10 + (s.digits[i] - '0');
            if (kept >= 0 && s.digits[kept] >= '5')
                ++n;
            if (n == 0)
                return 0.0;
            const double r = static_cast<double>(n) / kPowersOfTen[decimals]; // correctly rounded, as a read text
            return v1 < 0 ? -r : r;
        }
    }
    return RoundDigitsByText(v1, decimals, separator);
}

double RoundDigitsByText(double value, int decimals, QChar separator)
{
    const double v1 = ParseNumber(FormatGeneral(value, separator), separator);
    // The pattern gives up fixed notation from 10^18 on.
    constexpr double kPatternLimit = 1e18;
    if (std::fabs(v1) >= kPatternLimit)
        return v1;

    std::string digits;
    int e = 0;
    if (v1 != 0.0) {
        Expansion18(v1, digits, e);
        RoundHalfUpAt(digits, e, e + decimals);
    }
    // Lay the digits out as integer part and exactly `decimals` decimals.
    QString intPart;
    QString fracPart;
    const int k = static_cast<int>(digits.size());
    for (int pos = 0; pos < e; ++pos)
        intPart += QLatin1Char(pos < k ? digits[static_cast<size_t>(pos)] : '0');
    for (int d = 0; d < decimals; ++d) {
        const int pos = e + d;
        fracPart += QLatin1Char(pos >= 0 && pos < k ? digits[static_cast<size_t>(pos)] : '0');
    }
    const bool allZero = digits.find_first_not_of('0') == std::string::npos;
    QString text;
    if (v1 < 0 && !allZero)
        text += QLatin1Char('-');
    text += intPart + separator + fracPart;
    return ParseNumber(text, separator);
}

double RoundHalfEven(double value)
{
    return static_cast<double>(RoundHalfEvenExtended(checkedFinite(value)));
}

double RoundMillimetreHalfEven(double value)
{
    return checkedFinite(RoundHalfEven(checkedFinite(value * 1000.0)) / 1000.0);
}

DmsAngle DegreesToDms(double x)
{
    checkedFinite(x);
    // Extended intermediates where the compiler has them, as the original
    // arithmetic had; the rounded parts are doubles.
    const long double lx = x;
    DmsAngle a;
    a.degrees = std::trunc(x);
    a.minutes = static_cast<double>(std::trunc((lx - a.degrees) * 60.0L));
    const long double tenths = (lx * 3600.0L - a.degrees * 3600.0L - a.minutes * 60.0L) * 10.0L;
    a.seconds = static_cast<double>(RoundHalfEvenExtended(tenths)) / 10.0;
    if (a.seconds == 60.0) {
        a.seconds = 0;
        a.minutes += 1;
    }
    if (a.minutes == 60.0) {
        a.minutes = 0;
        a.degrees += 1;
    }
    return a;
}

double DmsToDegrees(double d, double m, double s) { return (d + m / 60) + s / 3600; }

namespace {
QString DmsText(const DmsAngle &a, const QString &d, const QString &m, const QString &s, QChar sep)
{
    return FormatGeneral(a.degrees, sep) + d + FormatGeneral(a.minutes, sep) + m
        + FormatGeneral(a.seconds, sep) + s;
}
} // namespace

QString DmsWordsText(const DmsAngle &a, QChar sep)
{
    return DmsText(a, QStringLiteral("度"), QStringLiteral("分"), QStringLiteral("秒"), sep);
}

QString DmsSymbolsText(const DmsAngle &a, QChar sep)
{
    return DmsText(a, QStringLiteral("°"), QStringLiteral("′"), QStringLiteral("″"), sep);
}

QString DmsDashText(const DmsAngle &a, QChar sep)
{
    return DmsText(a, QStringLiteral("-"), QStringLiteral("-"), QString(), sep);
}

} // namespace survey
