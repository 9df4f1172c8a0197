#pragma once
// The design slope of one side as a line from the hinge outwards, and where
// it meets a ground line: the catch point, 坡脚 of a fill or 坡口 of a cut.
//
//   slope rule (slopetable.h) + hinge -> MakeSlopeLine -> segments: the
//     ditch's three sides, then stage, berm, stage, ...
//   + ground line -> CatchOnGround -> offset and height of the catch point,
//     and the segment it lies on
//
// Offsets here are distances from the centre line on the side, growing
// outwards, in metres; heights in the profile's metres. A stage of 1:m falls
// (fill) or rises (cut) one metre over m metres outwards.
//
//   SlopeRule fill;                   // one stage 1:1.5 without end
//   fill.kind = SlopeKind::Fill;
//   fill.stages = {SlopeStage{1.5, std::nullopt, 0, 0, 1}};
//   const SlopeLine s = MakeSlopeLine(fill, {5.0, 100.0});
//   CatchOnGround(s, GroundLine::Level(98)).offset; // 8: 2 m down over 3 m
#include "core/road/slopetable.h"

#include <vector>

namespace survey {

struct SlopeVertex {
    double offset = 0; // from the centre line, outwards
    double height = 0;
};

enum class SlopeSegmentKind { DitchInner, DitchBottom, DitchOuter, Stage, Berm };

struct SlopeSegment {
    SlopeSegmentKind kind = SlopeSegmentKind::Stage;
    int stage = 0; // 1-based: the stage, or the stage a berm follows; 0 for the ditch
    SlopeVertex start;
    SlopeVertex end;       // for an endless stage, one metre of height out
    bool endless = false;  // the last stage without height: runs on past `end`
};

struct SlopeLine {
    SlopeKind kind = SlopeKind::Fill;
    SlopeVertex hinge;
    std::vector<SlopeSegment> segments; // from the hinge outwards, none of zero length; a ditch wall may stand upright
    size_t firstSlope = 0; // the first segment after the ditch: where the search starts
    // The start of the slope proper: the hinge, or the ditch's outer top.
    SlopeVertex slopeStart() const { return firstSlope < segments.size() ? segments[firstSlope].start : hinge; }
    // The last stage's end; for an endless stage, its start.
    SlopeVertex reach() const;
    // The design height at an offset beyond the hinge; an endless stage runs on,
    // a stage with an end is continued at its grade; at an upright ditch wall,
    // the wall's top.
    double heightAt(double offset) const;
};

SlopeLine MakeSlopeLine(const SlopeRule &rule, SlopeVertex hinge);
// A cut's ditch with the fill rule's stages hung from its outer top: the bank
// beyond a ditch dug where the ground falls below the ditch's top is built up.
SlopeLine BankFillLine(const SlopeLine &cut, const SlopeRule &fill);

// The ground across one side: vertices by offset outwards. Beyond its first
// and last vertex the ground is either unknown, or continued at the grade of
// its end segment (level with a single vertex).
class GroundLine {
public:
    GroundLine(std::vector<SlopeVertex> vertices, bool continued);
    static GroundLine Level(double height) { return GroundLine({{0, height}}, true); }
    // Through a vertex at a grade (height per metre outwards).
    static GroundLine Through(SlopeVertex v, double grade)
    {
        return GroundLine({v, {v.offset + 1, v.height + grade}}, true);
    }

    const std::vector<SlopeVertex> &vertices() const { return m_vertices; }
    bool continued() const { return m_continued; }
    bool covers(double offset) const;
    // The height at an offset it covers.
    double heightAt(double offset) const;

private:
    std::vector<SlopeVertex> m_vertices; // by offset, none twice
    bool m_continued = false;
};

struct CatchPoint {
    double offset = 0;
    double height = 0;
    size_t segment = 0; // into SlopeLine::segments; the first slope segment at its start
};

// Whether the ground at the hinge lies above the hinge (a cut) or below it (a
// fill); level with it counts as a cut. Throws CalcError when the ground does
// not reach the hinge.
SlopeKind KindAtHinge(SlopeVertex hinge, const GroundLine &ground);

// The first point outwards from the slope's start where the design slope
// reaches the ground: a cut slope rises to it, a fill slope falls to it.
// Throws CalcError when the ground ends first (naming where), or when the
// ground is not met within the stages (naming the last stage's reach).
CatchPoint CatchOnGround(const SlopeLine &slope, const GroundLine &ground);

} // namespace survey
