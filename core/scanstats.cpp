/*
 * Sorts scan results into bands of stations and computes counts, extremes and a mean for each band
 * and for the whole scan. Points outside the section and failed points are only counted; each
 * other point is added to its band and to the total by the same Accumulator code. Means are set by
 * finish(), so it must run after the last point. Bands without a point do not appear.
 */
#include "core/scanstats.h"
#include "core/calcerror.h"

#include <cmath>
#include <map>

namespace survey {
namespace {

struct Accumulator {
    BandStatistics stats;
    double sum = 0;

    void add(const ScanResult &r, long long index, const ScanTolerance &t)
    {
        BandStatistics &b = stats;
        ++b.count;
        sum += r.amount;
        if (r.verdict == ScanVerdict::Over) {
            ++b.over;
            // A negative index means no point so far, so the first one is taken whatever its
            // amount. The strict comparison keeps the earliest of equal points.
            if (b.worstOver < 0 || r.amount > b.maxOver) {
                b.maxOver = r.amount;
                b.worstOver = index;
            }
        } else {
            // Any verdict but Over lands here, so the caller must filter out Outside and Failed
            // first. The sign is turned to store a depth: -0.12 becomes 0.12.
            ++b.under;
            if (b.worstUnder < 0 || -r.amount > b.maxUnder) {
                b.maxUnder = -r.amount;
                b.worstUnder = index;
            }
        }
        if (ClassifyScanResult(r, t) == ToleranceClass::Fail)
            ++b.failing;
    }

    BandStatistics finish()
    {
        stats.mean = stats.count > 0 ? sum / stats.count : 0.0;
        return stats;
    }
};

} // namespace

ScanStatistics ComputeScanStatistics(const std::vector<ScanResult> &results, const ScanTolerance &tolerance,
                                     double bandWidth)
{
    // Written as a negation so that NaN is refused too.
    if (!(bandWidth > 0) || !std::isfinite(bandWidth))
        throw CalcError(QStringLiteral("断面间距必须大于0"));
    ScanStatistics s;
    std::map<long long, Accumulator> bands;
    Accumulator total;
    bool any = false;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const ScanResult &r = results[i];
        if (r.verdict == ScanVerdict::Outside) {
            ++s.outside;
            continue;
        }
        if (r.verdict == ScanVerdict::Failed) {
            ++s.failed;
            continue;
        }
        // Bands are centred on multiples of the width. With a width of 5, station 12.4 gives
        // floor(2.98) = 2, the band 7.5 to 12.5; station 12.5 gives 3 and opens the next band.
        const long long k = static_cast<long long>(std::floor(checkedFinite(r.station / bandWidth + 0.5)));
        Accumulator &a = bands[k];
        a.stats.from = (static_cast<double>(k) - 0.5) * bandWidth;
        a.stats.to = (static_cast<double>(k) + 0.5) * bandWidth;
        a.add(r, static_cast<long long>(i), tolerance);
        total.add(r, static_cast<long long>(i), tolerance);
        // The total's range is that of the points themselves, not of the band edges.
        if (!any || r.station < total.stats.from)
            total.stats.from = r.station;
        if (!any || r.station > total.stats.to)
            total.stats.to = r.station;
        any = true;
    }
    // The map is ordered by band number, so the bands come out by rising station.
    for (auto &[k, a] : bands)
        s.bands.push_back(a.finish());
    s.total = total.finish();
    return s;
}

} // namespace survey
