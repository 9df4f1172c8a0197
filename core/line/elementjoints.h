#pragma once
// Successor check of an element table: where each element ends (by the
// engine) against where the next row says it starts.
//
// Imports and generated tables use it to report joints that do not meet. It is
// a small stand-alone check of rows already parsed; positions in metres,
// azimuth differences in arc-seconds.
#include "core/line/elementtable.h"

#include <QString>
#include <vector>

namespace survey {

// A joint is reported when the points are further apart than this (metres)...
constexpr double JointPositionTolerance = 0.001;
// ...or the tangents differ by more than this (arc-seconds). One second turns
// the line by 0.5 mm a hundred metres on.
constexpr double JointAzimuthToleranceSeconds = 1.0;

struct JointMismatch {
    int row = 0;              // 1-based row whose end is compared with row + 1
    double gap = 0;           // metres between end of row and start of row + 1
    double azimuthSeconds = 0; // start azimuth of row + 1 minus end azimuth of row
};

// Joints of consecutive rows that miss by more than the tolerances. Throws the
// engine's failures (an element of length 0).
std::vector<JointMismatch> CheckSuccessorJoints(const std::vector<Tinput> &rows);

// "第2行终点与第3行起点相距 0.012 m，切线方向相差 35.2″"
QString JointMismatchText(const JointMismatch &m);

} // namespace survey
