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
#include "core/inverse.h"

#include <QString>

namespace survey {

class CentreLine;
class TextTable;

inline const QString LeftSideText = QStringLiteral("左侧");
inline const QString RightSideText = QStringLiteral("右侧");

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

// The side an inverse offset text points to: "左侧" for "左...", "右侧" for
// "右...", otherwise the current side unchanged.
QString SideFromOffsetText(const QString &offsetText, const QString &currentSide);

// The verdict text of a section offset text: "欠挖"/"超挖" followed by the
// offset as written after the first four characters; the prefix is empty for
// any other first character.
QString ExcavationVerdict(const QString &sectionOffsetText);

struct ExcavationResult {
    // Base point texts as copied from the route search, and the side chosen.
    QString X0, Y0, Z0, side;
    SectionTexts section;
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
// point and side from its texts, transform, inverse search on the section
// outline, verdict. Throws CalcError when a step fails, also where a step
// would only have said so on its own: an empty route or section table, or a
// route result of "点不在线路范围内" (base point texts that are no numbers).
// A section result of "点不在线路范围内" is a result: all three texts say so.
ExcavationResult RunExcavation(const CentreLine &route, const TextTable &profile, const CentreLine &section,
                               const QString &xa, const QString &ya, const QString &za,
                               const InverseHooks &routeHooks = {}, const InverseHooks &sectionHooks = {});

} // namespace survey
