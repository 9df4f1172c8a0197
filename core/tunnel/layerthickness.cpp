/*
 * Derives the thickness of a layer from the section verdicts of two scans. Samples of the earlier
 * scan are grouped by station band and section range and sorted along the outline; each later
 * point is then interpolated in its own group. The binary search in measure() relies on that
 * sorting, so finish() must run after the last add(). The statistics builder sums the resulting
 * points per group and over the whole scan, and finds each band's ends from its own width and
 * equations, which must therefore match those of the profiles.
 */
#include "core/tunnel/layerthickness.h"
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"

#include <algorithm>
#include <cmath>

namespace survey {
namespace {

// Amounts and thicknesses are whole millimetres held in doubles.
constexpr double kLimitSlack = 1e-9; // metres

QString Metres(double v) { return FormatGeneral(Round3(v)); }

} // namespace

double DesignThickness(const LayerThickness &t, SectionLayer layer)
{
    switch (layer) {
    case SectionLayer::Support: return t.support;
    case SectionLayer::Lining: return t.lining;
    case SectionLayer::Excavation:
    case SectionLayer::Inner: break;
    }
    // Excavation and Inner share the full build-up: lining 0.45, reserve 0.10 and support 0.25
    // give 0.80.
    return t.lining + t.reserve + t.support;
}

QString ThicknessStatusText(ThicknessStatus status, double maximumGap)
{
    switch (status) {
    case ThicknessStatus::NoProfileBefore: return QStringLiteral("该断面无前次扫描点");
    case ThicknessStatus::BeyondProfileBefore: return QStringLiteral("超出前次扫描范围");
    case ThicknessStatus::GapTooWide:
        return QStringLiteral("前次扫描缺口超过%1°").arg(FormatGeneral(maximumGap));
    case ThicknessStatus::Measured: break;
    }
    return QString();
}

// Only the address of the sections is kept, so they must outlive this object; the equations are
// copied.
ThicknessProfiles::ThicknessProfiles(const TunnelSections &sections, SectionLayer layer, double bandWidth,
                                     double maximumGap, const StationEquations &equations)
    : m_sections(&sections), m_layer(layer), m_bandWidth(bandWidth), m_maximumGap(maximumGap), m_equations(equations)
{
    CheckScanBandWidth(bandWidth);
}

ThicknessProfiles::BeforeSample ThicknessProfiles::sampleOf(const SectionVerdict &v) const
{
    if (!v.scan.checked())
        return {};
    return {true, ScanBandAt(m_equations, v.scan.station, m_bandWidth), v.range, v.outlinePosition, v.baseAmount,
            AngleFromOrigin(v.footXn, v.footYn)};
}

// The first sample of a band and range creates its profile. The map is changed without a lock, so
// calls must not overlap.
void ThicknessProfiles::add(const BeforeSample &b)
{
    if (b.used)
        m_profiles[{b.band, b.range}].push_back({b.position, b.amount, b.angle});
}

void ThicknessProfiles::finish()
{
    for (auto &[key, samples] : m_profiles)
        std::stable_sort(samples.begin(), samples.end(),
                         [](const Sample &a, const Sample &b) { return a.position < b.position; });
}

ThicknessPoint ThicknessProfiles::measure(const SectionVerdict &v) const
{
    if (!v.scan.checked())
        throw CalcError(QStringLiteral("该点未按断面判断，量不出厚度"));
    ThicknessPoint p;
    p.band = ScanBandAt(m_equations, v.scan.station, m_bandWidth);
    p.range = v.range;
    p.design = DesignThickness(m_sections->assignment.ranges()[static_cast<size_t>(v.range)].layers, m_layer);
    // find() rather than operator[] leaves the map unchanged, which concurrent calls need.
    const auto it = m_profiles.find({p.band, p.range});
    if (it == m_profiles.end()) {
        p.status = ThicknessStatus::NoProfileBefore;
        return p;
    }
    const std::vector<Sample> &s = it->second;
    const double at = v.outlinePosition;
    // The first sample at or past the point, and the one before it.
    const auto upper = std::lower_bound(s.begin(), s.end(), at,
                                        [](const Sample &a, double position) { return a.position < position; });
    // Both ends of the profile count as inside: with samples from 1.0 to 2.0, a point at 1.0 or
    // 2.0 goes on, while 0.9 and 2.1 are beyond.
    if (upper == s.end() || (upper == s.begin() && upper->position > at)) {
        p.status = ThicknessStatus::BeyondProfileBefore;
        return p;
    }
    const Sample &b = *upper;
    // A point exactly on the first sample has no predecessor, so both neighbours are that sample
    // and the angle between them is zero.
    const Sample &a = upper == s.begin() ? b : *(upper - 1);
    if (GapWiderThan(AngleGap(a.angle, b.angle), m_maximumGap)) {
        p.status = ThicknessStatus::GapTooWide;
        return p;
    }
    const double length = b.position - a.position;
    // Length is zero only when both neighbours are the first sample. Otherwise, amounts 0.30 at
    // 2.0 and 0.34 at 2.4 give 0.31 at 2.1; a later amount of 0.06 then leaves a thickness of
    // 0.25.
    const double before = length > 0 ? a.amount + (b.amount - a.amount) * (at - a.position) / length : b.amount;
    const double t = checkedFinite(before - v.baseAmount);
    // Rounding the magnitude treats both signs alike, and adding 0.0 turns a negative zero into
    // plain zero.
    p.thickness = (t < 0 ? -Round3(-t) : Round3(t)) + 0.0;
    p.status = ThicknessStatus::Measured;
    // The slack keeps a thickness equal to the design from counting as thin through binary
    // rounding of the summed design.
    p.thin = p.thickness < p.design - kLimitSlack;
    return p;
}

void ThicknessStatisticsBuilder::Sum::add(const ThicknessPoint &p)
{
    ++row.points;
    row.design = p.design;
    // Unmeasured points raise the point count but stay out of the extremes and the mean.
    if (p.status != ThicknessStatus::Measured)
        return;
    // The first measured point must replace the initial 0, which would otherwise remain as the
    // minimum; hence the count is raised only afterwards.
    if (row.measured == 0 || p.thickness < row.minimum)
        row.minimum = p.thickness;
    if (row.measured == 0 || p.thickness > row.maximum)
        row.maximum = p.thickness;
    ++row.measured;
    total += p.thickness;
    row.mean = total / row.measured;
    if (p.thin)
        ++row.thin;
}

void ThicknessStatisticsBuilder::add(const ThicknessPoint &p)
{
    Sum &s = m_rows[{p.band, p.range}];
    s.row.band = p.band;
    s.row.range = p.range;
    // The count is still zero only for a new row, so the band's ends are worked out once, before
    // s.add() raises it.
    if (s.row.points == 0) {
        const ScanBandEnds ends = EndsOfScanBand(m_equations, p.band, m_bandWidth);
        s.row.from = ends.from;
        s.row.to = ends.to;
        s.row.displayedFrom = ends.displayedFrom;
        s.row.displayedTo = ends.displayedTo;
    }
    s.add(p);
    m_whole.add(p);
}

std::vector<ThicknessRow> ThicknessStatisticsBuilder::result() const
{
    std::vector<ThicknessRow> rows;
    for (const auto &[key, s] : m_rows)
        rows.push_back(s.row);
    ThicknessRow whole = m_whole.row;
    // A range of -1 marks the total, which is appended even when no point was added.
    whole.range = -1;
    rows.push_back(whole);
    return rows;
}

QStringList ThicknessStatisticsHeader()
{
    // The order must match the cells built in ThicknessStatisticsRows.
    return {QStringLiteral("起点里程"),    QStringLiteral("终点里程"),    QStringLiteral("断面轮廓"),
            QStringLiteral("衬砌类型"),    QStringLiteral("点数"),        QStringLiteral("已量点数"),
            QStringLiteral("最小厚度(m)"), QStringLiteral("最大厚度(m)"), QStringLiteral("平均厚度(m)"),
            QStringLiteral("设计厚度(m)"), QStringLiteral("厚度不足点数")};
}

QList<QStringList> ThicknessStatisticsRows(const std::vector<ThicknessRow> &rows, const TunnelSections &sections)
{
    QList<QStringList> out;
    for (const ThicknessRow &r : rows) {
        const bool whole = r.range < 0;
        // The total has no range to look up; the pointer stays null and is read only for the other
        // rows.
        const SectionRange *range = whole ? nullptr : &sections.assignment.ranges()[static_cast<size_t>(r.range)];
        // Without a measured point the extremes and mean are left blank, so their initial 0 is not
        // shown as a thickness.
        const bool any = r.measured > 0;
        out.append({whole ? QStringLiteral("全部") : Metres(r.displayedFrom.value), whole ? QString() : Metres(r.displayedTo.value),
                    whole ? QString() : range->outline, whole ? QString() : range->supportClass,
                    QString::number(r.points), QString::number(r.measured), any ? Metres(r.minimum) : QString(),
                    any ? Metres(r.maximum) : QString(), any ? Metres(r.mean) : QString(),
                    whole ? QString() : Metres(r.design), QString::number(r.thin)});
    }
    return out;
}

} // namespace survey
