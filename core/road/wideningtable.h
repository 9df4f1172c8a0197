#pragma once
// The widening table (加宽表): one curve's widening a row, on the inner side.
//
// Columns: 0 名称, 1 渐变起点里程, 2 全加宽起点里程, 3 全加宽终点里程,
// 4 渐变终点里程 (displayed stations, in that order), 5 加宽侧 (左/右),
// 6 全加宽值 (metres), 7 渐变方式 (线性: b_x = k b; 高次: b_x = (4k^3 - 3k^4) b,
// with k = L_x / L the distance into the transition over its length),
// 8 加宽部位 (the part that grows; blank: 行车道). Rows count from row 1 up
// to the first blank 渐变起点里程; where two rows widen one side at a
// station, the later one wins.
#include "core/road/roadside.h"
#include "core/road/runoffstations.h"
#include "core/road/sectiontable.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace survey {

class StationEquations;
class TextTable;

namespace WideningColumn {
enum : int { Name, RunIn, FullFrom, FullTo, RunOut, Side, Full, Form, Part, Count };
}

enum class WideningForm { Linear, HighOrder };

struct WideningRow {
    QString name;
    RunoffStations stations;
    RoadSide side = RoadSide::Left;
    double full = 0; // metres
    WideningForm form = WideningForm::Linear;
    QString part;    // the part that grows
    int row = 0;

    // The widening at a station the row holds.
    double at(double x) const;
};

// The largest widening read, metres.
constexpr double MaxWidening = 20;

// The share of the full widening k of the way into the transition: k, or
// 4k^3 - 3k^4 (which starts and ends with a level tangent).
double WideningShare(WideningForm form, double k);

QStringList WideningTableHeader();
std::unique_ptr<TextTable> MakeWideningTable(); // the header only

// Throws CalcError naming the row and column of a cell that does not read or
// stations out of order.
std::vector<WideningRow> ReadWideningRows(const TextTable &table, const StationEquations &equations);

} // namespace survey
