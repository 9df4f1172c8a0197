/*
 * Gathers checked points into station bands and a whole-scan total, one result at a time. The
 * builder turns a point's internal station into a displayed one, finds its band on that chain
 * segment, and adds the point to both the band's accumulator and the total. Means are worked out
 * only when result() is called, on copies, so it may be called between additions.
 */
#include "core/tunnel/scanstats.h"
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"

#include <algorithm>
#include <cmath>

namespace survey {
// Expects Over or Under only: whatever is not Over is counted as under-break, so the builder sorts
// out the other verdicts first.
void ScanStatisticsBuilder::Accumulator::add(const ScanResult &r, long long index, const ScanTolerance &t)
{
    BandStatistics &b = stats;
    ++b.count;
    sum += r.amount;
    if (r.verdict == ScanVerdict::Over) {
        ++b.over;
        // The index test lets the first over-break point in even when its amount is 0, which would
        // not beat the initial maximum. On a tie the earlier point stays.
        if (b.worstOver < 0 || r.amount > b.maxOver) {
            b.maxOver = r.amount;
            b.worstOver = index;
        }
    } else {
        ++b.under;
        if (b.worstUnder < 0 || -r.amount > b.maxUnder) {
            b.maxUnder = -r.amount;
            b.worstUnder = index;
        }
    }
    if (ClassifyScanResult(r, t) == ToleranceClass::Fail)
        ++b.failing;
}

BandStatistics ScanStatisticsBuilder::Accumulator::finish() const
{
    BandStatistics b = stats;
    // The sum is signed, so over-break and under-break offset each other: +0.10 and -0.04 give a
    // mean of 0.03.
    b.mean = b.count > 0 ? sum / b.count : 0.0;
    return b;
}

long long ScanBandOf(double station, double bandWidth)
{
    // Band numbers stay within the doubles' whole numbers, far inside a long long.
    constexpr double kLargestBand = 9007199254740992.0; // 2^53
    // Station 12.3 with width 5 gives floor(2.46 + 0.5) = 2, the band from 7.5 to 12.5. Station
    // 12.5 gives floor(3.0) = 3, so a shared edge belongs to the upper band.
    const double band = std::floor(station / bandWidth + 0.5);
    // Written as a negated comparison so that NaN is refused along with infinities and values too
    // large; casting those to long long would be undefined.
    if (!(std::fabs(band) <= kLargestBand))
        throw CalcError(QStringLiteral("里程 %1 m 超出范围").arg(FormatGeneral(station)));
    return static_cast<long long>(band);
}

ScanBand ScanBandAt(const StationEquations &equations, double internal, double bandWidth)
{
    if (equations.empty())
        return {0, ScanBandOf(internal, bandWidth)};
    const DisplayedStation d = equations.toDisplayed(internal);
    return {d.segment, ScanBandOf(d.value, bandWidth)};
}

ScanBandEnds EndsOfScanBand(const StationEquations &equations, const ScanBand &band, double bandWidth)
{
    const double k = static_cast<double>(band.index);
    // Band 2 of width 5 runs from 7.5 to 12.5; on a segment that ends at 11 the high end becomes
    // 11 and the band is marked cut. The cut is made in displayed stations, and the internal ends
    // are derived from the result.
    const double whole[] = {(k - 0.5) * bandWidth, (k + 0.5) * bandWidth};
    const double low = std::max(whole[0], equations.lowOf(band.segment));
    const double high = std::min(whole[1], equations.highOf(band.segment));
    ScanBandEnds ends{{low, band.segment}, {high, band.segment}, 0, 0, low != whole[0] || high != whole[1]};
    ends.from = equations.toInternal(ends.displayedFrom);
    ends.to = equations.toInternal(ends.displayedTo);
    return ends;
}

void CheckScanBandWidth(double width)
{
    if (!(width >= MinimumScanBandWidth))
        throw CalcError(QStringLiteral("断面间距不能小于1毫米"));
    if (!(width <= MaximumScanBandWidth))
        throw CalcError(QStringLiteral("断面间距不能大于%1米").arg(FormatGeneral(MaximumScanBandWidth)));
}

ScanStatisticsBuilder::ScanStatisticsBuilder(const ScanTolerance &tolerance, double bandWidth,
                                             const StationEquations &equations)
    : ScanStatisticsBuilder(tolerance, bandWidth, std::make_shared<const StationEquations>(equations))
{
}

// The pointer must not be null. m_bands is sized through the member because the parameter has been
// moved from by then, which relies on m_equations being declared before m_bands.
ScanStatisticsBuilder::ScanStatisticsBuilder(const ScanTolerance &tolerance, double bandWidth,
                                             std::shared_ptr<const StationEquations> equations)
    : m_tolerance(tolerance), m_bandWidth(bandWidth), m_equations(std::move(equations)),
      m_bands(static_cast<size_t>(m_equations->segmentCount()))
{
    CheckScanBandWidth(bandWidth);
}

void ScanStatisticsBuilder::add(const ScanResult &r)
{
    // Counted for every result, also those that are outside or failed, so worstOver and worstUnder
    // index the caller's full list of results.
    const long long index = m_index++;
    if (r.verdict == ScanVerdict::Outside) {
        ++m_outside;
        return;
    }
    if (r.verdict == ScanVerdict::Failed) {
        ++m_failed;
        if (r.offRoute)
            ++m_offRoute;
        return;
    }
    const ScanBand band = ScanBandAt(*m_equations, r.station, m_bandWidth);
    // The ends of a band depend only on its segment and number, so they are worked out once, when
    // its first point arrives.
    auto [at, isNew] = m_bands[static_cast<size_t>(band.segment)].try_emplace(band.index);
    Accumulator &a = at->second;
    if (isNew) {
        const ScanBandEnds ends = EndsOfScanBand(*m_equations, band, m_bandWidth);
        a.stats.from = ends.from;
        a.stats.to = ends.to;
        a.stats.displayedFrom = ends.displayedFrom;
        a.stats.displayedTo = ends.displayedTo;
    }
    a.add(r, index, m_tolerance);
    // Read before the total is updated, which raises the count. Without it the initial 0 would
    // stand as the lowest station of a scan lying wholly at positive stations.
    const bool first = m_total.stats.count == 0;
    m_total.add(r, index, m_tolerance);
    if (first || r.station < m_total.stats.from)
        m_total.stats.from = r.station;
    if (first || r.station > m_total.stats.to)
        m_total.stats.to = r.station;
}

ScanStatistics ScanStatisticsBuilder::result() const
{
    ScanStatistics s;
    // Segments come in chain order and each map is sorted by band number, so the bands need no
    // sorting to follow the line.
    for (const auto &segment : m_bands)
        for (const auto &[k, a] : segment)
            s.bands.push_back(a.finish());
    s.total = m_total.finish();
    s.total.displayedFrom = m_equations->toDisplayed(s.total.from);
    s.total.displayedTo = m_equations->toDisplayed(s.total.to);
    s.outside = m_outside;
    s.failed = m_failed;
    s.offRoute = m_offRoute;
    return s;
}

ScanStatistics ComputeScanStatistics(const std::vector<ScanResult> &results, const ScanTolerance &tolerance,
                                     double bandWidth, const StationEquations &equations)
{
    ScanStatisticsBuilder builder(tolerance, bandWidth, equations);
    for (const ScanResult &r : results)
        builder.add(r);
    return builder.result();
}

} // namespace survey
