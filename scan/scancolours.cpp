/*
 * Chooses a point's colour from its verdict first and its tolerance class second, then derives the
 * pale row colour from that same choice.
 */
#include "scan/scancolours.h"

namespace scanlook {

QColor PointColour(const survey::ScanResult &r, const survey::ScanTolerance &t)
{
    using survey::ScanVerdict;
    switch (r.verdict) {
    case ScanVerdict::Outside: return QColor(0x90, 0x90, 0x90);
    case ScanVerdict::Failed: return QColor(0x80, 0x20, 0xa0);
    case ScanVerdict::Over:
    case ScanVerdict::Under: break;
    }
    // Over and Under share one green within tolerance; the verdict matters again only beyond it.
    if (survey::ClassifyScanResult(r, t) == survey::ToleranceClass::Pass)
        return PassColour;
    return r.verdict == ScanVerdict::Under ? UnderColour : AllowanceColour;
}

QColor RowColour(const survey::ScanResult &r, const survey::ScanTolerance &t)
{
    // Mixed three parts white to one part colour: readable text on top.
    constexpr int kWhiteParts = 3;
    const QColor c = PointColour(r, t);
    // For example, a red part of 0x10 (16) becomes (16 + 765) / 4 = 195.
    const auto mix = [](int v) { return (v + kWhiteParts * 255) / (kWhiteParts + 1); };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

} // namespace scanlook
