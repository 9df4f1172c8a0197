#pragma once
// Slope staking (边坡放样): where the side slopes meet the ground, for a
// measured point on the ground near the catch point, or for a whole ground
// section.
//
//   measured X, Y, H (+ earlier shots at the station) -> StakeSlopePoint ->
//     station, side, cut or fill, the predicted catch point, how far to move,
//     the cut or fill at the point, the break points back to the hinge
//   ground section (station, offsets and heights) -> CatchPointsOfSection ->
//     the catch point of each side with its X and Y
//
// Offsets in results are distances from the centre line on the point's side
// (outwards positive), metres; heights in the profile's metres. The hinge is
// the outer edge of the cross-section (crosssection.h), or the slope table's
// given hinge.
//
// The prediction from a measured point iterates: the first trial takes the
// ground as level through the point; each further trial takes it as the
// straight line from the point to the ground at the last trial's catch
// point, the ground being the line through the shots at the station (level
// with a single shot, continued at the grade of its end segments). It stops
// when two trials' catch points lie within SlopeTrialTolerance, or after
// MaxSlopeTrials trials, unconverged; the catch point is then taken where the
// slope meets the shots' ground line itself, when it does.
#include "core/road/crosssection.h"
#include "core/road/slopeline.h"

#include <optional>
#include <vector>

namespace survey {

class CentreLine;
class TextTable;
struct RoadDesign;

// Trials of the prediction: the secant step closes in within a few trials on
// any ground the shots describe; 30 leave room for a ground that folds.
constexpr int MaxSlopeTrials = 30;
// Half a millimetre: the catch point is shown to the millimetre.
constexpr double SlopeTrialTolerance = 0.0005;
// A guard stake stands outside its catch point, within this many metres.
constexpr double MaxGuardDistance = 100;

// The slope of one side at a section, for a ground line: cut where the ground
// at the hinge is at or above it, else fill; the rule of that kind and its
// hinge. Throws CalcError when the slope table holds no rule of that side and
// kind at the station.
struct SideSlope {
    RoadSide side = RoadSide::Left;
    SlopeKind kind = SlopeKind::Fill;
    const SlopeRule *rule = nullptr;
    SlopeVertex hinge;
};
SideSlope SlopeOfSide(const SlopeDesign &slopes, const RoadSectionAt &section, RoadSide side, const GroundLine &ground,
                      const RoadDesign &road);

// The slope of a side and where it meets the ground. A cut whose ditch's
// outer top stands above the ground there goes on from that top as the
// side's fill (its bank built up), when the table has a fill at the station:
// the catch point is then a 坡脚, and slope.kind and slope.rule the fill's.
struct SideSlopeCatch {
    SideSlope slope;
    SlopeLine line;
    CatchPoint point;
};
SideSlopeCatch CatchOfSide(const SlopeDesign &slopes, const RoadSectionAt &section, RoadSide side,
                           const GroundLine &ground, const RoadDesign &road);

// A break point of the slope between the catch point and the hinge.
struct SlopeBreak {
    enum class Kind { Catch, Hinge, EndOf } kind = Kind::Catch;
    SlopeSegmentKind endOf = SlopeSegmentKind::Stage; // with Kind::EndOf: the segment it ends
    int stage = 0;                                    // of that segment
    SlopeVertex at;
    double back = 0; // horizontal distance from the catch point towards the road
    double rise = 0; // its height less the catch point's
};
// From the catch point back to the hinge.
std::vector<SlopeBreak> SlopeReport(const SlopeLine &slope, const CatchPoint &c);

struct SlopeShot {
    double x = 0;
    double y = 0;
    double h = 0;
};

struct SlopeStakeRequest {
    SlopeShot shot;
    std::vector<SlopeShot> earlier;      // earlier shots at the station: the ground's slope
    std::optional<double> station;       // internal: the station staked; none: the shot's own
    std::optional<double> guardDistance; // 护桩 this far beyond the catch point, metres
};

struct SlopePlanePoint {
    double offset = 0; // from the centre line, outwards
    double x = 0;
    double y = 0;
};

struct SlopeStake {
    double station = 0;     // internal: the section's
    double shotStation = 0; // where the shot's normal meets the line
    double alongLine = 0;   // shotStation - station: positive, the shot lies ahead
    RoadSide side = RoadSide::Left;
    RoadSectionAt section;
    SideSlope slope;
    SlopeLine line;
    double shotOffset = 0; // from the centre line
    double shotHeight = 0;
    // The shots on the shot's side (the shot first), offsets from the centre line.
    std::vector<SlopeVertex> shots;
    CatchPoint catchPoint;
    SlopePlanePoint catchPlane;  // its X and Y at the station
    double moveOut = 0;     // along the normal: positive outwards, negative towards the road
    double fill = 0;        // the slope's height at the shot less the shot's: positive fill
    std::vector<SlopeBreak> report;
    int trials = 0;
    bool converged = false;
    // Unconverged, the catch point was found on the line through the shots
    // directly; false: the last trial's stands.
    bool onShotGround = false;
    std::optional<SlopePlanePoint> guard;
};

// Throws CalcError unless 0 < distance <= MaxGuardDistance.
void CheckGuardDistance(double distance);

// Throws CalcError for a guard distance CheckGuardDistance refuses, a shot
// height CheckedMeasuredHeight refuses, a shot
// off the line's ends or on the road body (not beyond the hinge), a station the road or slope tables do not cover, and a
// ground the slope does not meet (CatchOnGround).
SlopeStake StakeSlopePoint(const CentreLine &line, const TextTable &profile, const RoadDesign &road,
                           const SlopeDesign &slopes, const SlopeStakeRequest &request);

// Shots within this distance (metres) of the last one's station, on its
// side, belong to the station being staked: the surveyor walks along the
// normal, never quite on it.
inline constexpr double SameSlopeStationDistance = 1.0;
// Whether `next` stakes the same station and side as `last`, so that the
// shots of `last` describe its ground.
bool SameSlopeStation(const SlopeStake &last, const SlopeStake &next);

// A ground section: signed offsets (left negative) and heights at a station.
struct GroundPoint {
    double offset = 0;
    double height = 0;
};
struct GroundSection {
    double station = 0; // internal
    std::vector<GroundPoint> points;
    int line = 0; // where it starts in its file, for messages; 0 none
};

struct SideCatch {
    RoadSide side = RoadSide::Left;
    std::optional<QString> failure; // why there is none; the rest holds only without one
    SideSlope slope;
    SlopeLine line;
    CatchPoint point;
    SlopePlanePoint plane;
};
struct SectionCatch {
    double station = 0;
    RoadSectionAt section;
    SideCatch left;
    SideCatch right;
    const SideCatch &side(RoadSide s) const { return s == RoadSide::Left ? left : right; }
};

// The catch point of each side on the ground section, the ground taken as
// given (not continued past its ends). A side that fails carries its reason;
// the station's own failures (off the line, the road tables) are thrown.
SectionCatch CatchPointsOfSection(const CentreLine &line, const TextTable &profile, const RoadDesign &road,
                                  const SlopeDesign &slopes, const GroundSection &ground);

// A station whose own failure CatchPointsOfSection threw: both sides carry it,
// so that a run of sections keeps its place (and a drawn line breaks there).
SectionCatch FailedSectionCatch(double station, const QString &why);

} // namespace survey
