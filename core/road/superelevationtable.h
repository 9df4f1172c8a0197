#pragma once
// The superelevation table (超高表): one curve's superelevation a row.
//
// Columns: 0 名称, 1 渐变起点里程, 2 全超高起点里程, 3 全超高终点里程,
// 4 渐变终点里程 (displayed stations, in that order), 5 左侧超高横坡(%),
// 6 右侧超高横坡(%) (the full superelevation of each side, signed like the
// cross-section table, rising outwards positive: a curve to the right with 6 %
// has +6 on the left, the outer side, and -6 on the right), 7 旋转轴
// (绕中线, 绕内边, 绕外边: the line that keeps its normal height, the inner
// or outer edge being the outer edge, before widening, of the parts that
// rotate on that side), 8 渐变方式 (线性: each side's cross-fall runs
// linearly from normal to full; 两段: the outer side first turns about the
// centre until it continues the inner side's plane, then the whole turns to
// full, the rotating edge rising at one rate throughout), 9 旋转部位 (the
// names of the parts that take the superelevation, "行车道/硬路肩"; blank: every
// part), 10 路肩翻转限值(%) (the most the fall of a part beyond the rotating
// ones may differ from theirs, the algebraic difference; blank: no limit).
// Rows count from row 1 up to the first blank 渐变起点里程; where two rows
// hold a station, the later one wins.
#include "core/road/runoffstations.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace survey {

class RoadCells;
class StationEquations;
class TextTable;

namespace SuperelevationColumn {
enum : int { Name, RunIn, FullFrom, FullTo, RunOut, LeftFull, RightFull, Axis, Form, Parts, Rollover, Count };
}

enum class RotationAxis { Centre, InnerEdge, OuterEdge };
enum class RunoffForm { Linear, TwoStage };

struct SuperelevationRow {
    QString name;
    RunoffStations stations;
    double leftFull = 0;  // %
    double rightFull = 0; // %
    RotationAxis axis = RotationAxis::Centre;
    RunoffForm form = RunoffForm::Linear;
    QStringList rotatingParts; // empty: every part
    std::optional<double> rolloverLimit; // %
    int row = 0;
};

// The steepest superelevation read, %: roads stop near 10 %, ramps near 12.
constexpr double MaxSuperelevation = 20;
// The largest rollover limit read, %.
constexpr double MaxCrossFallDifference = 100;

QStringList SuperelevationTableHeader();
std::unique_ptr<TextTable> MakeSuperelevationTable(); // the header only

// Throws CalcError naming the row and column of a cell that does not read,
// stations out of order, or an edge axis with both sides' full cross-falls
// equal (no inner or outer side).
std::vector<SuperelevationRow> ReadSuperelevationRows(const TextTable &table, const StationEquations &equations);

// Reads the four station cells starting at `firstColumn` and checks their order.
RunoffStations ReadRunoffStations(const RoadCells &cells, int row, int firstColumn, const StationEquations &equations);

} // namespace survey
