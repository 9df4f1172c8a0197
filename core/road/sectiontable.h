#pragma once
// The standard cross-section table (标准横断面表): the parts of each side of
// the road, from the centre line outwards, over ranges of stations.
//
// Columns: 0 起点里程, 1 终点里程 (displayed stations), 2 侧别 (左/右),
// 3 部位 (the part's name: 中央分隔带, 行车道, 硬路肩, 土路肩 ...), 4 宽度
// (metres), 5 横坡(%) (signed, rising outwards positive: a crown falling 2 %
// towards the edge is -2), 6 结构层厚度 (the pavement layers' thicknesses top
// down, metres, "0.04/0.06/0.2"; blank: none), 7 设计线 ("是" on the part at
// whose outer edge the profile's height lies; blank or "否" elsewhere; no part
// marked on either side: the centre line).
//
// One row a part. A row with the three first cells blank continues the
// template of the row above (the next part outwards); rows count from row 1
// up to the first blank 部位. Two templates of one side in a row of stations
// are joined by a linear transition over the stations between them: the
// parts are matched by their place from the centre, widths and cross-falls
// run linearly, a part missing on one side of the gap has width 0 there.
#include "core/road/roadside.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace survey {

class StationEquations;
class TextTable;

namespace SectionColumn {
enum : int { From, To, Side, Part, Width, CrossFall, Layers, DesignLine, Count };
}

struct SectionPart {
    QString name;
    double width = 0;          // metres
    double crossFall = 0;      // %, rising outwards positive
    std::vector<double> layers; // thicknesses, top layer first, metres
    bool designLine = false;   // the profile's height lies at its outer edge
    int row = 0;               // table row, for messages
};

// The parts of one side over one range of internal stations.
struct SectionTemplate {
    double from = 0;
    double to = 0;
    RoadSide side = RoadSide::Left;
    std::vector<SectionPart> parts; // from the centre outwards
    int row = 0;                    // its first table row
};

// The carriageway's name: the part widened when the widening table names
// none, and the part whose edge is the rotation axis of superelevation.
inline const QString CarriagewayPart = QStringLiteral("行车道");

// The widest part and the steepest cross-fall read: no road part is a
// kilometre wide; a kerb's face stands near 1:0.05 (2000 %), and a fall
// beyond 10000 % (1:0.01) is a typing slip.
constexpr double MaxPartWidth = 1000;
constexpr double MaxCrossFall = 10000;
// The thickest pavement layer read, metres.
constexpr double MaxLayerThickness = 10;

QStringList SectionTableHeader();
// The header and an example: a two-lane road of 3.5 m lanes falling 2 %,
// 0.75 m hard shoulders and 0.75 m earth shoulders falling 3 %, both sides,
// over stations 0 to 100000.
std::unique_ptr<TextTable> MakeExampleSectionTemplateTable();

// Throws CalcError naming the row and column of a cell that does not read, a
// template whose end lies before its start, a side with two design-line parts.
std::vector<SectionTemplate> ReadSectionTemplates(const TextTable &table, const StationEquations &equations);

} // namespace survey
