#pragma once
// The thickness of a layer between two scans of the same stretch of a
// tunnel: the surface before a layer is put on (the rock before shotcrete)
// and after it (the sprayed face), both judged on their assigned sections
// (core/tunnel/sectioncheck.h).
//
// Each point lies d metres outside the design inner outline, measured along
// the outline's normal through its foot, at a place s metres along the
// outline. The points of the scan before make, per station band (cut in the
// displayed stations of the line's equations when given, as the scan
// statistics cut theirs) and section range, a profile d_before(s), ordered
// along the outline; a point of the
// scan after, at s in the same band and range, has the thickness
//
//   t = d_before(s) - d_after
//
// with d_before(s) interpolated linearly between the two points of the
// profile before whose feet enclose s. Where the outline is an arc and both
// scans are arcs of its centre, t is the difference of their radii. A point
// after with no profile before in its band and range, beyond the ends of
// that profile, or between two of its points whose feet lie more than a
// stated angle apart seen from the section's origin (as the areas limit
// them), has no thickness and says which. t is metres rounded to the
// millimetre; it is compared with the layer's design thickness in its range
// (初支厚度 for the primary support, 二衬厚度 for the lining).
#include "core/tunnel/sectioncheck.h"
#include "core/tunnel/sectionstats.h"

#include <map>
#include <utility>
#include <vector>

namespace survey {

// The design thickness of a layer in a range: 初支 (SectionLayer::Support)
// the primary support's, 二衬 (Lining) the lining's; any other layer the
// three together, the whole room between the inner outline and the
// excavation line.
double DesignThickness(const LayerThickness &layers, SectionLayer layer);

enum class ThicknessStatus : unsigned char { Measured, NoProfileBefore, BeyondProfileBefore, GapTooWide };

// "", "该断面无前次扫描点", "超出前次扫描范围", "前次扫描缺口超过10°" (the limit).
QString ThicknessStatusText(ThicknessStatus status, double maximumGap);

struct ThicknessPoint {
    ThicknessStatus status = ThicknessStatus::NoProfileBefore;
    ScanBand band;
    int range = -1;
    double thickness = 0; // metres, rounded to the millimetre; 0 unless Measured
    double design = 0;    // the layer's design thickness in the range, metres
    bool thin = false;    // measured thinner than the design
};

// The profiles of the scan before.
class ThicknessProfiles {
public:
    // Throws CalcError for a band width CheckScanBandWidth refuses.
    ThicknessProfiles(const TunnelSections &sections, SectionLayer layer, double bandWidth,
                      double maximumGap = AreaLimits::DefaultMaximumGap, const StationEquations &equations = {});
    // A point of the scan before; one that was not judged on a section
    // (failed, off the outline) is not used. Throws CalcError for a station
    // whose band number cannot be held.
    void addBefore(const SectionVerdict &before) { add(sampleOf(before)); }
    // The same in two steps, for a scan before judged on several threads:
    // what a point adds (any thread; a small part of its verdict), then
    // added in the file's order so that the profiles do not depend on the
    // threads.
    struct BeforeSample {
        bool used = false; // judged on a section
        ScanBand band;
        int range = -1;
        double position = 0;
        double amount = 0;
        double angle = 0;
    };
    BeforeSample sampleOf(const SectionVerdict &before) const;
    void add(const BeforeSample &sample);
    // Once every point before is added: orders the profiles. measure() may
    // then run on several threads at once.
    void finish();
    // A point of the scan after, checked (Over/Under); throws CalcError for
    // one that is not, and for a station whose band number cannot be held.
    ThicknessPoint measure(const SectionVerdict &after) const;
    double bandWidth() const { return m_bandWidth; }
    double maximumGap() const { return m_maximumGap; }

private:
    struct Sample {
        double position;
        double amount;
        double angle;
    };
    const TunnelSections *m_sections;
    SectionLayer m_layer;
    double m_bandWidth;
    double m_maximumGap;
    StationEquations m_equations;
    std::map<std::pair<ScanBand, int>, std::vector<Sample>> m_profiles; // by band and range
};

// The thicknesses per station band and section range, and over the whole scan.
struct ThicknessRow {
    ScanBand band;
    int range = -1;
    double from = 0; // the band's internal stations, metres
    double to = 0;
    DisplayedStation displayedFrom; // and as the drawings write them
    DisplayedStation displayedTo;
    int points = 0;   // of the scan after, judged on this section
    int measured = 0;
    int thin = 0;
    double minimum = 0; // metres, of the measured points
    double maximum = 0;
    double mean = 0;
    double design = 0;
};

class ThicknessStatisticsBuilder {
public:
    explicit ThicknessStatisticsBuilder(double bandWidth, const StationEquations &equations = {})
        : m_bandWidth(bandWidth), m_equations(equations)
    {
    }
    void add(const ThicknessPoint &p);
    // In order of band, then of range; the last row is the whole scan's (range -1).
    std::vector<ThicknessRow> result() const;

private:
    struct Sum {
        ThicknessRow row;
        double total = 0;
        void add(const ThicknessPoint &p);
    };
    double m_bandWidth;
    StationEquations m_equations;
    std::map<std::pair<ScanBand, int>, Sum> m_rows;
    Sum m_whole;
};

// The rows as texts: 起点里程, 终点里程 (displayed metres), 断面轮廓, 衬砌类型, 点数,
// 已量点数, 最小厚度(m), 最大厚度(m), 平均厚度(m), 设计厚度(m), 厚度不足点数;
// the whole scan's row "全部".
QStringList ThicknessStatisticsHeader();
QList<QStringList> ThicknessStatisticsRows(const std::vector<ThicknessRow> &rows, const TunnelSections &sections);

} // namespace survey
