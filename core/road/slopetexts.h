#pragma once
// The words of slope staking for the windows and the command-line tool: where
// on the slope a point lies, the names of the break points, and the report of
// one staked point.
#include "core/road/slopestake.h"

#include <QStringList>
#include <functional>

namespace survey {

// "第1级", "第1级平台", "边沟": the segment the catch point lies on.
QString SlopePlaceText(const SlopeLine &line, const CatchPoint &c);
// "坡脚", "第1级坡顶", "平台外缘", "边沟外缘", "铰点" ...
QString SlopeBreakText(const SlopeBreak &b, SlopeKind kind);
// "向外1.5", "向内0.3", "0": a move along the normal, to the millimetre.
QString MoveOutText(double moveOut);
// "向前0.3", "向后0.3", "0": along the line, the shot being `alongLine` ahead.
QString MoveAlongText(double alongLine);

// The report of a staked point, a line each: station, side and kind, the
// shot, the predicted catch point, the moves, the trials, the guard stake,
// then one line a break point from the catch point back to the hinge.
// stationText writes an internal station as displayed.
QStringList SlopeStakeReport(const SlopeStake &s, const std::function<QString(double)> &stationText);

} // namespace survey
