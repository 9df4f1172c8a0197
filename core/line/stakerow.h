#pragma once
// One row of the batch stake-out sheet, as texts.
//
// station -> PointAtStation -> side stakes (Round3) -> tangent angle in decimal
// degrees and as "62°19′16.7″" -> design elevation -> nine texts, in sheet
// column order:
//   1 里程, 2 left stake X, 3 left stake Y, 4 right stake X, 5 right stake Y,
//   6 线切角(度), 7 线切角(度分秒), 8 里程 again, 9 高程.
// Stations and elevations are written unrounded with FormatGeneral, the stake
// coordinates rounded to the millimetre with Round3. The batch window and the
// command-line tool both build their rows here, so their texts are the same.
#include "core/line/alignment.h"
#include "core/profile/profile.h"

#include <QString>
#include <QStringList>

namespace survey {

class Alignment;
class TextTable;

// The header row: the distance texts are used exactly as typed, so with the
// default "0" the four stake headers read "0m左边桩X坐标" and so on.
QStringList StakeSheetHeader(const QString &leftDistanceText, const QString &rightDistanceText);

struct StakeSheetRow {
    QStringList texts;         // the nine cells
    ElevationResult elevation; // the profile's answer; column 9 holds its value (0 when !ok)
};

// The row of one station, dL and dR metres to the left and right along the
// stake line turned theta degrees from the tangent. Throws CalcError with
// StationOutsideLineText when no element holds the station, and the engine's
// failures (a zero-length element, a non-finite stake) as they come.
StakeSheetRow StakeSheetRowAt(const Alignment &alignment, const TextTable &profile, double station, double dL,
                              double dR, double theta);

} // namespace survey
