#include "core/tunnel/sectionstats.h"
#include "core/base/calcerror.h"

#include <algorithm>
#include <cmath>

namespace survey {
namespace {

// Neighbouring bands' centres lie one width apart; the band numbers say so
// exactly, whatever the width's rounding. Bands on either side of a break
// are not neighbours.
bool NextBand(const ScanBand &a, const ScanBand &b) { return b.segment == a.segment && b.index == a.index + 1; }

// How far apart the sections of two neighbouring bands stand: one band
// width, or between the bands' centres where a break cuts one of them short.
double SectionSpacing(const StationEquations &equations, const ScanBand &a, const ScanBand &b, double bandWidth)
{
    const ScanBandEnds ea = EndsOfScanBand(equations, a, bandWidth);
    const ScanBandEnds eb = EndsOfScanBand(equations, b, bandWidth);
    if (!ea.cut && !eb.cut)
        return bandWidth;
    return (eb.displayedFrom.value + eb.displayedTo.value) / 2 - (ea.displayedFrom.value + ea.displayedTo.value) / 2;
}

} // namespace

SectionStatisticsBuilder::SectionStatisticsBuilder(const TunnelSections &sections, const ScanTolerance &tolerance,
                                                   double bandWidth, const AreaLimits &limits,
                                                   const StationEquations &equations)
    : m_sections(&sections), m_tolerance(tolerance), m_bandWidth(bandWidth), m_limits(limits),
      m_equations(std::make_shared<const StationEquations>(equations)), m_whole(tolerance, bandWidth, m_equations)
{
    for (int i = 0; i < static_cast<int>(sections.assignment.ranges().size()); ++i) {
        const Alignment &outline = sections.outline(i);
        const auto right = outline.pointAt(outline.element(1).startStation);
        const auto left = outline.pointAt(outline.element(outline.count()).endStation);
        if (!right || !left)
            throw CalcError(QStringLiteral("断面轮廓“%1”的两脚算不出").arg(sections.assignment.ranges()[static_cast<size_t>(i)].outline));
        m_feet.emplace_back(AngleFromOrigin(right->X, right->Y), AngleFromOrigin(left->X, left->Y));
    }
    // The types in order of their first range along the tunnel.
    const std::vector<SectionRange> &ranges = sections.assignment.ranges();
    std::vector<size_t> order(ranges.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return ranges[a].from < ranges[b].from; });
    m_typeOfRange.assign(ranges.size(), -1);
    const std::vector<double> held = HeldLengths(sections.assignment);
    for (size_t i : order) {
        const SectionRange &r = ranges[i];
        int type = 0;
        while (type < static_cast<int>(m_types.size())
               && (m_types[static_cast<size_t>(type)].outline != r.outline
                   || m_types[static_cast<size_t>(type)].supportClass != r.supportClass))
            ++type;
        if (type == static_cast<int>(m_types.size())) {
            SectionTypeTotals t;
            t.outline = r.outline;
            t.supportClass = r.supportClass;
            m_types.push_back(t);
            m_typeStats.emplace_back(tolerance, bandWidth, m_equations);
        }
        m_types[static_cast<size_t>(type)].assignedLength += held[i];
        m_typeOfRange[i] = type;
    }
}

void SectionStatisticsBuilder::add(const ScanResult &scan, const SectionPointPlace &v)
{
    m_whole.add(scan);
    if (v.noSection)
        ++m_noSection;
    if (!scan.checked())
        return;
    const ScanBand band = ScanBandAt(*m_equations, scan.station, m_bandWidth);
    const SectionRange &range = m_sections->assignment.ranges()[static_cast<size_t>(v.range)];
    auto it = m_groups.find({band, range.from, v.range});
    if (it == m_groups.end())
        it = m_groups.emplace(std::make_tuple(band, range.from, v.range), Group{ScanStatisticsBuilder(m_tolerance, m_bandWidth, m_equations), {}, v.layerOffset, 0}).first;
    Group &g = it->second;
    g.stats.add(scan);
    m_typeStats[static_cast<size_t>(m_typeOfRange[static_cast<size_t>(v.range)])].add(scan);
    g.samples.push_back({v.outlinePosition, scan.amount, v.curvature, AngleFromOrigin(v.footXn, v.footYn)});
    if (v.intrusion != Intrusion::None) {
        ++g.intrusions;
        ++m_intrusions;
    }
}

SectionStatistics SectionStatisticsBuilder::result() const
{
    SectionStatistics s;
    s.whole = m_whole.result();
    s.noSection = m_noSection;
    s.intrusions = m_intrusions;
    for (const auto &[key, g] : m_groups) {
        SectionBandRow row;
        row.band = std::get<0>(key);
        row.range = std::get<2>(key);
        row.stats = g.stats.result().bands.front();
        row.intrusions = g.intrusions;
        const auto &feet = m_feet[static_cast<size_t>(row.range)];
        row.area = ComputeProfileArea(g.samples, g.layerOffset, feet.first, feet.second, m_limits);
        if (row.area.status == AreaStatus::Measured) {
            s.overArea += row.area.over;
            s.underArea += row.area.under;
        }
        s.rows.push_back(row);
    }
    // Each section to the next band's, when both have areas.
    for (size_t i = 0; i + 1 < s.rows.size(); ++i) {
        SectionBandRow &a = s.rows[i];
        size_t j = i + 1;
        while (j < s.rows.size() && s.rows[j].band == a.band)
            ++j; // the other side of a section change in the same band
        if (j == s.rows.size() || !NextBand(a.band, s.rows[j].band))
            continue;
        // Of a band split by a section change, its last row leads on.
        if (i + 1 < s.rows.size() && s.rows[i + 1].band == a.band)
            continue;
        const SectionBandRow &b = s.rows[j];
        if (a.area.status != AreaStatus::Measured || b.area.status != AreaStatus::Measured)
            continue;
        a.hasVolume = true;
        const double spacing = SectionSpacing(*m_equations, a.band, b.band, m_bandWidth);
        a.overVolume = AverageEndAreaVolume(a.area.over, b.area.over, spacing);
        a.underVolume = AverageEndAreaVolume(a.area.under, b.area.under, spacing);
        s.overVolume += a.overVolume;
        s.underVolume += a.underVolume;
    }
    s.types = m_types;
    for (size_t t = 0; t < s.types.size(); ++t)
        s.types[t].stats = m_typeStats[t].result().total;
    for (const SectionBandRow &row : s.rows) {
        SectionTypeTotals &t = s.types[static_cast<size_t>(m_typeOfRange[static_cast<size_t>(row.range)])];
        ++t.sections;
        t.intrusions += row.intrusions;
        if (row.area.status == AreaStatus::Measured) {
            t.overArea += row.area.over;
            t.underArea += row.area.under;
        } else {
            ++t.sectionsWithoutArea;
        }
        if (row.hasVolume) {
            t.overVolume += row.overVolume;
            t.underVolume += row.underVolume;
        }
    }
    return s;
}

} // namespace survey
