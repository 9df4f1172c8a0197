#pragma once
// Tunnel over/under-excavation.
//
// The section's own system: origin at the design base point (X0, Y0, Z0) of
// the measured point's station; Xn is the height above the base point, Yn the
// horizontal distance from it, positive on the right of the route's running
// direction. The section outline is an alignment in that system, running from
// the right foot over the crown to the left foot: a point on the right of it
// (offset "右边距=") lies outside the outline (over-excavation, "超挖"), one on
// the left ("左边距=") inside (under-excavation, "欠挖").
#include "core/line/inverse.h"
#include "core/line/pointcache.h"

#include <QString>
#include <functional>
#include <memory>

namespace survey {

class CentreLine;
class TextTable;

inline const QString LeftSideText = QStringLiteral("左侧");
inline const QString RightSideText = QStringLiteral("右侧");
// The failure of a point whose station no section is assigned to.
inline const QString NoSectionText = QStringLiteral("该里程没有分配断面");

struct SectionPoint {
    double Xn = 0;
    double Yn = 0;
};

// Xn = Za - Z0 and Yn = the horizontal distance (negative on the left side),
// each rounded to the millimetre with halves to even. Throws ArithmeticError
// on a non-finite value.
SectionPoint TransformToSection(double x0, double y0, double z0, double xa, double ya, double za, bool leftSide);

// The texts of the transform window: the six inputs read with ParseNumber in
// the order X0, Y0, Z0, Xa, Ya, Za; the side is left exactly for "左侧".
// Returns Xn and Yn as FormatGeneral texts; throws on any failure.
struct SectionTexts {
    QString Xn;
    QString Yn;
    SectionPoint point; // the same two values as numbers
};
SectionTexts TransformToSectionTexts(const QString &x0, const QString &y0, const QString &z0, const QString &xa,
                                     const QString &ya, const QString &za, const QString &side);

// The transform side list's text of a route side: "左侧", "右侧"; for a
// point off the route the side stays as it was.
QString SideText(LineSide side, const QString &currentSide);

// The verdict text of a section search: "欠挖0.35" (inside the outline, on
// its left), "超挖0.35" (outside, on its right), the distance rounded with
// Round3; OutsideLineText for a point beyond the outline's feet.
QString ExcavationVerdict(const InverseResult &onSection);

// Where the one-click chain stopped, when it did not run to its end. Each is
// a step that the windows report on their own before the chain's own message.
enum class ExcavationStop {
    None,              // the chain ran to its end
    RouteTableEmpty,   // the route has no element rows
    OffTheRoute,       // the point lies beyond the route's ends: no base point
    TransformFailed,   // the section transform failed (a height that is no number, an overflow)
    SectionTableEmpty, // the section outline has no element rows
    NoSection,         // no section is assigned to the route station (a chain given the section by station)
};

// How far the chain got; each step's fields are filled once it is reached.
enum class ExcavationStep { Started, RouteSearched, Transformed, SectionSearched };

struct ExcavationResult {
    ExcavationStep reached = ExcavationStep::Started;
    ExcavationStop stopped = ExcavationStop::None;
    QString failure;      // the stopping failure's own text; empty when the chain ran to its end
    InverseResult onRoute;
    // Base point texts as copied from the route search, and the route side.
    QString X0, Y0, Z0;
    // The base point as the transform reads its texts (once the route search
    // found the point beside the route).
    struct BasePoint {
        double X0 = 0;
        double Y0 = 0;
        double Z0 = 0;
    } base;
    LineSide side = LineSide::Outside;
    SectionTexts section;
    InverseResult onSection;
    QString verdict;       // 超欠挖
    QString routeOffset;   // 实测点位置
    QString routeStation;  // 实测点里程
    ElevationResult elevation; // the profile's answer at the route station

