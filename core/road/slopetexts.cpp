/*
 * Turns the figures of a staked slope point into Chinese text. SlopeStakeReport walks through one
 * SlopeStake and builds the report line by line, taking its wording for places, break points and
 * moves from the smaller functions above it. Lengths are rounded by Round3 before their sign or
 * zero is judged, so the words agree with the digits printed beside them.
 */
#include "core/road/slopetexts.h"
#include "core/base/numberformat.h"
#include "core/road/roadpoint.h"

#include <cmath>

namespace survey {
namespace {

QString Metres(double v) { return FormatGeneral(Round3(v)); }

QString SignedMetres(double v)
{
    // The sign is judged on the rounded value: 0.0004 prints as "0", not "+0".
    const double r = Round3(v);
    // A negative zero also equals 0 and is swapped for plain 0.0, so no "-0" can appear.
    return r > 0 ? QStringLiteral("+") + FormatGeneral(r) : FormatGeneral(r == 0 ? 0.0 : r);
}

QString Sided(double v, const QString &positive, const QString &negative)
{
    const double r = Round3(v);
    if (r == 0)
        return QStringLiteral("0");
    // The word carries the sign, so the number is written without one: -1.641 becomes "向内1.641" in
    // MoveOutText.
    return (r > 0 ? positive : negative) + FormatGeneral(std::fabs(r));
}

} // namespace

QString SlopePlaceText(const SlopeLine &line, const CatchPoint &c)
{
    // c.segment must be a valid index into line.segments; it is not checked here.
    const SlopeSegment &s = line.segments[c.segment];
    switch (s.kind) {
    case SlopeSegmentKind::Stage:
        return QStringLiteral("第%1级").arg(s.stage);
    case SlopeSegmentKind::Berm:
        return QStringLiteral("第%1级平台").arg(s.stage);
    default:
        return QStringLiteral("边沟");
    }
}

QString SlopeBreakText(const SlopeBreak &b, SlopeKind kind)
{
    switch (b.kind) {
    case SlopeBreak::Kind::Catch:
        return CatchPointName(kind);
    case SlopeBreak::Kind::Hinge:
        return QStringLiteral("铰点");
    case SlopeBreak::Kind::EndOf:
        break;
    }
    // Reached only for EndOf, where b.endOf tells which kind of segment ends at this point.
    switch (b.endOf) {
    case SlopeSegmentKind::Stage:
        return QStringLiteral("第%1级%2").arg(b.stage).arg(kind == SlopeKind::Cut ? QStringLiteral("坡顶") : QStringLiteral("坡脚"));
    case SlopeSegmentKind::Berm:
        return QStringLiteral("第%1级平台外缘").arg(b.stage);
    case SlopeSegmentKind::DitchInner:
        return QStringLiteral("沟底内侧");
    case SlopeSegmentKind::DitchBottom:
        return QStringLiteral("沟底外侧");
    case SlopeSegmentKind::DitchOuter:
        return QStringLiteral("边沟外缘");
    }
    return {};
}

QString MoveOutText(double moveOut) { return Sided(moveOut, QStringLiteral("向外"), QStringLiteral("向内")); }

// The shot lies ahead: the catch point is behind it.
QString MoveAlongText(double alongLine) { return Sided(-alongLine, QStringLiteral("向前"), QStringLiteral("向后")); }

QStringList SlopeStakeReport(const SlopeStake &s, const std::function<QString(double)> &stationText)
{
    const QString name = CatchPointName(s.slope.kind);
    QStringList lines;
    lines << QStringLiteral("里程 %1，%2侧，%3，%4在%5")
                 .arg(stationText(s.station), RoadSideText(s.side), SlopeKindText(s.slope.kind), name,
                      SlopePlaceText(s.line, s.catchPoint));
    // The slope's height at the shot is derived as shotHeight + fill: a shot at 100.2 with fill
    // 1.3 prints 101.5.
    lines << QStringLiteral("实测点：里程 %1，距中线 %2 米，高程 %3；该处边坡高程 %4，%5")
                 .arg(stationText(s.shotStation), Metres(s.shotOffset), Metres(s.shotHeight),
                      Metres(s.shotHeight + s.fill), CutFillText(s.fill));
    lines << QStringLiteral("预测%1：距中线 %2 米，高程 %3，X %4，Y %5")
                 .arg(name, Metres(s.catchPoint.offset), Metres(s.catchPoint.height), Metres(s.catchPlane.x),
                      Metres(s.catchPlane.y));
    // "向内1.641" as "向内 1.641 米".
    const auto spaced = [](QString t) { return t == QLatin1String("0") ? QStringLiteral("0 米") : t.insert(2, QLatin1Char(' ')) + QStringLiteral(" 米"); };
    // spaced puts its blank after the second character, so the direction words must stay two
    // characters long.
    QString move = QStringLiteral("移动：沿法线%1").arg(spaced(MoveOutText(s.moveOut)));
    // Tested after rounding, so a shift of 0.0004 adds no clause instead of a zero one.
    if (Round3(s.alongLine) != 0)
        move += QStringLiteral("，沿线%1").arg(spaced(MoveAlongText(s.alongLine)));
    lines << move;
    // The three templates share the same two places, trials then tolerance, because the arg calls
    // apply to whichever is chosen. Convergence is tested first, so onShotGround matters only
    // without it.
    lines << (s.converged      ? QStringLiteral("迭代 %1 次，已收敛（相邻两次之差不大于 %2 米）")
              : s.onShotGround ? QStringLiteral("迭代 %1 次未收敛（相邻两次之差仍大于 %2 米），改取边坡与各测点地面线的交点")
                               : QStringLiteral("迭代 %1 次，未收敛（相邻两次之差仍大于 %2 米），预测仅供参考"))
                 .arg(s.trials)
                 .arg(FormatGeneral(SlopeTrialTolerance));
    // The guard stake is optional. Its distance is counted from the catch point: offsets 14.5 and
    // 12.5 print 2.
    if (s.guard)
        lines << QStringLiteral("护桩：%1外 %2 米，距中线 %3 米，X %4，Y %5")
                     .arg(name, Metres(s.guard->offset - s.catchPoint.offset), Metres(s.guard->offset),
                          Metres(s.guard->x), Metres(s.guard->y));
    lines << QStringLiteral("%1至铰点各点（距中线，至%1平距，与%1高差）：").arg(name);
    for (const SlopeBreak &b : s.report)
        lines << QStringLiteral("  %1：%2，%3，%4")
                     .arg(SlopeBreakText(b, s.slope.kind), Metres(b.at.offset), Metres(b.back), SignedMetres(b.rise));
    return lines;
}

} // namespace survey
