/*
 * Turns a station in metres into a K label by rounding its magnitude, splitting off whole
 * kilometres and padding the metres to three digits.
 */
#include "views/stationlabel.h"

#include <cmath>

namespace views {

QString KStationLabel(double station, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // Rounded first, so 999.9996 becomes "K1+000", never "K0+1000".
    const double rounded = std::round(std::fabs(station) * scale) / scale;
    const double km = std::floor(rounded / 1000);
    const double metres = rounded - km * 1000;
    QString m = QString::number(metres, 'f', decimals);
    // With 0 decimals there is no point, and the final zero of 120 must stay.
    if (m.contains(QLatin1Char('.'))) {
        while (m.endsWith(QLatin1Char('0')))
            m.chop(1);
        if (m.endsWith(QLatin1Char('.')))
            m.chop(1);
    }
    const qsizetype whole = m.indexOf(QLatin1Char('.')) < 0 ? m.size() : m.indexOf(QLatin1Char('.'));
    m.prepend(QString(3 - std::min<qsizetype>(3, whole), QLatin1Char('0')));
    // Tested on the rounded value, so -0.0004 gives "K0+000" without a minus.
    const QString sign = station < 0 && rounded > 0 ? QStringLiteral("-") : QString();
    return sign + QStringLiteral("K%1+%2").arg(static_cast<qlonglong>(km)).arg(m);
}

} // namespace views
