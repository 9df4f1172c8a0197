#pragma once
// Ground cross-sections (地面线) for slope staking, read from the text the
// road design programs write (HDM), or gathered from measured points.
//
// The text: a line "BEGIN,station" starts a section (a displayed station,
// metres or a K-text; further fields are ignored), then one line
// "offset,height" a ground point (offset from the centre line, left
// negative). Blank lines are skipped; commas may be full-width, and blanks or
// tabs may stand between the fields.
//
//   BEGIN,K0+100
//   -18.5,281.20
//   0,283.10
//   12,284.75
//
// Measured points (X, Y, H) become sections through the inverse search: a
// run of points whose stations lie within `tolerance` of the run's first
// makes one section, at their mean station.
#include "core/road/slopestake.h"

#include <QString>
#include <vector>

namespace survey {

class StationEquations;

// Throws CalcError naming the line of the first that does not read, a point
// before any BEGIN, a section without points or with one offset twice.
std::vector<GroundSection> ReadGroundSections(const QString &text, const StationEquations &equations);
// The same from a file (at most MaxGridFileBytes, UTF-8 or GB18030); the
// failure names the file.
std::vector<GroundSection> LoadGroundSections(const QString &fileName, const StationEquations &equations);

struct GroundShot {
    QString name;
    double x = 0;
    double y = 0;
    double h = 0;
};
struct ShotLeftOut {
    int index = 0; // into the shots
    QString why;
};
struct GatheredSections {
    std::vector<GroundSection> sections; // line: the 1-based index of its first shot
    std::vector<ShotLeftOut> leftOut;    // off the line
};
// Within 0.5 m of station: the shots of one cross-section taken across the road.
constexpr double DefaultShotGrouping = 0.5;
GatheredSections GatherGroundSections(const CentreLine &line, const std::vector<GroundShot> &shots,
                                      double tolerance = DefaultShotGrouping);

} // namespace survey
