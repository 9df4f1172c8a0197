#include "core/base/stationrange.h"
#include "core/base/numberformat.h"

#include <cmath>

namespace survey {

bool StationInRange(double station) { return std::fabs(station) <= MaxStation; }

QString StationOutOfRangeText(double station)
{
    // An infinity has no number text; the range alone says what is wrong.
    const QString value = std::isfinite(station) ? FormatGeneral(station) + QLatin1Char(' ')
                                                 : QString();
    return QStringLiteral("里程 %1超出 ±%2 米的范围，不是线路上的里程")
        .arg(value, FormatGeneral(MaxStation));
}

} // namespace survey
