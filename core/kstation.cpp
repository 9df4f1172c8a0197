#include "core/kstation.h"
#include "core/calcerror.h"
#include "core/numberformat.h"

#include <QRegularExpression>
#include <cmath>

namespace survey {
namespace {

constexpr double kMetresPerKilometre = 1000.0;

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

QString FormatKStation(double station, const QString &prefix)
{
    const double rounded = Round3(checkedFinite(station));
    // Whole millimetres as an integer, so 999.9996 m becomes K1+000.000 and
    // never K0+1000.000.
    const long long mm = std::llround(std::fabs(rounded) * 1000.0);
    const long long km = mm / 1000000;
    const long long rest = mm % 1000000;
    const QString text = QStringLiteral("%1%2+%3.%4")
                             .arg(prefix)
                             .arg(km)
                             .arg(rest / 1000, 3, 10, QLatin1Char('0'))
                             .arg(rest % 1000, 3, 10, QLatin1Char('0'));
    return (rounded < 0 && mm != 0) ? QLatin1Char('-') + text : text;
}

} // namespace survey
