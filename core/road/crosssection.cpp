#include "core/road/crosssection.h"
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/road/roaddesign.h"
#include "core/road/sectiontable.h"

#include <algorithm>
#include <cmath>

namespace survey {
namespace {

double Lerp(double a, double b, double u) { return a + (b - a) * u; }

// The template parts of one side: the range holding the station, or the
// linear transition between the ranges before and after it.
std::vector<SectionPart> TemplatePartsAt(const RoadDesign &road, RoadSide side, double x)
{
    const SectionTemplate *holding = nullptr;
    const SectionTemplate *before = nullptr;
    const SectionTemplate *after = nullptr;
    for (const SectionTemplate &t : road.templates) {
        if (t.side != side)
            continue;
        if (t.from <= x && x <= t.to)
            holding = &t; // the last range holding the station wins
        else if (t.to < x && (!before || t.to >= before->to))
            before = &t;
        else if (t.from > x && (!after || t.from < after->from))
            after = &t;
    }
    if (holding)
        return holding->parts;
    if (!before || !after)
        throw CalcError(QStringLiteral("里程%1不在标准横断面表%2侧的范围内")
                            .arg(road.stationText(x), RoadSideText(side)));
    const double u = (x - before->to) / (after->from - before->to);
    const size_t n = std::max(before->parts.size(), after->parts.size());
    std::vector<SectionPart> parts(n);
    for (size_t k = 0; k < n; ++k) {
        const SectionPart *a = k < before->parts.size() ? &before->parts[k] : nullptr;
        const SectionPart *b = k < after->parts.size() ? &after->parts[k] : nullptr;
        SectionPart &p = parts[k];
        p = a ? *a : *b;
        p.width = Lerp(a ? a->width : 0, b ? b->width : 0, u);
        p.crossFall = Lerp(a ? a->crossFall : b->crossFall, b ? b->crossFall : a->crossFall, u);
    }
    return parts;
}

// The sum of width * fall over the first `count` parts: the height gained
// from the centre to the outer edge of part count - 1, metres.
double Rise(const std::vector<double> &widths, const std::vector<double> &falls, size_t count)
{
    double h = 0;
    for (size_t k = 0; k < count; ++k)
        h += widths[k] * falls[k] / 100;
    return h;
}

// The height gained from the centre to a distance, over parts of these widths and falls.
double RiseTo(const std::vector<double> &widths, const std::vector<double> &falls, double distance)
{
    double h = 0;
    double at = 0;
    for (size_t k = 0; k < widths.size() && at < distance; ++k) {
        const double w = std::min(widths[k], distance - at);
        h += w * falls[k] / 100;
        at += widths[k];
    }
    return h;
}

struct SideWork {
    std::vector<SectionPart> parts;
    std::vector<double> baseWidths; // before widening
    std::vector<double> widths;
    std::vector<double> widenings;
    std::vector<double> normalFalls;
    std::vector<double> falls;
    std::vector<bool> rotates;
    int firstRotating = -1;
    int lastRotating = -1;
    double centreHeight = 0;

