#pragma once
// The thickness of a layer between two whole scans, on all cores, for a
// window that runs it off its own thread (core/tunnel/layerthickness.h
// measures; core/tunnel/scanbatch.h runs the blocks).
//
//   scan before -> every point judged on its section (threads) -> the
//   profiles before, in the file's order -> scan after judged and measured
//   against them (threads) -> per point its result, place and thickness, and
//   the thicknesses per band and section
//
// Progress counts the points of both scans in one ScanRunControl: done runs
// from 0 to before.size() + after.size(). When cancelled, the points of the
// scan after measured are the first `measured` ones.
#include "core/tunnel/layerthickness.h"
#include "core/tunnel/scanbatch.h"

#include <vector>

namespace survey {

struct ThicknessScanResults {
    int beforeUsed = 0;       // points of the scan before that make the profiles
    int beforeLeftOut = 0;    // ... and those not judged on a section (failed, off the outline, no section)
    std::size_t measured = 0; // points of the scan after gone through, all of them unless cancelled
    // Per point of the scan after, in the file's order (the first `measured`):
    std::vector<ScanResult> results;
    std::vector<SectionPointPlace> places;
    std::vector<ThicknessPoint> thickness; // meaningful where results[i].checked()
    std::vector<ThicknessRow> statistics;  // ThicknessStatisticsBuilder's rows of the points checked
    bool cancelled = false;
};

// The bands are cut in the displayed stations of `equations`. Throws
// CalcError for a band width CheckScanBandWidth refuses; a point whose band
// number cannot be held fails with that message as its result.
ThicknessScanResults MeasureThicknessScan(const ScanTables &tables, const TunnelSections &sections,
                                          SectionLayer layer, double bandWidth, double maximumGap,
                                          const std::vector<ScanPoint> &before, const std::vector<ScanPoint> &after,
                                          int threads = 0, ScanRunControl *control = nullptr,
                                          const StationEquations &equations = {});

// "合格", "厚度不足", or why the point has no thickness: its failure, 超出断面,
// 未分配断面, or ThicknessStatusText.
QString ThicknessVerdictText(const ScanResult &result, const ThicknessPoint &thickness, double maximumGap);

// The columns of a point of the scan after, past its name and coordinates:
// 实测点里程, 断面轮廓, 衬砌类型, 判断层, 断面位置, 厚度(m), 设计厚度(m), 判定.
QStringList ThicknessPointHeader();
// Their texts; station is the point's station as the caller writes it. A
// point not judged on a section has its verdict only, one with no thickness
// its section and why.
QStringList ThicknessPointTexts(const TunnelSections &sections, SectionLayer layer, const QString &station,
                                const ScanResult &result, const SectionPointPlace &place,
                                const ThicknessPoint &thickness, double maximumGap);

} // namespace survey
