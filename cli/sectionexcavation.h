#pragma once
// surveycalc-cli excavation --sections FILE: the points judged on the
// tunnel's assigned sections and a chosen layer (--layer), the rows or the
// --summary with areas and volumes.
#include "cli/cliargs.h"
#include "cli/pointfile.h"

#include "core/tunnel/sectionareas.h"
#include "core/tunnel/sectioncheck.h"

namespace survey {
class Alignment;
class TextTable;
class StationEquations;
struct ScanTolerance;
} // namespace survey

namespace cli {

class TableOutput;
class RunReport;

// --layer: the layer named by its Chinese or English name; the excavation
// line when left out. Throws UsageError for any other text.
survey::SectionLayer LayerOption(const CommandLine &line);

// name, X, Y, Z, the texts of the one-click window (the verdict against the
// layer), then the section: 断面轮廓, 衬砌类型, 判断层, 断面位置 (metres
// along the outline from its right foot) and 侵限. A point at a station no
// range holds is left out, naming its station.
void SectionExcavationRows(const survey::Alignment &route, const survey::TextTable &profile,
                           const survey::TunnelSections &sections, survey::SectionLayer layer, PointSource &points,
                           TableOutput &out, RunReport &report, int jobs,
                           const survey::StationEquations *equations);

// The statistics per band and section with areas and volumes (SectionStatisticsRows),
// the bands cut in displayed stations across the equations when given;
// byType: per section type (SectionTypeRows) instead.
void SectionExcavationSummaryRows(const survey::Alignment &route, const survey::TextTable &profile,
                                  const survey::TunnelSections &sections, survey::SectionLayer layer,
                                  PointSource &points, const survey::ScanTolerance &tolerance, double bandWidth,
                                  const survey::AreaLimits &limits, TableOutput &out, RunReport &report, int jobs,
                                  const survey::StationEquations *equations, bool byType = false);

// --before A --after B: the thickness of a layer between two scans of the
// same stretch (core/tunnel/layerthickness.h), of 初支 unless --layer names
// another. The rows: a point of B each, with its station, section, place
// along the outline, thickness, the design's and 合格 or 厚度不足; a point of
// either scan that is not judged on a section, and a point of B with no
// profile of A around it, is left out, naming why. --summary writes the
// thicknesses per band and section in their place. The bands, of the
// profiles and of the summary, are cut in displayed stations across the
// equations when given.
struct ThicknessRun {
    survey::SectionLayer layer = survey::SectionLayer::Support;
    bool summary = false;
    double bandWidth = 1;
    double maximumGap = survey::AreaLimits::DefaultMaximumGap;
};
void SectionThicknessRows(const survey::Alignment &route, const survey::TextTable &profile,
                          const survey::TunnelSections &sections, const ThicknessRun &run, PointSource &before,
                          PointSource &after, TableOutput &out, RunReport &report, int jobs,
                          const survey::StationEquations *equations);

} // namespace cli
