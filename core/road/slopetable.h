#pragma once
// The slope table (边坡表): the side slopes of the road body, per side and
// per cut or fill, over ranges of stations.
//
// Columns: 0 起点里程, 1 终点里程 (displayed stations), 2 侧别 (左/右),
// 3 填挖 (填: the fill slope falling from the hinge to its toe, 坡脚; 挖: the
// cut slope rising to its top, 坡口), 4 坡率 (m of the ratio 1:m, horizontal
// metres per metre of height, above 0), 5 坡高 (the stage's height, metres;
// blank on the last stage only: it runs on until it meets the ground),
// 6 平台宽 and 7 平台横坡(%) (the berm, 平台, after the stage, before the
// next one: width in metres and cross-fall rising outwards positive; blank:
// no berm), 8 边沟底宽, 9 边沟深, 10 边沟内坡率, 11 边沟外坡率 (a ditch
// dug at the hinge of a cut before its first stage: bottom width and depth in
// metres and the side slopes 1:m towards the road and away from it; the cut
// slope starts at the ditch's outer top, at the hinge's height; where the
// ground there lies below that top, the side's fill goes on from it), 12 铰点偏距
// and 13 铰点高差 (the hinge, where the slope leaves the road: its distance
// from the centre line and its height above the profile's; both blank: the
// outer edge of the cross-section).
//
// One row a stage, from the hinge outwards. A row with the first four cells
// blank is the next stage of the row above; the ditch and hinge cells belong
// to a range's first row. Rows count from row 1 up to the first blank 坡率.
// Where two ranges of one side and kind hold a station, the later one wins.
#include "core/road/roadside.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace survey {

class StationEquations;
class TextTable;

namespace SlopeColumn {
enum : int {
    From,
    To,
    Side,
    Kind,
    Ratio,
    Height,
    BermWidth,
    BermFall,
    DitchWidth,
    DitchDepth,
    DitchInnerRatio,
    DitchOuterRatio,
    HingeOffset,
    HingeHeight,
    Count
};
}

// Fill slopes fall from the hinge to the toe (坡脚), cut slopes rise from the
// hinge to the top (坡口).
enum class SlopeKind { Fill, Cut };

inline QString SlopeKindText(SlopeKind kind)
{
    return kind == SlopeKind::Fill ? QStringLiteral("填方") : QStringLiteral("挖方");
}
// The name of the point where the slope meets the ground.
inline QString CatchPointName(SlopeKind kind)
{
    return kind == SlopeKind::Fill ? QStringLiteral("坡脚") : QStringLiteral("坡口");
}

struct SlopeStage {
    double ratio = 1;             // m of 1:m
    std::optional<double> height; // none: the last stage, without end
    double bermWidth = 0;         // of the berm after it, metres
    double bermFall = 0;          // %, rising outwards positive
    int row = 0;
};

struct SlopeDitch {
    double bottomWidth = 0;
    double depth = 0;
    double innerRatio = 1; // the side towards the road
    double outerRatio = 1; // the side towards the slope
};

// A hinge given in the table: distance from the centre line, and height
// above the profile's height at the station.
struct GivenHinge {
    double offset = 0;
    double height = 0;
};

struct SlopeRule {
    double from = 0; // internal stations
    double to = 0;
    RoadSide side = RoadSide::Left;
    SlopeKind kind = SlopeKind::Fill;
    std::vector<SlopeStage> stages; // from the hinge outwards
    std::optional<SlopeDitch> ditch;
    std::optional<GivenHinge> hinge;
    int row = 0; // its first table row
};

struct SlopeDesign {
    std::vector<SlopeRule> rules;
};

// The largest ratio, stage height, berm width and ditch size read: a slope of
// 1:100 or a stage of 100 m is a typing slip.
constexpr double MaxSlopeRatio = 100;
constexpr double MaxStageHeight = 100;
constexpr double MaxBermWidth = 100;
constexpr double MaxBermFall = 100; // %
constexpr double MaxDitchSize = 20;
// A given hinge lies within this distance of the centre line and height of the profile.
constexpr double MaxHingeOffset = 1000;
constexpr double MaxHingeHeight = 100;

QStringList SlopeTableHeader();
// The header and an example over stations 0 to 100000, both sides: fill
// 1:1.5 for 8 m, a 2 m berm, then 1:1.75; cut with a ditch 0.6 m wide and deep
// with 1:1 sides, 1:0.75 for 8 m, a 2 m berm, then 1:1.
std::unique_ptr<TextTable> MakeExampleSlopeTable();

// Throws CalcError naming the row and column of a cell that does not read,
// a range whose end lies before its start, a stage after one without height,
// a berm after the last stage, a ditch on a fill, or a hinge half given.
SlopeDesign ReadSlopeDesign(const TextTable &table, const StationEquations &equations);

// The rule of a side and kind at an internal station; nullptr where none holds it.
const SlopeRule *SlopeRuleAt(const SlopeDesign &design, RoadSide side, SlopeKind kind, double station);

} // namespace survey
