#pragma once
// The intersection-point (交点, JD) method: a line given by its start point,
// its intersection points with the radius and transition lengths laid into
// each, and its end point becomes a curve element table.
//
//   start, JD1 .. JDn, end -> per JD: deflection, T1, T2, curve lengths,
//   external distance, main points ZH HY QZ YH HZ -> element rows
//   (straight, transition in, arc, transition out per JD)
//
// Coordinates X (northing), Y (easting) in metres, azimuths in degrees from +X
// towards +Y. The tangent lengths of unequal transitions are
//   T1 = (R + p1) tan(a/2) + q1 - (p1 - p2) / sin a
//   T2 = (R + p2) tan(a/2) + q2 + (p1 - p2) / sin a
// with the shifts p, q of each transition taken from the exact clothoid
// (ShiftForTransition), so a generated table closes on itself to far below a
// millimetre.
//
// Example: one JD turning 90° right, R 300 with 60 m transitions either side.
//   JdLine line{0, 0, 1000, {}, 0, 1000};                  // start X, Y, station; JDs; end X, Y
//   line.points.push_back({"JD1", 500, 500, 300, 60, 60}); // name, X, Y, R, Ls1, Ls2
//   const JdResult result = ComputeJdLine(line); // throws CalcError naming the JD at fault
//   const JdCurve &jd1 = result.curves.front();  // deflection 90, t1 = t2 330.490, zh, hz, ...
//   // result.elementRows: straight, transition, arc, transition, straight, as element table rows
#include "core/line/elementtable.h"
#include "core/base/planepoint.h"
#include "core/base/stationrange.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace survey {

// The largest coordinate read, metres, either sign: that of every design file.
constexpr double MaxJdCoordinate = MaxCoordinate;
// The largest station, metres, either sign: K100000+000, more than twice round
// the earth. Below it a station written to 15 significant digits still holds
// the tenth of a micrometre, so every row the method writes keeps its length
// in the element file.
constexpr double MaxJdStation = 1.0e8;
// The largest radius and transition length, metres: the longest element the
// engine reads (MaxElementLength). No road curve has a radius of a thousand
// kilometres, and within it T, E and the shifts stay finite.
constexpr double MaxJdLength = MaxElementLength;
// The most JDs in one line. Ten thousand intersection points are thousands of
// kilometres of road; a file with more is no JD table (a survey point list
// read as one), and its element rows would take gigabytes.
constexpr int MaxJdPoints = 10000;

struct JdPoint {
    QString name;
    double x = 0;
    double y = 0;
    double radius = 0;    // of the circular arc, > 0
    double spiralIn = 0;  // Ls1, 0 for none
    double spiralOut = 0; // Ls2, 0 for none
};

struct JdLine {
    double startX = 0;
    double startY = 0;
    double startStation = 0;
    std::vector<JdPoint> points;
    double endX = 0;
    double endY = 0;
};

// The curve elements of one JD as a design table lists them.
struct JdCurve {
    QString name;
    double deflection = 0;  // degrees, positive turning right
    double radius = 0;
    double spiralIn = 0;
    double spiralOut = 0;
    double t1 = 0;          // tangent length on the incoming side
    double t2 = 0;          // on the outgoing side
    double arcLength = 0;   // circular part Ly
    double curveLength = 0; // Ls1 + Ly + Ls2
    double external = 0;    // JD to the circle, towards its centre
    double jdStation = 0;   // ZH + T1
    double zh = 0, hy = 0, qz = 0, yh = 0, hz = 0; // stations; QZ = ZH + L/2
    PlanePoint zhPoint, hyPoint, yhPoint, hzPoint;
    double straightBefore = 0; // straight from the previous HZ (or the start) to ZH
};

struct JdResult {
    std::vector<JdCurve> curves;
    QList<QStringList> elementRows; // the nine cells of each element row
    double endStation = 0;
    double straightAfter = 0;        // last HZ to the end point
};

// Throws CalcError naming the JD (or 起点, 终点) and the value when a
// coordinate lies beyond MaxJdCoordinate, a station beyond MaxJdStation, a
// radius is not positive, a radius or transition length exceeds MaxJdLength, a
// transition is negative or shorter than a micrometre, a JD does not turn, the
// transitions turn further than the JD, an arc would be shorter than a
// micrometre (a radius too small), a curve's tangent overlaps the previous
// one's (or the start or end), a row would be longer than MaxElementLength, or
// the line has more than MaxJdPoints JDs.
//
// When the transitions take up the JD's whole turn (Ls1 + Ls2 = 2·R·α, to
// within a micrometre of arc and 1e-7° of turn) the curve has no arc row: the
// first transition ends where the second begins.
JdResult ComputeJdLine(const JdLine &line);

} // namespace survey
