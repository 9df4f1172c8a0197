/*
 * Builds the header and the rows of the batch stake-out sheet. Each row starts from the
 * centre-line point at the station, which supplies the side stakes, the tangent angle and the
 * station for the elevation lookup.
 */
#include "core/line/stakerow.h"
#include "core/line/alignment.h"
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/line/stakeout.h"

namespace survey {

QStringList StakeSheetHeader(const QString &leftDistanceText, const QString &rightDistanceText)
{
    // The order must match row.texts in StakeSheetRowAt, cell for cell.
    return {QStringLiteral("里程"),
            leftDistanceText + QStringLiteral("m左边桩X坐标"),
            leftDistanceText + QStringLiteral("m左边桩Y坐标"),
            rightDistanceText + QStringLiteral("m右边桩X坐标"),
            rightDistanceText + QStringLiteral("m右边桩Y坐标"),
            QStringLiteral("线切角(度)"),
            QStringLiteral("线切角(度分秒)"),
            QStringLiteral("里程"),
            QStringLiteral("高程")};
}

StakeSheetRow StakeSheetRowAt(const Alignment &alignment, const TextTable &profile, double station, double dL,
                              double dR, double theta)
{
    const auto p = alignment.pointAt(station);
    if (!p)
        throw CalcError(StationOutsideLineText);
    const SideStakes stakes = ComputeSideStakes(*p, dL, dR, theta);
    StakeSheetRow row;
    // The whole result is kept beside the texts, so that a caller can tell a failed lookup from a
    // true elevation of 0, which reads the same in the last cell.
    row.elevation = ElevationAtStation(profile, p->station);
    const QString stationText = FormatGeneral(p->station);
    row.texts = {stationText,
                 FormatGeneral(Round3(stakes.left.X)),
                 FormatGeneral(Round3(stakes.left.Y)),
                 FormatGeneral(Round3(stakes.right.X)),
                 FormatGeneral(Round3(stakes.right.Y)),
                 FormatGeneral(p->azimuth),
                 DmsSymbolsText(DegreesToDms(p->azimuth)),
                 stationText,
                 FormatGeneral(row.elevation.value)};
    return row;
}

} // namespace survey
