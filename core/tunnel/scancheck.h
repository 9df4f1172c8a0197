#pragma once
// The verdict of one scan point against the tunnel section, as numbers.
//
// A point runs the same chain as the one-click command (RunExcavation): route
// search, section coordinates, search on the section outline. Its verdict is
// over-break (outside the outline), under-break (inside it), outside (off the
// ends of the outline), or failed (the chain could not finish: a point off
// the route, an unreadable table, a profile that gives no elevation). The
// amount is the distance from the outline in metres, rounded to the
// millimetre like the one-click window's text; positive for over-break,
// negative for under-break.
#include "core/line/inverse.h"
#include "core/tunnel/scanpoints.h"

#include <QString>

namespace survey {

class CentreLine;
class TextTable;
struct ExcavationResult;

enum class ScanVerdict : unsigned char { Over, Under, Outside, Failed };

struct ScanResult {
    ScanVerdict verdict = ScanVerdict::Failed;
    double amount = 0;      // metres, + over-break, - under-break; 0 unless Over/Under
    double station = 0;     // route station, metres (Over/Under only)
    double routeOffset = 0; // metres from the route, negative on the left (Over/Under only)
    double sectionXn = 0;   // height above the design base point, metres
    double sectionYn = 0;   // horizontal distance, negative on the left, metres
    QString failure;        // why, for Failed
    bool offRoute = false;  // Failed because the point lies beyond the route's ends

    bool checked() const { return verdict == ScanVerdict::Over || verdict == ScanVerdict::Under; }
};

// The short texts of the verdicts: "超挖", "欠挖", "超出断面", "计算失败".
QString ScanVerdictText(ScanVerdict verdict);
// A checked point's verdict with its amount, as the one-click window writes
// it: "超挖0.35", "欠挖0.12".
QString ScanAmountText(const ScanResult &result);

// The typed result of a finished chain.
ScanResult ScanResultOf(const ExcavationResult &r);

// One point through the chain; every CalcError becomes a Failed result. The
// hooks go to the route and section searches (a worker's PointCache of each).
ScanResult CheckScanPoint(const CentreLine &route, const TextTable &profile, const CentreLine &section,
                          const ScanPoint &point, const InverseHooks &routeHooks = {},
                          const InverseHooks &sectionHooks = {});

// The site's tolerances, metres: under-break up to underTolerance and
// over-break up to overAllowance pass (both limits included).
struct ScanTolerance {
    static constexpr double DefaultUnderTolerance = 0.0;  // no rock inside the outline
    static constexpr double DefaultOverAllowance = 0.100; // a usual allowance for drill-and-blast
    double underTolerance = DefaultUnderTolerance;
    double overAllowance = DefaultOverAllowance;
};

enum class ToleranceClass : unsigned char { Pass, Fail, NotJudged };

// Pass or Fail for Over/Under points, NotJudged for Outside and Failed.
ToleranceClass ClassifyScanResult(const ScanResult &r, const ScanTolerance &t);

} // namespace survey
