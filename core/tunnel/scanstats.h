#pragma once
// Statistics of a checked scan per station band.
//
// Band k is centred on the station k*width and holds the points with
// (k-1/2)*width <= station < (k+1/2)*width (stations and widths in metres),
// so that a 1 m band is the section at a whole metre, ±0.5 m; only bands
// that hold a checked point appear, in order of station. Across station
// equations the bands are cut in displayed stations on each chain segment
// (the band of a point is that of its displayed station, on its segment) and
// end where the segment ends, so no band spans a break, and the bands of a
// long chain's repeated stretch come once for each pass, in line order.
// Without equations every band lies on segment 0. Over-break and under-break
// figures are metres: the largest over-break (a positive amount), the
// largest under-break (given as a positive depth), the mean of the signed
// amounts, and the share of the checked points that fail the tolerance (0..1). Points off the outline's
// ends or whose chain failed carry no station and are counted only in the
// whole-scan totals; those beyond the route's ends are among the failed and
// counted apart as well.
#include "core/stations/stationequations.h"
#include "core/tunnel/scancheck.h"

#include <map>
#include <memory>
#include <vector>

namespace survey {

struct BandStatistics {
    double from = 0;     // internal station, metres, to draw along the line
    double to = 0;
    // The band's ends as displayed, on its chain segment: the end at a break
    // is the segment's back station. Equal to from and to without equations.
    DisplayedStation displayedFrom;
    DisplayedStation displayedTo;
    int count = 0;       // checked points (over + under)
    int over = 0;
    int under = 0;
    int failing = 0;     // outside the tolerance
    double maxOver = 0;  // metres, 0 when none
    double maxUnder = 0; // metres, positive depth, 0 when none
    double mean = 0;     // metres, signed
    double failingShare() const { return count > 0 ? static_cast<double>(failing) / count : 0.0; }
    // The index of the point with the largest over-break and under-break, -1 when none.
    long long worstOver = -1;
    long long worstUnder = -1;
};

struct ScanStatistics {
    std::vector<BandStatistics> bands;
    BandStatistics total; // every checked point; from/to span the checked stations
    int outside = 0;
    int failed = 0;
    int offRoute = 0; // of the failed: beyond the route's ends
};

// Default band width along the tunnel, metres: one drill-and-blast round.
inline constexpr double DefaultScanBandWidth = 1.0;
// The narrowest band, metres: a millimetre, the precision of the stations.
// Narrower bands would only split one section into empty slices, and their
// numbers would leave the range a band index can hold.
inline constexpr double MinimumScanBandWidth = 0.001;
// The widest band, metres: a kilometre already holds a whole tunnel's
// statistics in one row; wider ones would only print ends far off any route.
inline constexpr double MaximumScanBandWidth = 1000;

// Throws CalcError for a band width outside MinimumScanBandWidth ..
// MaximumScanBandWidth.
void CheckScanBandWidth(double width);

// The band of a station: floor(station / width + 1/2). Throws CalcError for
// a station whose band number cannot be held.
long long ScanBandOf(double station, double bandWidth);

// A band across station equations: band `index` (ScanBandOf of the
// displayed station) of chain segment `segment`. Ordered along the line.
struct ScanBand {
    int segment = 0;
    long long index = 0;
    auto operator<=>(const ScanBand &) const = default;
};

// The band of a point at an internal station. Throws CalcError for a station
// whose band number cannot be held.
ScanBand ScanBandAt(const StationEquations &equations, double internal, double bandWidth);

// Where a band begins and ends, displayed and internal: (index -/+ 1/2) *
// width on its segment, cut at the segment's ends.
struct ScanBandEnds {
    DisplayedStation displayedFrom;
    DisplayedStation displayedTo;
    double from = 0; // internal
    double to = 0;
    bool cut = false; // shorter than a band width: a break or the segment's end cuts it
};
ScanBandEnds EndsOfScanBand(const StationEquations &equations, const ScanBand &band, double bandWidth);

// The same statistics gathered one result at a time, for a scan read as a
// stream: what is held grows with the number of bands, not of points.
class ScanStatisticsBuilder {
public:
    // Throws CalcError for a band width CheckScanBandWidth refuses. The bands
    // are cut in the displayed stations of `equations`.
    ScanStatisticsBuilder(const ScanTolerance &tolerance, double bandWidth,
                          const StationEquations &equations = {});
    // The same, sharing the equations with other builders (one per band and
    // section) instead of holding a copy each.
    ScanStatisticsBuilder(const ScanTolerance &tolerance, double bandWidth,
                          std::shared_ptr<const StationEquations> equations);
    // The next result; its index is the number of results added before it.
    // Throws CalcError for a station whose band number cannot be held.
    void add(const ScanResult &r);
    ScanStatistics result() const;

private:
    struct Accumulator {
        BandStatistics stats;
        double sum = 0;
        void add(const ScanResult &r, long long index, const ScanTolerance &t);
        BandStatistics finish() const;
    };
    ScanTolerance m_tolerance;
    double m_bandWidth;
    std::shared_ptr<const StationEquations> m_equations;
    std::vector<std::map<long long, Accumulator>> m_bands; // per chain segment, by band index
    Accumulator m_total;
    int m_outside = 0;
    int m_failed = 0;
    int m_offRoute = 0;
    long long m_index = 0;
};

// Throws CalcError for a band width CheckScanBandWidth refuses.
ScanStatistics ComputeScanStatistics(const std::vector<ScanResult> &results, const ScanTolerance &tolerance,
                                     double bandWidth = DefaultScanBandWidth,
                                     const StationEquations &equations = {});

} // namespace survey
