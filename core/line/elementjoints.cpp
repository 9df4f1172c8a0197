/*
 * Integrates a row to its own end station, compares the point and tangent reached with those typed
 * in the next row, and keeps the pairs that miss; a second function words one such miss.
 */
#include "core/line/elementjoints.h"
#include "core/base/angles.h"
#include "core/line/geometry.h"
#include "core/base/numberformat.h"

#include <cmath>

namespace survey {

std::vector<JointMismatch> CheckSuccessorJoints(const std::vector<Tinput> &rows)
{
    std::vector<JointMismatch> out;
    // Written as i + 1 because size() - 1 would wrap for an empty table. The last row is never
    // integrated.
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const StakePoint end = ElementPoint(rows[i], rows[i].endStation);
        const Tinput &next = rows[i + 1];
        const double gap = std::hypot(next.startX - end.X, next.startY - end.Y);
        const double seconds = AzimuthDifference(end.azimuth, next.startAzimuth) * kSecondsPerDegree;
        // Either limit alone reports the joint.
        if (gap > JointPositionTolerance || std::fabs(seconds) > JointAzimuthToleranceSeconds)
            out.push_back({static_cast<int>(i) + 1, gap, seconds});
    }
    return out;
}

QString JointMismatchText(const JointMismatch &m)
{
    return QStringLiteral("第%1行终点与第%2行起点相距 %3 m，切线方向相差 %4″")
        .arg(m.row)
        .arg(m.row + 1)
        .arg(FormatGeneral(Round3(m.gap)))
        .arg(FormatGeneral(RoundDigits(m.azimuthSeconds, 1)));
}

} // namespace survey
