#pragma once
// The statistics of a scan judged on assigned sections as a table of texts:
// one row per station band and section range with its outline, support
// class, the scan statistics' figures, the intruding points, the areas
// (m², to 0.001) and the volumes to the next section (m³, to 0.001, by
// average end areas), and a note where a profile has no area; then the rows
// "全部" (every checked point, the area and volume sums), "超出断面",
// "计算失败" and, of those, "其中超出线路" and "其中未分配断面".
#include "core/tunnel/sectionstats.h"

#include <QList>
#include <QStringList>

namespace survey {

QStringList SectionStatisticsHeader();
// Across station equations a band's ends are displayed stations naming their pass.
QList<QStringList> SectionStatisticsRows(const SectionStatistics &statistics, const TunnelSections &sections,
                                         const AreaLimits &limits, const StationEquations &equations = {});

// The statistics per section type, one row each (断面轮廓, 衬砌类型, the
// length its ranges hold, its sections and those without area, the scan
// statistics' counts and amounts of its points, its intruding points, the
// sums of its areas and volumes), in the order of SectionStatistics::types.
QStringList SectionTypeHeader();
QList<QStringList> SectionTypeRows(const SectionStatistics &statistics);

} // namespace survey
