#pragma once
// A generated tunnel on the example route: two outlines (A, a half circle;
// B, walls under a half circle) assigned by displayed stations across a
// short chain, and points placed in the section system of a station. Shared
// by the section tests of the core and of the command-line tool.
#include "core/designdata/exampletables.h"
#include "core/files/gridfile.h"
#include "core/files/texttable.h"
#include "core/line/alignment.h"
#include "core/base/numberformat.h"
#include "core/profile/profile.h"
#include "core/stations/stationequations.h"
#include "core/tunnel/sectionlibrary.h"
#include "core/tunnel/scanpoints.h"

#include <cmath>
#include <numbers>

namespace sectionfixture {

using namespace survey;
constexpr double kPi = std::numbers::pi;
constexpr double kMillimetre = 0.001 + 1e-9; // a millimetre, met exactly where two roundings add up

inline QStringList OutlineHeader()
{
    return {"曲线说明", "起点桩号", "终点桩号", "起点X", "起点Y", "切线角", "转向", "起点半径", "终点半径"};
}

// Outline A: a half circle of radius 5.5 about (Xn 1.5, Yn 0).
constexpr double kRadiusA = 5.5;
constexpr double kCentreA = 1.5;
inline QList<QStringList> OutlineA()
{
    return {OutlineHeader(), {"拱", "0", FormatGeneral(kPi * kRadiusA), "1.5", "5.5", "0", "左", "5.5", "5.5"}};
}

// Outline B: walls of 2 m from the road up, a half circle of radius 6 about
// (Xn 2, Yn 0) over them.
constexpr double kRadiusB = 6;
constexpr double kWallB = 2;
inline QList<QStringList> OutlineB()
{
    const QString arcEnd = FormatGeneral(kWallB + kPi * kRadiusB);
    const QString end = FormatGeneral(kWallB + kPi * kRadiusB + kWallB);
    return {OutlineHeader(),
            {"右墙", "0", "2", "0", "6", "0", "无", "0", "0"},
            {"拱", "2", arcEnd, "2", "6", "0", "左", "6", "6"},
            {"左墙", arcEnd, end, "2", "-6", "180", "无", "0", "0"}};
}

// A short chain at internal 200: displayed stations after it are 50 more.
inline StationEquations ShortChain()
{
    StationEquation e;
    e.back = 200;
    e.ahead = 250;
    e.row = 1;
    return StationEquations({e});
}

// Internal 100-150 A (Ⅴ), 150-240 B (Ⅳ), 240-250 A thinner; 250-260
// uncovered; 260-300 B with its axis 1.5 m right of the route and its origin
// 0.3 m above the profile.
constexpr double kAxisOffset = 1.5;
constexpr double kOriginHeight = 0.3;
inline std::unique_ptr<TextTable> AssignmentTable()
{
    auto t = MakeSectionAssignmentTable();
    const QList<QStringList> rows = {{"K0+100", "K0+150", "A", "Ⅴa", "0.45", "0.25", "0.1"},
                                     {"K0+150", "K0+290", "B", "Ⅳa", "0.35", "0.2", "0.05"},
                                     {"K0+290", "K0+300", "A", "Ⅲa", "0.3", "0.1", "0"},
                                     {"K0+310", "K0+350", "B", "Ⅳa", "0.35", "0.2", "0.05", "1.5", "0.3"}};
    for (const QStringList &r : rows) {
        t->addRow();
        t->setRowTexts(t->rows() - 1, r);
    }
    return t;
}

inline TunnelSections Sections()
{
    return MakeTunnelSections(*AssignmentTable(), ShortChain(), {{"A", OutlineA()}, {"B", OutlineB()}});
}

// A point of the section system at an internal route station, in the world.
struct World {
    std::unique_ptr<TextTable> routeTable = MakeExampleElementTable();
    std::unique_ptr<TextTable> profile = MakeExampleProfileTable();
    Alignment route{*routeTable};

    ScanPoint at(double station, double xn, double yn) const
    {
        const StakePoint c = *route.pointAt(station);
        const double right = (c.azimuth + 90.0) * kPi / 180;
        ScanPoint p;
        p.x = c.X + yn * std::cos(right);
        p.y = c.Y + yn * std::sin(right);
        p.z = ElevationAtStation(*profile, station).value + xn;
        return p;
    }
};

// Where a point at `angle` (radians about the arc's centre, from the right)
// and `radius` from the centre lies.
struct Polar {
    double xn, yn;
};
inline Polar OnArc(double centreXn, double radius, double angle)
{
    return {centreXn + radius * std::sin(angle), radius * std::cos(angle)};
}

// A table's texts written as a parameter file.
inline void SaveTable(const QList<QStringList> &texts, int columns, const QString &path)
{
    TextTable t(columns, 0);
    t.setTexts(texts);
    SaveGridFile(t, path);
}

} // namespace sectionfixture
