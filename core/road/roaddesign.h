#pragma once
// The road body over the centre line: the three road tables read once, in
// internal stations.
//
//   standard cross-section, superelevation and widening tables (texts,
//   displayed stations) -> ReadRoadDesign -> RoadDesign (internal stations)
//   -> SectionAt (crosssection.h) -> the parts of both sides at a station
//   -> RoadPointAt / MeasureRoadPoint (roadpoint.h)
//
//   const StationEquations none;
//   const RoadDesign road = ReadRoadDesign(*MakeExampleSectionTemplateTable(),
//                                          *MakeSuperelevationTable(), *MakeWideningTable(), none);
//   const RoadSectionAt s = SectionAt(road, 100.0, 500); // profile height 100 at station 500
//   // s.left.parts[0]: 行车道 from 0 to 3.5 m, falling 2 %: outer edge at 99.93
#include "core/road/sectiontable.h"
#include "core/road/superelevationtable.h"
#include "core/road/wideningtable.h"
#include "core/stations/stationequations.h"

#include <vector>

namespace survey {

class TextTable;

struct RoadDesign {
    std::vector<SectionTemplate> templates;
    std::vector<SuperelevationRow> superelevation;
    std::vector<WideningRow> widening;
    StationEquations equations; // for the stations in messages

    // A station as its messages write it: displayed, in metres.
    QString stationText(double internal) const;
};

// Throws CalcError naming the table, row and column of the first cell that
// does not read; a standard cross-section table without any row is refused.
RoadDesign ReadRoadDesign(const TextTable &section, const TextTable &superelevation, const TextTable &widening,
                          const StationEquations &equations);

} // namespace survey
