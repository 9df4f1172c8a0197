#include "core/tunnel/thicknessscan.h"
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/line/alignment.h"

#include <algorithm>

namespace survey {
namespace {

// Runs `each(route, profile, i)` over the points 0..count-1 on the threads
// and answers how many of them were gone through (the first ones).
std::size_t RunPoints(const ScanTables &tables, std::size_t count, int threads, ScanRunControl &control,
                      const RoutePointChecker &each)
{
    const std::size_t start = control.done.load();
    RunRouteBlocks(tables, count, threads, &control, each);
    return std::min(control.done.load() - start, count);
}

} // namespace

ThicknessScanResults MeasureThicknessScan(const ScanTables &tables, const TunnelSections &sections,
                                          SectionLayer layer, double bandWidth, double maximumGap,
                                          const std::vector<ScanPoint> &before, const std::vector<ScanPoint> &after,
                                          int threads, ScanRunControl *control, const StationEquations &equations)
{
    ThicknessProfiles profiles(sections, layer, bandWidth, maximumGap, equations);
    ScanRunControl own;
    ScanRunControl &run = control ? *control : own;
    ThicknessScanResults out;

    // What each point before adds is kept until all are in, so that the
    // profiles take them in the file's order whatever thread judged them.
    std::vector<ThicknessProfiles::BeforeSample> samples(before.size());
    const std::size_t judged = RunPoints(tables, before.size(), threads, run,
                                         [&](const CentreLine &route, const TextTable &profile, std::size_t i) {
        try {
            samples[i] = profiles.sampleOf(CheckSectionPoint(route, profile, sections, layer, before[i]));
        } catch (const CalcError &) {
            // a station past the bands that can be numbered: left out, not used
        }
    });
    if (run.cancel.load() && judged < before.size()) {
        out.cancelled = true;
        return out;
    }
    for (const ThicknessProfiles::BeforeSample &b : samples) {
        profiles.add(b);
        ++(b.used ? out.beforeUsed : out.beforeLeftOut);
    }
    samples = {};
    profiles.finish();

    out.results.resize(after.size());
    out.places.resize(after.size());
    out.thickness.resize(after.size());
    out.measured = RunPoints(tables, after.size(), threads, run, [&](const CentreLine &route, const TextTable &profile, std::size_t i) {
        const SectionVerdict v = CheckSectionPoint(route, profile, sections, layer, after[i]);
        out.results[i] = v.scan;
        out.places[i] = PlaceOf(v);
        if (!v.scan.checked())
            return;
        try {
            out.thickness[i] = profiles.measure(v);
        } catch (const CalcError &e) {
            out.results[i] = ScanResult();
            out.results[i].failure = e.message();
        }
    });
    out.cancelled = out.measured < after.size();
    out.results.resize(out.measured);
    out.places.resize(out.measured);
    out.thickness.resize(out.measured);

    ThicknessStatisticsBuilder statistics(bandWidth, equations);
    for (std::size_t i = 0; i < out.measured; ++i)
        if (out.results[i].checked())
            statistics.add(out.thickness[i]);
    out.statistics = statistics.result();
    return out;
}

QString ThicknessVerdictText(const ScanResult &result, const ThicknessPoint &thickness, double maximumGap)
{
    if (result.verdict == ScanVerdict::Failed)
        return result.failure;
    if (!result.checked())
        return ScanVerdictText(result.verdict);
    if (thickness.status != ThicknessStatus::Measured)
        return ThicknessStatusText(thickness.status, maximumGap);
    return thickness.thin ? QStringLiteral("厚度不足") : QStringLiteral("合格");
}

QStringList ThicknessPointHeader()
{
    return {QStringLiteral("实测点里程"), QStringLiteral("断面轮廓"), QStringLiteral("衬砌类型"),
            QStringLiteral("判断层"),     QStringLiteral("断面位置"), QStringLiteral("厚度(m)"),
            QStringLiteral("设计厚度(m)"), QStringLiteral("判定")};
}

QStringList ThicknessPointTexts(const TunnelSections &sections, SectionLayer layer, const QString &station,
                                const ScanResult &result, const SectionPointPlace &place,
                                const ThicknessPoint &thickness, double maximumGap)
{
    const QString verdict = ThicknessVerdictText(result, thickness, maximumGap);
    if (!result.checked())
        return {QString(), QString(), QString(), SectionLayerText(layer), QString(), QString(), QString(), verdict};
    const SectionRange &range = sections.assignment.ranges()[static_cast<size_t>(place.range)];
    const bool measured = thickness.status == ThicknessStatus::Measured;
    return {station,
            range.outline,
            range.supportClass,
            SectionLayerText(layer),
            FormatGeneral(Round3(place.outlinePosition)),
            measured ? FormatGeneral(thickness.thickness) : QString(),
            FormatGeneral(thickness.design),
            verdict};
}

} // namespace survey
