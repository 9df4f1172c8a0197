/*
 * Finds where a road's side slopes meet the ground, either from one measured point or across a
 * whole ground section. Both paths work out the road section at a station, then let CatchOfSide
 * choose the rule, lay out the slope line and cut it with a ground line. The measured point
 * repeats this on straight trial grounds through the shot until the catch offset settles, while a
 * ground section runs it once per side. Side geometry is kept in distances growing outwards; the
 * left-negative sign matters only where plane coordinates or signed input come in. Errors are
 * thrown as CalcError, which the section path keeps per side.
 */
#include "core/road/slopestake.h"
#include "core/base/angles.h"
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/line/alignment.h"
#include "core/line/inverse.h"
#include "core/road/roaddesign.h"
#include "core/road/roadpoint.h"

#include <cmath>

namespace survey {
namespace {

QString Metres(double v) { return FormatGeneral(Round3(v)); }

// Its own inverse: it gives an outward distance its sign, and turns a signed ground offset into an
// outward one. On the left 7.5 becomes -7.5 and -7.5 becomes 7.5.
double Signed(RoadSide side, double offset) { return side == RoadSide::Left ? -offset : offset; }

// The point at a distance from the centre line on a side, at a station.
SlopePlanePoint PlaneAt(const CentreLine &line, double station, RoadSide side, double offset)
{
    const std::optional<StakePoint> c = line.pointAt(station);
    if (!c)
        throw CalcError(StationOutsideLineText);
    // Perpendicular to the tangent, to the right for a positive signed offset.
    const double a = (c->azimuth + 90) * kRadiansPerDegree;
    // X goes with the cosine and Y with the sine. With azimuth 0 the normal points along Y, so 5 m
    // on the right adds 5 to Y and 5 m on the left takes 5 away.
    const double s = Signed(side, offset);
    return {offset, checkedFinite(c->X + s * std::cos(a)), checkedFinite(c->Y + s * std::sin(a))};
}

SlopeVertex EdgeOf(const SideAt &side)
{
    // A side without parts has its edge on the centre line itself, at offset 0.
    if (side.parts.empty())
        return {0, side.centreHeight};
    return {side.parts.back().outer, side.parts.back().outerHeight};
}

// A null rule is allowed and gives the section's edge, so cut or fill can still be judged on a
// side that has no cut rule. A given hinge height is relative to the profile, whereas the edge's
// height comes ready from the section.
SlopeVertex HingeOf(const SlopeRule *rule, const RoadSectionAt &section, RoadSide side)
{
    if (rule && rule->hinge)
        return {rule->hinge->offset, checkedFinite(section.profileHeight + rule->hinge->height)};
    return EdgeOf(section.side(side));
}

InverseResult FoundOnLine(const CentreLine &line, double x, double y)
{
    const InverseResult r = InverseStationValues(line, x, y);
    if (r.emptyTable)
        throw CalcError(EmptyElementTableText);
    if (r.side == LineSide::Outside)
        throw CalcError(OutsideLineText);
    return r;
}

RoadSectionAt SectionOf(const TextTable &profile, const RoadDesign &road, double station)
{
    return SectionAt(road, ProfileHeightAt(profile, station), station);
}

} // namespace

SideSlope SlopeOfSide(const SlopeDesign &slopes, const RoadSectionAt &section, RoadSide side, const GroundLine &ground,
                      const RoadDesign &road)
{
    SideSlope s;
    s.side = side;
    const SlopeRule *cut = SlopeRuleAt(slopes, side, SlopeKind::Cut, section.station);
    const SlopeRule *fill = SlopeRuleAt(slopes, side, SlopeKind::Fill, section.station);
    // Cut or fill is judged at the cut's hinge; the fill's is used if it is a fill.
    s.kind = KindAtHinge(HingeOf(cut, section, side), ground);
    // The rule points into `slopes`, so the design must outlive this result and anything copied
    // from it.
    s.rule = s.kind == SlopeKind::Cut ? cut : fill;
    // Thrown here so that callers may dereference the rule without testing it, as CatchOfSide
    // does.
    if (!s.rule)
        throw CalcError(QStringLiteral("里程%1处%2侧为%3，边坡表没有该里程%2侧的%3边坡")
                            .arg(road.stationText(section.station), RoadSideText(side), SlopeKindText(s.kind)));
    s.hinge = HingeOf(s.rule, section, side);
    return s;
}

SideSlopeCatch CatchOfSide(const SlopeDesign &slopes, const RoadSectionAt &section, RoadSide side,
                           const GroundLine &ground, const RoadDesign &road)
{
    SideSlopeCatch r;
    r.slope = SlopeOfSide(slopes, section, side, ground, road);
    r.line = MakeSlopeLine(*r.slope.rule, r.slope.hinge);
    r.point = CatchOnGround(r.line, ground);
    const SlopeVertex top = r.line.slopeStart();
    // A cut is caught at its very start when the ground there is already below the ditch's top, so
    // that case is told by offset and height together. With a hinge at 5 and a ditch 0.6 wide and
    // deep with 1:1 sides, the top is at 6.8. If it stands at 100 and the ground beyond is level
    // at 99, a 1:1.5 fill from there has its toe at 8.3.
    if (r.slope.kind == SlopeKind::Cut && r.line.firstSlope > 0 && r.point.offset <= top.offset &&
        ground.heightAt(top.offset) < top.height) {
        // Without a fill rule the cut's catch point at the ditch's top stands. With one, kind,
        // rule, line and point change together, but slope.hinge stays the cut's, since the line
        // still begins there.
        if (const SlopeRule *fill = SlopeRuleAt(slopes, side, SlopeKind::Fill, section.station)) {
            r.slope.kind = SlopeKind::Fill;
            r.slope.rule = fill;
            r.line = BankFillLine(r.line, *fill);
            r.point = CatchOnGround(r.line, ground);
        }
    }
    return r;
}

std::vector<SlopeBreak> SlopeReport(const SlopeLine &slope, const CatchPoint &c)
{
    std::vector<SlopeBreak> report;
    // For a catch point at 8, 98 and a hinge at 5, 100 the hinge gets back 3 and rise 2. Seen from
    // a cut's catch point, a lower hinge has a negative rise.
    const auto add = [&](SlopeBreak b) {
        b.back = checkedFinite(c.offset - b.at.offset);
        b.rise = checkedFinite(b.at.height - c.height);
        report.push_back(b);
    };
    SlopeBreak catchPoint;
    catchPoint.at = {c.offset, c.height};
    add(catchPoint);
    // The test comes before the decrement, so segment 2 visits 2, 1, 0 and the unsigned index
    // never wraps inside the body. Each segment's start is also the end of the one before it,
    // which is why the break is named after j - 1.
    for (size_t j = c.segment + 1; j-- > 0;) {
        const SlopeVertex v = slope.segments[j].start;
        if (v.offset >= c.offset) // the catch point lies on this break
            continue;
        SlopeBreak b;
        b.at = v;
        if (j == 0) {
            b.kind = SlopeBreak::Kind::Hinge;
        } else {
            b.kind = SlopeBreak::Kind::EndOf;
            b.endOf = slope.segments[j - 1].kind;
            b.stage = slope.segments[j - 1].stage;
        }
        add(b);
    }
    return report;
}

void CheckGuardDistance(double distance)
{
    // Written as a negated range so that a NaN distance is refused too.
    if (!(distance > 0 && distance <= MaxGuardDistance))
        throw CalcError(QStringLiteral("护桩距离%1米：须大于0且不大于%2米")
                            .arg(FormatGeneral(distance), FormatGeneral(MaxGuardDistance)));
}

bool SameSlopeStation(const SlopeStake &last, const SlopeStake &next)
{
    // Compares the stations staked, not the places where the shots fell, and the limit is
    // inclusive: 100 and 101 still match.
    return last.side == next.side && std::fabs(last.station - next.station) <= SameSlopeStationDistance;
}

SlopeStake StakeSlopePoint(const CentreLine &line, const TextTable &profile, const RoadDesign &road,
                           const SlopeDesign &slopes, const SlopeStakeRequest &request)
{
    if (request.guardDistance)
        CheckGuardDistance(*request.guardDistance);
    CheckedMeasuredHeight(request.shot.h);
    for (const SlopeShot &s : request.earlier)
        CheckedMeasuredHeight(s.h);
    SlopeStake r;
    const InverseResult found = FoundOnLine(line, request.shot.x, request.shot.y);
    r.shotStation = found.station;
    // A given station overrides the shot's own. The shot's offset is still measured on its own
    // normal, and alongLine tells how far apart the two are.
    r.station = request.station ? *request.station : found.station;
    r.alongLine = checkedFinite(r.shotStation - r.station);
    r.side = found.signedOffset > 0 ? RoadSide::Right : RoadSide::Left;
    r.shotOffset = std::fabs(found.signedOffset);
    r.shotHeight = request.shot.h;
    r.section = SectionOf(profile, road, r.station);

    // The ground the shots describe on the shot's side.
    std::vector<SlopeVertex> shots = {{r.shotOffset, r.shotHeight}};
    for (const SlopeShot &s : request.earlier) {
        const InverseResult e = FoundOnLine(line, s.x, s.y);
        // A shot exactly on the centre line counts as left, here as for r.side above. Earlier
        // shots across the centre line are dropped, as they say nothing of this side's ground.
        if ((e.signedOffset > 0) == (r.side == RoadSide::Right))
            shots.push_back({std::fabs(e.signedOffset), s.h});
    }
    r.shots = shots;
    const GroundLine ground(shots, true);
    // The new shot was put in first, so this is the point being staked, wherever the earlier shots
    // lie.
    const SlopeVertex anchor = shots.front();

    // Take a hinge at 5, 100, a fill of 1:1.5, the shot at 10, 98 and an earlier one at 8, 98.4.
    // Level ground gives a catch at 8, the next grade is (98.4 - 98) / (8 - 10) = -0.2, and the
    // second trial gives 7.143. The third has the same grade and the same catch, so it converges.
    double grade = 0; // the first trial: level ground
    double last = 0;
    SlopeKind lastKind = SlopeKind::Fill;
    for (r.trials = 1; r.trials <= MaxSlopeTrials; ++r.trials) {
        const GroundLine trial = GroundLine::Through(anchor, grade);
        const SideSlope slope = SlopeOfSide(slopes, r.section, r.side, trial, road);
        // Tested in each trial, because a new grade can turn cut into fill and the two rules may
        // have different hinges. A shot exactly at the hinge is refused too.
        if (r.shotOffset <= slope.hinge.offset)
            throw CalcError(QStringLiteral("实测点在路基范围内：距中线%1米，%2侧铰点距中线%3米")
                                .arg(Metres(r.shotOffset), RoadSideText(r.side), Metres(slope.hinge.offset)));
        SideSlopeCatch c = CatchOfSide(slopes, r.section, r.side, trial, road);
        r.slope = c.slope;
        r.line = std::move(c.line);
        r.catchPoint = c.point;
        // The first trial has no earlier one to compare with. The kind must agree as well, since a
        // cut and a fill could be caught at nearly the same offset.
        if (r.trials > 1 && std::fabs(r.catchPoint.offset - last) <= SlopeTrialTolerance && lastKind == r.slope.kind) {
            r.converged = true;
            break;
        }
        last = r.catchPoint.offset;
        lastKind = r.slope.kind;
        const double run = r.catchPoint.offset - anchor.offset;
        constexpr double step = 0.001; // metres: the grade at the shot itself
        // With the catch point within a millimetre of the shot the quotient would be unsteady, so
        // the grade is taken from the ground just outside the shot.
        grade = std::fabs(run) > step ? (ground.heightAt(r.catchPoint.offset) - anchor.height) / run
                                      : (ground.heightAt(anchor.offset + step) - anchor.height) / step;
        grade = checkedFinite(grade);
    }
    if (!r.converged) {
        // The loop leaves the counter one past the limit.
        r.trials = MaxSlopeTrials;
        // The trials circle on a ground that folds: the catch point is taken
        // where the slope meets the shots' ground line itself.
        try {
            // Results are stored only after this returns, so a throw leaves the last trial's
            // slope, line and point together.
            SideSlopeCatch c = CatchOfSide(slopes, r.section, r.side, ground, road);
            r.slope = c.slope;
            r.line = std::move(c.line);
            r.catchPoint = c.point;
            r.onShotGround = true;
        } catch (const CalcError &) {
            // that line does not meet the slope either: the last trial stands
        }
    }

    r.catchPlane = PlaneAt(line, r.station, r.side, r.catchPoint.offset);
    r.moveOut = checkedFinite(r.catchPoint.offset - r.shotOffset);
    // In the example above the slope is at 96.667 at offset 10, so the fill is -1.333, a cut, and
    // moveOut is -2.857, towards the road.
    r.fill = checkedFinite(r.line.heightAt(r.shotOffset) - r.shotHeight);
    r.report = SlopeReport(r.line, r.catchPoint);
    if (request.guardDistance)
        r.guard = PlaneAt(line, r.station, r.side, r.catchPoint.offset + *request.guardDistance);
    return r;
}

SectionCatch CatchPointsOfSection(const CentreLine &line, const TextTable &profile, const RoadDesign &road,
                                  const SlopeDesign &slopes, const GroundSection &ground)
{
    // A station off the line fails as a whole, before either side looks for
    // a catch point it could not place.
    if (!line.pointAt(ground.station))
        throw CalcError(StationOutsideLineText);
    SectionCatch c;
    c.station = ground.station;
    c.section = SectionOf(profile, road, ground.station);
    for (RoadSide side : {RoadSide::Left, RoadSide::Right}) {
        SideCatch &s = side == RoadSide::Left ? c.left : c.right;
        s.side = side;
        std::vector<SlopeVertex> vertices;
        // Points of the other side are kept with negative offsets, so the ground line runs on
        // across the centre line. For the left side -7.5 becomes 7.5 and 3 becomes -3.
        for (const GroundPoint &p : ground.points)
            vertices.push_back({Signed(side, p.offset), p.height});
        const GroundLine g(vertices, false);
        try {
            SideSlopeCatch found = CatchOfSide(slopes, c.section, side, g, road);
            s.slope = found.slope;
            s.line = std::move(found.line);
            s.point = found.point;
            s.plane = PlaneAt(line, c.station, side, s.point.offset);
        } catch (const CalcError &e) {
            s.failure = e.message();
        }
    }
    return c;
}

SectionCatch FailedSectionCatch(double station, const QString &why)
{
    SectionCatch c;
    c.station = station;
    // Both sides are set by hand because a SideCatch starts out as left; the section keeps its
    // defaults.
    c.left.side = RoadSide::Left;
    c.right.side = RoadSide::Right;
    c.left.failure = c.right.failure = why;
    return c;
}

} // namespace survey
