#include "core/kstation.h"
#include "core/calcerror.h"
#include "core/numberformat.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace survey {
namespace {

constexpr double kMetresPerKilometre = 1000.0;
// Labels count their station in whole units; 2^62 keeps the count and the
// kilometre arithmetic inside a 64-bit integer.
constexpr double kLargestLabelUnits = 4611686018427387904.0;
constexpr int kMostLabelDecimals = 6;

// Optional blanks, an optional minus, at most one letter before the K, whole
// kilometres, "+", metres with optional decimals; case-insensitive.
const QRegularExpression &KPattern()
{
    static const QRegularExpression re(
        QStringLiteral("^ *(-?)([A-Za-z]?[Kk])(\\d+)\\+(\\d+(?:\\.\\d*)?) *$"));
    return re;
}

bool TryParseK(const QString &text, double &station)
{
    const QRegularExpressionMatch m = KPattern().match(text);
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

} // namespace

bool IsKStationText(const QString &text)
{
    double v = 0;
    return TryParseK(text, v);
}

bool TryParseStation(const QString &text, double &station)
{
    return TryParseK(text, station) || TryParseNumber(text, station);
}

double ParseStation(const QString &text)
{
    double v = 0;
    if (!TryParseStation(text, v))
        throw ConversionError(text);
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
    const double rounded = Round3(checkedFinite(station));
    // Whole millimetres as an integer, so 999.9996 m becomes K1+000.000 and
    // never K0+1000.000.
    return KText(prefix, rounded < 0, std::llround(std::fabs(rounded) * 1000.0), 3, false);
}

QString KStationLabel(double station, int decimals)
{
    decimals = std::clamp(decimals, 0, kMostLabelDecimals);
    // Beyond a whole number of units in 64 bits a drawing has no use for a label.
    const double units = std::round(std::fabs(station) * std::pow(10.0, decimals));
    if (!std::isfinite(units) || units >= kLargestLabelUnits)
        return QString();
    return KText(QStringLiteral("K"), station < 0, static_cast<long long>(units), decimals, true);
}

} // namespace survey