    bool hasBand() const { return firstRotating >= 0; }
    double normalBandFall() const { return normalFalls[static_cast<size_t>(firstRotating)]; }
    // The rotating edge of the side: the outer edge, before widening, of its
    // carriageway when that rotates, else of its outermost rotating part;
    // as a distance from the centre line.
    double rotatingEdge() const
    {
        int last = lastRotating;
        for (size_t k = 0; k < parts.size(); ++k)
            if (rotates[k] && parts[k].name == CarriagewayPart)
                last = static_cast<int>(k);
        double w = 0;
        for (int k = 0; k <= last; ++k)
            w += baseWidths[static_cast<size_t>(k)];
        return w;
    }
    int designPart() const
    {
        for (size_t k = 0; k < parts.size(); ++k)
            if (parts[k].designLine)
                return static_cast<int>(k);
        return -1;
    }
};

double Fall(SideFalls f, RoadSide side) { return side == RoadSide::Left ? f.left : f.right; }

} // namespace

TwoStagePoints TwoStageTurn(const SuperelevationRow &row, SideFalls normal, SideFalls edges)
{
    if (row.form != RunoffForm::TwoStage)
        return {};
    const RoadSide outer = row.leftFull > row.rightFull ? RoadSide::Left : RoadSide::Right;
    const RoadSide inner = OtherSide(outer);
    const double nOuter = Fall(normal, outer);
    const double nInner = Fall(normal, inner);
    const double fullOuter = outer == RoadSide::Left ? row.leftFull : row.rightFull;
    // First stage: the outer side turns until it continues the inner side's
    // plane (its fall the inner side's, mirrored); second: the plane turns.
    const double firstTurn = -nInner - nOuter;
    const double secondTurn = fullOuter + nInner;
    if (!(firstTurn > 0) || !(secondTurn > 0))
        return {};
    // The rotating edge rises at one rate: each stage takes the share of the
    // transition that its rise takes of the whole. The first stage turns the
    // outer side about the centre line (about the outer edge, the centre about
    // it: the same lever); the second turns the plane about the axis, so the
    // lever is the outer edge's distance from the centre line about the
    // centre, the distance between the two rotating edges about an edge.
    const double firstLever = Fall(edges, outer);
    const double secondLever = row.axis == RotationAxis::Centre ? firstLever : firstLever + Fall(edges, inner);
    const double first = firstLever * firstTurn;
    const double whole = first + secondLever * secondTurn;
    if (!(whole > 0))
        return {};
    TwoStagePoints points;
    points.plane = first / whole;
    points.level = nOuter < 0 ? points.plane * (-nOuter) / firstTurn : 0;
    return points;
}

SideFalls SuperelevatedFalls(const SuperelevationRow &row, double p, SideFalls normal, SideFalls edges)
{
    SideFalls linear{Lerp(normal.left, row.leftFull, p), Lerp(normal.right, row.rightFull, p)};
    const TwoStagePoints turn = TwoStageTurn(row, normal, edges);
    if (!(turn.plane > 0))
        return linear;
    const RoadSide outer = row.leftFull > row.rightFull ? RoadSide::Left : RoadSide::Right;
    const double nInner = Fall(normal, OtherSide(outer));
    double fOuter = 0;
    double fInner = 0;
    if (p <= turn.plane) {
        fOuter = Lerp(Fall(normal, outer), -nInner, p / turn.plane);
        fInner = nInner;
    } else {
        const double q = (p - turn.plane) / (1 - turn.plane);
        fOuter = Lerp(-nInner, outer == RoadSide::Left ? row.leftFull : row.rightFull, q);
        fInner = Lerp(nInner, outer == RoadSide::Left ? row.rightFull : row.leftFull, q);
    }
    return outer == RoadSide::Left ? SideFalls{fOuter, fInner} : SideFalls{fInner, fOuter};
}

RoadSectionAt SectionAt(const RoadDesign &road, double profileHeight, double station)
{
    const double x = station;
    SideWork work[2];
    const RoadSide sides[2] = {RoadSide::Left, RoadSide::Right};

    const SuperelevationRow *super = nullptr;
    for (const SuperelevationRow &r : road.superelevation)
        if (r.stations.holds(x))
            super = &r;

    for (int s = 0; s < 2; ++s) {
        SideWork &w = work[s];
        w.parts = TemplatePartsAt(road, sides[s], x);
        for (const SectionPart &p : w.parts) {
            w.baseWidths.push_back(p.width);
            w.normalFalls.push_back(p.crossFall);
            w.rotates.push_back(super && (super->rotatingParts.isEmpty() || super->rotatingParts.contains(p.name)));
        }
        w.widenings.assign(w.parts.size(), 0.0);
        const WideningRow *widening = nullptr;
        for (const WideningRow &r : road.widening)
            if (r.side == sides[s] && r.stations.holds(x))
                widening = &r;
        if (widening) {
            auto it = std::find_if(w.parts.begin(), w.parts.end(),
                                   [&](const SectionPart &p) { return p.name == widening->part; });
            if (it == w.parts.end())
                throw CalcError(QStringLiteral("加宽表第%1行：里程%2处%3侧的标准横断面没有部位“%4”")
                                    .arg(widening->row)
                                    .arg(road.stationText(x), RoadSideText(sides[s]), widening->part));
            w.widenings[static_cast<size_t>(it - w.parts.begin())] = widening->at(x);
        }
        for (size_t k = 0; k < w.parts.size(); ++k) {
            w.widths.push_back(w.baseWidths[k] + w.widenings[k]);
            if (w.rotates[k]) {
                if (w.firstRotating < 0)
                    w.firstRotating = static_cast<int>(k);
                w.lastRotating = static_cast<int>(k);
            }
        }
        w.falls = w.normalFalls;
    }

    // The normal section: each side's centre height from the design line.
    for (int s = 0; s < 2; ++s) {
        const SideWork *marked = work[s].designPart() >= 0 ? &work[s] : work[1 - s].designPart() >= 0 ? &work[1 - s] : nullptr;
        work[s].centreHeight =
            marked ? profileHeight - Rise(marked->baseWidths, marked->normalFalls, static_cast<size_t>(marked->designPart()) + 1)
                   : profileHeight;
    }

    RoadSectionAt section;
    section.station = x;
    section.profileHeight = profileHeight;
    if (super) {
        section.superelevationRow = super->row;
        section.runoffProgress = super->stations.progress(x);
        const RoadSide outer = super->leftFull > super->rightFull ? RoadSide::Left : RoadSide::Right;
        // Each side is given its full cross-fall: a side none of whose parts
        // rotates would keep its normal fall and hide the row.
        for (int s = 0; s < 2; ++s) {
            if (!work[s].hasBand())
                throw CalcError(QStringLiteral("超高表第%1行：里程%2处%3侧没有旋转部位")
                                    .arg(super->row)
                                    .arg(road.stationText(x), RoadSideText(sides[s])));
        }
        const SideFalls normal{work[0].hasBand() ? work[0].normalBandFall() : 0,
                               work[1].hasBand() ? work[1].normalBandFall() : 0};
        const SideFalls edges{work[0].rotatingEdge(), work[1].rotatingEdge()};
        const SideFalls falls = SuperelevatedFalls(*super, section.runoffProgress, normal, edges);
        for (int s = 0; s < 2; ++s) {
            SideWork &w = work[s];
            if (!w.hasBand())
                continue;
            const double band = s == 0 ? falls.left : falls.right;
            for (size_t k = 0; k < w.parts.size(); ++k) {
                const int i = static_cast<int>(k);
                if (w.rotates[k]) {
                    w.falls[k] = band;
                } else if (i > w.lastRotating) {
                    double f = w.normalFalls[k];
                    if (band < 0 && band < f) // where the carriageway falls outwards, no flatter beyond it
                        f = band;
                    if (super->rolloverLimit && band - f > *super->rolloverLimit)
                        f = band - *super->rolloverLimit;
                    w.falls[k] = f;
                }
            }
        }
        // Keep the axis at its normal height.
        double shift = 0;
        if (super->axis != RotationAxis::Centre) {
            const RoadSide axisSide = super->axis == RotationAxis::OuterEdge ? outer : OtherSide(outer);
            const SideWork &w = work[axisSide == RoadSide::Left ? 0 : 1];
            const double edge = w.rotatingEdge();
            shift = RiseTo(w.widths, w.normalFalls, edge) - RiseTo(w.widths, w.falls, edge);
        }
        for (SideWork &w : work)
            w.centreHeight += shift;
    }

    for (int s = 0; s < 2; ++s) {
        const SideWork &w = work[s];
        SideAt &out = s == 0 ? section.left : section.right;
        out.side = sides[s];
        out.centreHeight = checkedFinite(w.centreHeight);
        double at = 0;
        double h = w.centreHeight;
        for (size_t k = 0; k < w.parts.size(); ++k) {
            PartAt p;
            p.name = w.parts[k].name;
            p.width = w.widths[k];
            p.widening = w.widenings[k];
            p.crossFall = w.falls[k];
            p.normalFall = w.normalFalls[k];
            p.rotates = w.rotates[k];
            p.layers = w.parts[k].layers;
            p.inner = at;
            p.innerHeight = checkedFinite(h);
            at += p.width;
            h += p.width * p.crossFall / 100;
            p.outer = checkedFinite(at);
            p.outerHeight = checkedFinite(h);
            out.parts.push_back(p);
        }
    }
    return section;
}

} // namespace survey
