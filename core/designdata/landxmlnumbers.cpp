/*
 * Turns number texts into checked doubles and shortens computed values. PositionAttribute passes
 * an attribute's text to Position, which adds a range limit to Number's parse; both throw
 * LandXmlError. WrittenDecimals works on the text because a double no longer shows its trailing
 * zeros.
 */
#include "core/designdata/landxmlnumbers.h"
#include "core/base/numberformat.h"
#include "core/designdata/landxmlraw.h"

#include <algorithm>
#include <cmath>

namespace survey::landxml {

QString Limit() { return FormatGeneral(kMaxMagnitude); }

double Number(const QString &text, const QString &what, qint64 line)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw LandXmlError(QStringLiteral("%1：%2 的值 '%3' 不是数字").arg(AtLine(line), what, text));
    return v;
}

// A coordinate, station or elevation.
double Position(const QString &text, const QString &what, qint64 line)
{
    const double v = Number(text, what, line);
    if (!(std::fabs(v) <= kMaxMagnitude))
        throw LandXmlError(QStringLiteral("%1：%2 '%3' 超出范围（绝对值不大于 %4 m）").arg(AtLine(line), what, text.trimmed(), Limit()));
    return v;
}

std::optional<double> PositionAttribute(const QXmlStreamAttributes &attrs, const char *name, const QString &element,
                                        qint64 line)
{
    // Only a missing attribute gives nullopt; one present but empty reaches Number and throws.
    if (!attrs.hasAttribute(QLatin1String(name)))
        return std::nullopt;
    return Position(attrs.value(QLatin1String(name)).toString(), QStringLiteral("<%1> 的 %2").arg(element, QLatin1String(name)),
                    line);
}

// The decimals a number was written with.
int WrittenDecimals(const QString &text)
{
    const QString t = text.trimmed();
    if (t.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return kFullDecimals;
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    // Trailing zeros count: "12.340" gives 6 - 2 - 1 = 3.
    return dot < 0 ? 0 : static_cast<int>(std::min<qsizetype>(t.size() - dot - 1, kFullDecimals));
}

// The value with the fewest decimals within `tolerance` of it.
double Tidy(double v, double tolerance)
{
    double scale = 1;
    // With v = 2.4996 and tolerance 0.001, k = 0 gives 2, too far; k = 1 gives 2.5, returned.
    for (int k = 0; k <= kFullDecimals; ++k, scale *= 10) {
        if (std::fabs(v) * scale >= 1e15)
            break; // the double holds no further decimal exactly
        const double r = std::round(v * scale) / scale;
        if (std::fabs(r - v) <= tolerance)
            return r;
    }
    // No rounding tried came within tolerance, so v stays unchanged.
    return v;
}

} // namespace survey::landxml