    // The answers as numbers, each rounded like its text (Round3), for batch
    // checks that count and plot them: the route station, the route offset
    // (negative on the left), and the distance from the outline, positive
    // outside it (over-break), negative inside (under-break); underBreak
    // tells the sides apart at a distance of 0. When outsideSection is set
    // the point lies off the outline's ends and the three are 0.
    struct Values {
        double station = 0;
        double routeOffset = 0;
        double amount = 0;
        bool underBreak = false;
        bool outsideSection = false;
    } values;
};

// The whole chain for one measured point: inverse search on the route, base
// point and side from its result, transform, inverse search on the section
// outline, verdict. A step that stops the chain is said in `stopped`, with
// what was reached before it; a section result off the outline is a result:
// all three texts say "点不在线路范围内". Throws CalcError for measured X, Y
// that are no numbers and for unreadable table cells; RunExcavationInto then
// leaves in `r` the steps reached before the failure.
//
// Each text the chain hands on to its next step (the base point, the section
// coordinates) is read back as it stands: the step goes on with the number
// the text says, so the texts shown and the numbers used agree.
void RunExcavationInto(ExcavationResult &r, const CentreLine &route, const TextTable &profile,
                       const CentreLine &section, const QString &xa, const QString &ya, const QString &za,
                       const InverseHooks &routeHooks = {}, const InverseHooks &sectionHooks = {});
ExcavationResult RunExcavation(const CentreLine &route, const TextTable &profile, const CentreLine &section,
                               const QString &xa, const QString &ya, const QString &za,
                               const InverseHooks &routeHooks = {}, const InverseHooks &sectionHooks = {});

// The same chain on numbers, for runs over many points: the measured point
// as ParseNumber reads its texts, every number and stop as RunExcavationInto
// gives them, and no text made (the texts stay empty; the failure's text is
// kept). ExcavationTexts then makes the texts of the steps reached, the ones
// RunExcavationInto gives.
void RunExcavationValues(ExcavationResult &r, const CentreLine &route, const TextTable &profile,
                         const CentreLine &section, double xa, double ya, double za,
                         const InverseHooks &routeHooks = {}, const InverseHooks &sectionHooks = {});
void ExcavationTexts(ExcavationResult &r);

// The points one worker's chains computed on the route and on the section
// outline, kept for its next points (core/line/pointcache.h): a run over many
// points gives each worker one and passes its hooks to every chain.
struct ChainPoints {
    // The route's trial stations of nearby points lie close together; the
    // outline's recur all round it, ring after ring.
    static constexpr int RouteSlotBits = 14;
    PointCache route{RouteSlotBits};
    PointCache section;
    InverseHooks routeHooks()
    {
        InverseHooks h;
        h.points = &route;
        return h;
    }
    InverseHooks sectionHooks()
    {
        InverseHooks h;
        h.points = &section;
        return h;
    }
};

// The section of a route station, for a tunnel whose section changes along
// it: its outline (nullptr when none is assigned there) and where its origin
// lies from the route's base point: axisOffset metres to the right of the
// route's centre line (the tunnel axis, horizontal) and originHeight metres
// above the profile's elevation; and the angle the design turns the section
// by (radians, counter-clockwise looking along the route: its right side up)
// about the pivot (pivotXn, pivotYn) of the section's system.
struct SectionPlace {
    const CentreLine *outline = nullptr;
    double axisOffset = 0;
    double originHeight = 0;
    double rotation = 0;
    double pivotXn = 0;
    double pivotYn = 0;
};
// A point of the outline as its table gives it (upright), where it lies once
// the section is turned as `place` turns it: counter-clockwise by
// place.rotation radians looking up the stations, about (pivotXn, pivotYn).
// RunExcavationValues turns a measured point back the other way.
SectionPoint TurnedWithSection(const SectionPlace &place, double xn, double yn);

// The outline table turned as `place` turns it, for drawing: each element's
// start point turned, its start azimuth less the rotation; lengths, turns and
// radii as they are. A row that does not read is copied unchanged.
std::unique_ptr<TextTable> TurnedOutlineTable(const TextTable &outline, const SectionPlace &place);

// Asked with the route station rounded to the millimetre, as its text shows it.
using SectionAtStation = std::function<SectionPlace(double station)>;
// RunExcavationValues with the section picked by the point's route station;
// a station without a section stops the chain after the transform with
// ExcavationStop::NoSection, and nothing is judged. The section coordinates
// are those from the section's origin: the transform's Xn less the origin's
// height, its Yn less the axis offset, rounded to the millimetre again; in a
// turned section, that point turned back by the rotation about the pivot
// (so it is judged on the outline as its table gives it), rounded again.
void RunExcavationValues(ExcavationResult &r, const CentreLine &route, const TextTable &profile,
                         const SectionAtStation &sectionAt, double xa, double ya, double za,
                         const InverseHooks &routeHooks = {}, const InverseHooks &sectionHooks = {});

} // namespace survey
