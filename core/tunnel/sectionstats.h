#pragma once
// Statistics of a scan judged on a tunnel's assigned sections: one row per
// station band and section range (a band that a section change crosses has
// a row for each side), with the areas of its profile and the volumes
// between neighbouring sections.
//
// Bands are those of the scan statistics (core/tunnel/scanstats.h). The
// profile of a row is its checked points, ordered along its outline
// (core/tunnel/sectionareas.h); it stands at the band's centre station. The
// volume on a row runs from its section to the next row's, by average end
// areas, when that row is the next band on the same chain segment (one band
// width on, or centre to centre where a break cuts a band short) and both
// have areas; the last band, and a band followed by an unscanned one or a profile
// without area, carry none, and nothing is made up for the missing stretch.
// What is held grows with the checked points (their places on the profile),
// not only with the bands.
#include "core/tunnel/scanstats.h"
#include "core/tunnel/sectionareas.h"
#include "core/tunnel/sectioncheck.h"

#include <QString>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace survey {

struct SectionBandRow {
    ScanBand band;         // band k of its chain segment stands at displayed k × the band width
    int range = -1;        // the assignment range
    BandStatistics stats;  // its checked points; worstOver/worstUnder count within the row
    int intrusions = 0;    // points that intruded (侵入二衬 or 侵入净空)
    ProfileArea area;
    bool hasVolume = false; // to the next row's section
    double overVolume = 0;  // m³
    double underVolume = 0;
};

// The rows of one section type: every range that names the same outline
// and support class, along the whole tunnel.
struct SectionTypeTotals {
    QString outline;
    QString supportClass;
    double assignedLength = 0; // metres of internal stations its ranges hold
    int sections = 0;          // rows (band and range) of this type
    int sectionsWithoutArea = 0;
    BandStatistics stats;      // its checked points; from/to span their stations, worstOver/worstUnder count within the type
    int intrusions = 0;
    double overArea = 0;       // sums over its rows with areas, m²
    double underArea = 0;
    double overVolume = 0;     // sums of its rows' volumes, m³
    double underVolume = 0;
};

struct SectionStatistics {
    std::vector<SectionBandRow> rows; // in order of band, then of the range's start station
    // In order of the first range of each type along the tunnel; a type
    // with no checked point has its length and no counts.
    std::vector<SectionTypeTotals> types;
    ScanStatistics whole;             // every point, as the scan statistics count them
    int noSection = 0;                // of the failed: stations no range holds
    int intrusions = 0;
    double overArea = 0;   // sums over the rows with areas, m²
    double underArea = 0;
    double overVolume = 0; // sums of the volumes, m³
    double underVolume = 0;
};

class SectionStatisticsBuilder {
public:
    // Throws CalcError for a band width CheckScanBandWidth refuses, and for
    // an outline whose feet cannot be computed.
    SectionStatisticsBuilder(const TunnelSections &sections, const ScanTolerance &tolerance, double bandWidth,
                             const AreaLimits &limits = {}, const StationEquations &equations = {});
    // Throws CalcError for a station whose band number cannot be held.
    void add(const SectionVerdict &v) { add(v.scan, PlaceOf(v)); }
    // The same from a verdict's two parts, as a whole scan keeps them.
    void add(const ScanResult &scan, const SectionPointPlace &place);
    SectionStatistics result() const;

private:
    struct Group {
        ScanStatisticsBuilder stats;
        std::vector<ProfileSample> samples;
        double layerOffset = 0;
        int intrusions = 0;
    };
    const TunnelSections *m_sections;
    ScanTolerance m_tolerance;
    double m_bandWidth;
    AreaLimits m_limits;
    std::shared_ptr<const StationEquations> m_equations; // the bands are cut in its displayed stations
    std::vector<std::pair<double, double>> m_feet; // per range: angles of the right and left foot
    std::map<std::tuple<ScanBand, double, int>, Group> m_groups; // by band, range start, range
    std::vector<int> m_typeOfRange;                 // per range: its index in m_types
    std::vector<SectionTypeTotals> m_types;         // the types' names and lengths
    std::vector<ScanStatisticsBuilder> m_typeStats; // and their points
    ScanStatisticsBuilder m_whole;
    int m_noSection = 0;
    int m_intrusions = 0;
};

} // namespace survey
