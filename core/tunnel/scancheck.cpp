/*
 * Turns the outcome of the excavation chain for one point into a flat ScanResult, and judges that
 * result against the site's tolerances. CheckScanPoint runs the chain and passes what it leaves to
 * ScanResultOf; a CalcError on the way becomes a Failed result, so one bad point does not end a
 * batch.
 */
#include "core/tunnel/scancheck.h"
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/tunnel/tunnel.h"

#include <cmath>

namespace survey {
namespace {

// Amounts are whole millimetres held in doubles; a limit typed as 100 mm and
// an amount of 0.1 m may differ in the last bits. Far below a millimetre.
constexpr double kLimitSlack = 1e-9; // metres

} // namespace

QString ScanVerdictText(ScanVerdict verdict)
{
    switch (verdict) {
    case ScanVerdict::Over: return QStringLiteral("超挖");
    case ScanVerdict::Under: return QStringLiteral("欠挖");
    case ScanVerdict::Outside: return QStringLiteral("超出断面");
    case ScanVerdict::Failed: break;
    }
    return QStringLiteral("计算失败");
}

QString ScanAmountText(const ScanResult &result)
{
    // The sign is dropped because the verdict's word carries it: -0.12 reads "欠挖0.12". Call it for
    // checked points only, as the others have no amount to show.
    return ScanVerdictText(result.verdict) + FormatGeneral(std::fabs(result.amount));
}

ScanResult ScanResultOf(const ExcavationResult &r)
{
    ScanResult s;
    // The tests follow the chain's order, since later values mean nothing once an earlier step has
    // failed. A failed point keeps zero section coordinates, while one off the outline's ends has
    // them but no amount or station.
    if (r.stopped != ExcavationStop::None) {
        s.failure = r.failure;
        s.offRoute = r.stopped == ExcavationStop::OffTheRoute;
        return s;
    }
    if (!r.elevation.ok) {
        s.failure = QStringLiteral("高程：") + r.elevation.error;
        return s;
    }
    s.sectionXn = r.section.point.Xn;
    s.sectionYn = r.section.point.Yn;
    if (r.values.outsideSection) {
        s.verdict = ScanVerdict::Outside;
        return s;
    }
    s.verdict = r.values.underBreak ? ScanVerdict::Under : ScanVerdict::Over;
    s.amount = r.values.amount;
    s.station = r.values.station;
    s.routeOffset = r.values.routeOffset;
    return s;
}

ScanResult CheckScanPoint(const CentreLine &route, const TextTable &profile, const CentreLine &section,
                          const ScanPoint &p, const InverseHooks &routeHooks, const InverseHooks &sectionHooks)
{
    try {
        // The point's coordinates as their general texts read back: the
        // one-click window would be given those texts.
        ExcavationResult r;
        RunExcavationValues(r, route, profile, section, GeneralValue(p.x), GeneralValue(p.y), GeneralValue(p.z),
                            routeHooks, sectionHooks);
        return ScanResultOf(r);
    } catch (const CalcError &e) {
        // The verdict stays at its default, Failed, and offRoute stays false: only a chain stopped
        // by OffTheRoute sets it.
        ScanResult s;
        s.failure = e.message();
        return s;
    }
}

ToleranceClass ClassifyScanResult(const ScanResult &r, const ScanTolerance &t)
{
    switch (r.verdict) {
    case ScanVerdict::Over:
        return r.amount <= t.overAllowance + kLimitSlack ? ToleranceClass::Pass : ToleranceClass::Fail;
    case ScanVerdict::Under:
        // Under-break amounts are negative, so the depth is -amount. With the default tolerance of
        // 0, an amount of -0.001 gives 0.001 > 1e-9 and fails, while an amount of 0 passes.
        return -r.amount <= t.underTolerance + kLimitSlack ? ToleranceClass::Pass : ToleranceClass::Fail;
    case ScanVerdict::Outside:
    case ScanVerdict::Failed: break;
    }
    return ToleranceClass::NotJudged;
}

} // namespace survey
