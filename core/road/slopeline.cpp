/*
 * Builds the side slope as a chain of straight segments outwards from the hinge and finds where it
 * meets the ground. A cut may start with a ditch, and BankFillLine keeps that ditch but sends fill
 * stages down from its outer edge. firstSlope marks where the ditch ends in the segment list, and
 * CatchOnGround starts its search there. GroundLine keeps its vertices sorted by offset; its
 * heightAt extends the end pieces, so covers has to be asked first.
 */
#include "core/road/slopeline.h"
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace survey {
namespace {

QString Metres(double v) { return FormatGeneral(Round3(v)); }

// Appends a segment from the line's last vertex by a run and a rise; one of
// zero length (a berm of width 0, a ditch without bottom) is left out. A
// ditch wall of ratio 0 stands upright: no run, but its rise counts.
void Append(SlopeLine &line, SlopeSegmentKind kind, int stage, double run, double rise, bool endless = false)
{
    const SlopeVertex from = line.segments.empty() ? line.hinge : line.segments.back().end;
    if (run == 0 && rise == 0)
        return;
    SlopeSegment s;
    s.kind = kind;
    s.stage = stage;
    s.start = from;
    s.end = {checkedFinite(from.offset + run), checkedFinite(from.height + rise)};
    s.endless = endless;
    line.segments.push_back(s);
}

// The rule's stages and berms from the line's last vertex.
void AppendStages(SlopeLine &line, const SlopeRule &rule)
{
    const double up = rule.kind == SlopeKind::Cut ? 1 : -1;
    for (size_t k = 0; k < rule.stages.size(); ++k) {
        const SlopeStage &s = rule.stages[k];
        const int stage = static_cast<int>(k) + 1;
        if (s.height) {
            Append(line, SlopeSegmentKind::Stage, stage, s.ratio * *s.height, up * *s.height);
        } else {
            // A stage without height is stored as a one-metre sample, the ratio out and 1 up or
            // down, that only fixes its direction. Nothing can follow a slope without end, so the
            // loop stops.
            Append(line, SlopeSegmentKind::Stage, stage, s.ratio, up, true);
            break;
        }
        // A berm lies only between two stages, so the last stage's is not drawn. Its fall is not
        // turned by `up`: 2 m at 3 % rises 0.06 m in cut and fill alike.
        if (k + 1 < rule.stages.size())
            Append(line, SlopeSegmentKind::Berm, stage, s.bermWidth, s.bermWidth * s.bermFall / 100);
    }
}

// An upright piece (a ditch wall of ratio 0) has the height of its start.
double Interpolate(SlopeVertex a, SlopeVertex b, double offset)
{
    // Also keeps a zero run out of the division below. An offset outside a..b is extended along
    // the same straight line, which endless stages and continued ground depend on.
    if (!(b.offset > a.offset))
        return a.height;
    return a.height + (b.height - a.height) * (offset - a.offset) / (b.offset - a.offset);
}

} // namespace

SlopeLine MakeSlopeLine(const SlopeRule &rule, SlopeVertex hinge)
{
    SlopeLine line;
    line.kind = rule.kind;
    line.hinge = hinge;
    if (rule.ditch && rule.kind == SlopeKind::Cut) {
        const SlopeDitch &d = *rule.ditch;
        Append(line, SlopeSegmentKind::DitchInner, 0, d.innerRatio * d.depth, -d.depth);
        Append(line, SlopeSegmentKind::DitchBottom, 0, d.bottomWidth, 0);
        Append(line, SlopeSegmentKind::DitchOuter, 0, d.outerRatio * d.depth, d.depth);
        // Counted after the appends because pieces of zero length are left out: a sloped ditch
        // with bottom width 0 gives 2, not 3.
        line.firstSlope = line.segments.size();
    }
    AppendStages(line, rule);
    return line;
}

SlopeLine BankFillLine(const SlopeLine &cut, const SlopeRule &fill)
{
    SlopeLine line;
    line.kind = SlopeKind::Fill;
    line.hinge = cut.hinge;
    line.segments.assign(cut.segments.begin(), cut.segments.begin() + static_cast<std::ptrdiff_t>(cut.firstSlope));
    line.firstSlope = line.segments.size();
    SlopeRule stages = fill;
    // Forced on the copy so that the stages go down whatever kind the rule came with.
    stages.kind = SlopeKind::Fill;
    AppendStages(line, stages);
    return line;
}

SlopeVertex SlopeLine::reach() const
{
    // The end of an endless stage is only its one-metre sample, so its start is the last real
    // vertex.
    const SlopeSegment &last = segments.back();
    return last.endless ? last.start : last.end;
}

double SlopeLine::heightAt(double offset) const
{
    if (offset <= segments.front().start.offset)
        return segments.front().start.height;
    const SlopeSegment *on = nullptr;
    for (const SlopeSegment &s : segments) {
        if (s.start.offset > offset)
            break;
        if (offset > s.end.offset)
            continue;
        // At an upright ditch wall the line is its top: the hinge, or where
        // the slope starts, rather than the ditch's bottom beside it.
        if (!(s.end.offset > s.start.offset))
            return std::max(s.start.height, s.end.height);
        // The search goes on after a hit, as an upright wall may start at this very offset: a
        // bottom from 5 to 5.4 matches 5.4 first, but the wall there then decides.
        if (!on)
            on = &s;
    }
    if (!on)
        on = &segments.back();
    return checkedFinite(Interpolate(on->start, on->end, offset));
}

GroundLine::GroundLine(std::vector<SlopeVertex> vertices, bool continued)
    : m_vertices(std::move(vertices)), m_continued(continued)
{
    // Stable, so that vertices at one offset keep their given order and the erase below keeps the
    // first given.
    std::stable_sort(m_vertices.begin(), m_vertices.end(),
                     [](const SlopeVertex &a, const SlopeVertex &b) { return a.offset < b.offset; });
    // Two vertices at one offset: the first stands.
    m_vertices.erase(std::unique(m_vertices.begin(), m_vertices.end(),
                                 [](const SlopeVertex &a, const SlopeVertex &b) { return a.offset == b.offset; }),
                     m_vertices.end());
}

bool GroundLine::covers(double offset) const
{
    if (m_vertices.empty())
        return false;
    return m_continued || (m_vertices.front().offset <= offset && offset <= m_vertices.back().offset);
}

double GroundLine::heightAt(double offset) const
{
    if (m_vertices.size() == 1)
        return m_vertices.front().height;
    auto after = std::upper_bound(m_vertices.begin(), m_vertices.end(), offset,
                                  [](double o, const SlopeVertex &v) { return o < v.offset; });
    // Beyond either end the nearest pair is kept and extended: with vertices at 0 and 10, offset
    // 12 lies 1.2 of the way along.
    if (after == m_vertices.begin())
        after = m_vertices.begin() + 1;
    else if (after == m_vertices.end())
        after = m_vertices.end() - 1;
    return checkedFinite(Interpolate(*(after - 1), *after, offset));
}

SlopeKind KindAtHinge(SlopeVertex hinge, const GroundLine &ground)
{
    if (!ground.covers(hinge.offset))
        throw CalcError(QStringLiteral("地面线未到铰点（距中线%1米）").arg(Metres(hinge.offset)));
    return ground.heightAt(hinge.offset) >= hinge.height ? SlopeKind::Cut : SlopeKind::Fill;
}

CatchPoint CatchOnGround(const SlopeLine &slope, const GroundLine &ground)
{
    const double sign = slope.kind == SlopeKind::Cut ? 1 : -1;
    // Above zero while the ground lies beyond the slope (above a cut, below a fill).
    const auto gap = [&](size_t i, double u) {
        const SlopeSegment &s = slope.segments[i];
        return sign * (ground.heightAt(u) - Interpolate(s.start, s.end, u));
    };
    const auto groundEnds = [&](double u) {
        return CalcError(QStringLiteral("地面线到距中线%1米为止，未与边坡相交").arg(Metres(u)));
    };
    const SlopeVertex start = slope.slopeStart();
    if (!ground.covers(start.offset))
        throw groundEnds(ground.vertices().empty() ? start.offset : ground.vertices().back().offset);

    const std::vector<SlopeVertex> &g = ground.vertices();
    double p = start.offset;
    double gp = gap(slope.firstSlope, p);
    // The slope starts at or past the ground already, so its start is the catch point.
    if (gp <= 0)
        return {start.offset, start.height, slope.firstSlope};
    for (size_t i = slope.firstSlope; i < slope.segments.size(); ++i) {
        const SlopeSegment &s = slope.segments[i];
        const double end = s.endless ? std::numeric_limits<double>::infinity() : s.end.offset;
        gp = gap(i, p);
        while (p < end) {
            // The next break of either line.
            double q = end;
            // The vertices are sorted, so the first beyond p is the nearest. Up to the next break
            // both lines are straight and the gap changes evenly, so its value at q tells whether
            // they cross.
            for (const SlopeVertex &v : g)
                if (v.offset > p) {
                    q = std::min(q, v.offset);
                    break;
                }
            // Stops before the gap is read past the last vertex, where heightAt would answer with
            // extended ground.
            if (!ground.continued() && p >= g.back().offset)
                throw groundEnds(g.back().offset);
            if (std::isinf(q)) {
                // Both lines run straight on: the gap closes if it shrinks.
                const double shrink = gap(i, p + 1) - gp;
                // shrink is the gap's change per metre: a gap of 3 with -0.5 closes 6 m beyond p,
                // while 0 or more never closes it. The one-metre sample makes the offset
                // difference in the message the stage's ratio.
                if (!(shrink < 0))
                    throw CalcError(QStringLiteral("边坡第%1级（1:%2，不限坡高）与地面不相交")
                                        .arg(s.stage)
                                        .arg(FormatGeneral(s.end.offset - s.start.offset)));
                const double u = checkedFinite(p - gp / shrink);
                return {u, checkedFinite(Interpolate(s.start, s.end, u)), i};
            }
            const double gq = gap(i, q);
            if (gq <= 0) {
                // Gaps of 3 at offset 10 and -1 at 14 put the crossing at 10 + 4 * 3 / 4 = 13.
                const double u = checkedFinite(p + (q - p) * gp / (gp - gq));
                return {u, checkedFinite(Interpolate(s.start, s.end, u)), i};
            }
            p = q;
            gp = gq;
        }
    }
    // Only a slope of finite stages gets here, since an endless one returns or throws inside the
    // loop. Ditch pieces carry stage 0 and do not raise the count.
    const SlopeVertex r = slope.reach();
    int stages = 0;
    for (const SlopeSegment &s : slope.segments)
        stages = std::max(stages, s.stage);
    throw CalcError(QStringLiteral("地面与边坡在%1级之内不相交：最后一级%2在距中线%3米、高程%4处")
                        .arg(stages)
                        .arg(slope.kind == SlopeKind::Cut ? QStringLiteral("坡顶") : QStringLiteral("坡脚"),
                             Metres(r.offset), Metres(r.height)));
}

} // namespace survey
