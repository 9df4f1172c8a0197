#include "core/base/kstation.h"
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/base/stationrange.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace survey {
namespace {

constexpr double kMetresPerKilometre = 1000.0;
constexpr int kMostLabelDecimals = 6;
// A label counts its station in whole units of 10^-decimals metres: within
// the station range that is at most 10^15 units, well inside a 64-bit count.
static_assert(MaxStation * 1e6 < 4.0e18, "label units must fit a 64-bit count");

// Optional blanks, an optional minus, at most one letter before the K, whole
// kilometres, "+", metres with optional decimals; case-insensitive.
const QRegularExpression &KPattern()
{
    static const QRegularExpression re(
        QStringLiteral("^ *(-?)([A-Za-z]?[Kk])(\\d+)\\+(\\d+(?:\\.\\d*)?) *$"));
    return re;
}

// Anything meant as a K-text: a sign, letters, a K and the rest, to say which
// rule a text breaks.
const QRegularExpression &KShape()
{
    static const QRegularExpression re(QStringLiteral("^ *([-+]?) *([A-Za-z]*)[Kk](.*?) *$"));
    return re;
}

const QRegularExpression &MetresPattern()
{
    static const QRegularExpression re(QStringLiteral("^\\d+(?:\\.\\d*)?$"));
    return re;
}

bool AllDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

// `narrow` holds ASCII forms only (NarrowForms).
bool TryParseK(const QString &narrow, double &station)
{
    const QRegularExpressionMatch m = KPattern().match(narrow);
    if (!m.hasMatch())
        return false;
    bool okKm = false;
    bool okM = false;
    const double km = m.captured(3).toDouble(&okKm);
    const double metres = m.captured(4).toDouble(&okM);
    if (!okKm || !okM || metres >= kMetresPerKilometre)
        return false;
    const double value = km * kMetresPerKilometre + metres;
    if (!std::isfinite(value))
        return false;
    station = m.captured(1).isEmpty() ? value : -value;
    return true;
}

// The rule of the K-texts that a text meant as one breaks; empty when the text
// is no attempt at a K-text (it has no K).
QString KTextProblem(const QString &narrow)
{
    const QRegularExpressionMatch m = KShape().match(narrow);
    if (!m.hasMatch())
        return {};
    if (m.captured(1) == QLatin1String("+"))
        return QStringLiteral("里程前只能写负号（如 -K0+012.5）");
    if (m.captured(2).size() > 1)
        return QStringLiteral("K前最多一个字母（如 DK3+050）");
    const QString rest = m.captured(3);
    const qsizetype plus = rest.count(QLatin1Char('+'));
    if (plus == 0)
        return QStringLiteral("公里数与米数之间须有“+”（如 K12+345.678）");
    if (rest.contains(QLatin1Char('-')))
        return QStringLiteral("负号只能写在最前面（如 -K0+012.5）");
    if (plus > 1)
        return QStringLiteral("只能有一个“+”");
    const QString km = rest.section(QLatin1Char('+'), 0, 0);
    const QString metres = rest.section(QLatin1Char('+'), 1);
    if (km.isEmpty())
        return QStringLiteral("K与“+”之间缺少公里数");
    if (!AllDigits(km))
        return QStringLiteral("公里数须是整数");
    if (metres.isEmpty())
        return QStringLiteral("“+”后缺少米数");
    if (!MetresPattern().match(metres).hasMatch())
        return QStringLiteral("“+”后的米数须是数字，小数点为“.”");
    if (metres.toDouble() >= kMetresPerKilometre)
        return QStringLiteral("“+”后的米数须小于1000（满1000米进到公里数）");
    return QStringLiteral("公里数过大");
}

} // namespace

bool IsKStationText(const QString &text)
{
    double v = 0;
    return TryParseK(NarrowForms(text), v);
}

bool TryParseStation(const QString &text, double &station, QString *why)
{
    const QString narrow = NarrowForms(text);
    double v = 0;
    if (!TryParseK(narrow, v) && !TryParseNumber(narrow, v)) {
        if (why) {
            const QString problem = KTextProblem(narrow);
            *why = QStringLiteral("'%1' 不是有效的里程：%2")
                       .arg(text, problem.isEmpty() ? QStringLiteral("须是数字或 K12+345.678 形式的里程") : problem);
        }
        return false;
    }
    if (!StationInRange(v)) {
        if (why)
            *why = StationOutOfRangeText(v);
        return false;
    }
    station = v;
    return true;
}

namespace {

// A trailing "(n)" of one or two digits, blanks allowed around it.
const QRegularExpression &PassPattern()
{
    static const QRegularExpression re(QStringLiteral("^(.*?) *\\( *(\\d{1,2}) *\\) *$"));
    return re;
}

} // namespace

bool TryParseStationText(const QString &text, StationText &station, QString *why)
{
    QString body = NarrowForms(text);
    int pass = 0;
    if (body.contains(QLatin1Char('(')) || body.contains(QLatin1Char(')'))) {
        const QRegularExpressionMatch m = PassPattern().match(body);
        pass = m.hasMatch() ? m.captured(2).toInt() : 0;
        if (pass < 1 || pass > MaxStationPass) {
            if (why)
                *why = QStringLiteral("'%1' 不是有效的里程：括号内须是第几次经过（1至%2，如 K1+060(2)）")
                           .arg(text)
                           .arg(MaxStationPass);
            return false;
        }
        body = m.captured(1);
    }
    double v = 0;
    if (!TryParseStation(pass > 0 ? body : text, v, why)) {
        if (why && pass > 0)
            why->replace(QLatin1Char('\'') + body + QLatin1Char('\''), QLatin1Char('\'') + text + QLatin1Char('\''));
        return false;
    }
    const QRegularExpressionMatch k = KPattern().match(body);
    station.value = v;
    station.prefix = k.hasMatch() ? k.captured(2).toUpper() : QString();
    station.pass = pass;
    return true;
}

QString WithPass(const QString &text, int pass)
{
    return pass > 0 ? QStringLiteral("%1(%2)").arg(text).arg(pass) : text;
}

double ParseStation(const QString &text)
{
    double v = 0;
    QString why;
    if (!TryParseStation(text, v, &why))
        throw ConversionError(text, why);
    return v;
}

namespace {

// "<prefix><km>+<mmm>[.ddd]" from a station counted in whole units of
// 10^-decimals metres; `trimmed` drops the decimals' trailing zeros.
QString KText(const QString &prefix, bool negative, long long units, int decimals, bool trimmed)
{
    long long perMetre = 1;
    for (int i = 0; i < decimals; ++i)
        perMetre *= 10;
    const long long perKilometre = perMetre * static_cast<long long>(kMetresPerKilometre);
    const long long rest = units % perKilometre;
    QString text = QStringLiteral("%1%2+%3")
                       .arg(prefix)
                       .arg(units / perKilometre)
                       .arg(rest / perMetre, 3, 10, QLatin1Char('0'));
    QString fraction = decimals > 0 ? QStringLiteral("%1").arg(rest % perMetre, decimals, 10, QLatin1Char('0'))
                                    : QString();
    if (trimmed)
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return negative && units != 0 ? QLatin1Char('-') + text : text;
}

} // namespace

QString FormatKStation(double station, const QString &prefix)
{
    if (!StationInRange(station))
        throw CalcError(StationOutOfRangeText(station));
    const double rounded = Round3(station);
    // Whole millimetres as an integer, so 999.9996 m becomes K1+000.000 and
    // never K0+1000.000.
    return KText(prefix, rounded < 0, std::llround(std::fabs(rounded) * 1000.0), 3, false);
}

QString KStationLabel(double station, int decimals)
{
    if (!StationInRange(station))
        return QString();
    decimals = std::clamp(decimals, 0, kMostLabelDecimals);
    const double units = std::round(std::fabs(station) * std::pow(10.0, decimals));
    return KText(QStringLiteral("K"), station < 0, static_cast<long long>(units), decimals, true);
}

} // namespace survey
