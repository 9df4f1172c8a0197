/*
 * Makes repeatable input for the benchmarks: element tables of long routes, and measured points
 * near a route or a tunnel outline. A table grows element by element, each start being the
 * computed end of the one before. Points are made backwards: a station and an offset are chosen
 * first and turned into coordinates, which a search then has to undo. Everything follows from the
 * loop index, with no random source, so equal arguments give equal data.
 */
#include "generated_alignment.h"

#include "core/line/alignment.h"
#include "core/base/angles.h"
#include "core/line/elementtable.h"
#include "core/designdata/exampletables.h"
#include "core/line/geometry.h"
#include "core/base/numberformat.h"
#include "core/profile/profile.h"
#include "core/files/texttable.h"

#include <algorithm>
#include <cmath>

namespace benchdata {
namespace {

// Start of the generated route in a plausible plane grid, metres and degrees.
constexpr double kStartX = 3000000;
constexpr double kStartY = 500000;
constexpr double kStartAzimuth = 45;

QString Text(double v) { return survey::FormatGeneral(v); }
QString Mm(double v) { return survey::FormatGeneral(survey::Round3(v)); }

cli::PointRecord Point(int line, const QString &name, const QStringList &coords)
{
    cli::PointRecord p;
    p.line = line;
    p.name = name;
    p.coords = coords;
    return p;
}

} // namespace

namespace {

std::unique_ptr<survey::TextTable> RouteTable(int elements, const double (&lengths)[5])
{
    QList<QStringList> rows;
    survey::Tinput e;
    e.startX = kStartX;
    e.startY = kStartY;
    e.startAzimuth = kStartAzimuth;
    double station = 0;
    for (int i = 0; i < elements; ++i) {
        const int kind = i % 5;
        const int cycle = i / 5;
        // The radius runs from 400 to 700 over seven cycles while the turn side alternates, so a
        // shape returns only after 14 cycles, or 70 elements. For i = 7, kind is 2 and cycle is 1:
        // a right-hand arc of radius 450.
        const double r1 = 400 + 50 * (cycle % 7);
        const double r2 = 1.5 * r1;
        const survey::TurnDirection turn = cycle % 2 == 0 ? survey::TurnDirection::Left : survey::TurnDirection::Right;
        // Radius 0 stands for straight. Each start radius equals the end radius before it, also
        // from one cycle to the next, so curvature never jumps at a joint.
        const double radii[5][2] = {{0, 0}, {0, r1}, {r1, r1}, {r1, r2}, {r2, 0}};
        e.name = QStringLiteral("E%1").arg(i + 1);
        e.startStation = station;
        e.endStation = station + lengths[kind];
        e.turn = kind == 0 ? survey::TurnOfCell(survey::NoTurnText) : turn;
        e.startRadius = radii[kind][0];
        e.endRadius = radii[kind][1];
        rows.append({e.name, Text(e.startStation), Text(e.endStation), Text(e.startX), Text(e.startY),
                     Text(e.startAzimuth), kind == 0 ? survey::NoTurnText : survey::TurnText(turn), Text(e.startRadius),
                     Text(e.endRadius)});
        // The next element starts where this one ends, as the engine sees the row's texts.
        survey::Tinput asRead = e;
        asRead.startX = survey::ParseNumber(rows.last()[3]);
        asRead.startY = survey::ParseNumber(rows.last()[4]);
        asRead.startAzimuth = survey::ParseNumber(rows.last()[5]);
        const survey::StakePoint end = survey::ElementPoint(asRead, e.endStation);
        e.startX = end.X;
        e.startY = end.Y;
        e.startAzimuth = end.azimuth;
        station = e.endStation;
    }
    auto table = std::make_unique<survey::TextTable>(survey::ElementColumn::Count, 0);
    survey::FillTable(*table, survey::ElementTableHeader(), rows);
    return table;
}

} // namespace

std::unique_ptr<survey::TextTable> GeneratedRouteTable(int elements)
{
    return RouteTable(elements, kCycleLengths);
}

std::unique_ptr<survey::TextTable> LongLineTable(int elements)
{
    return RouteTable(elements, kLongCycleLengths);
}

std::vector<cli::PointRecord> PointsAlongRoute(const survey::Alignment &route, int count, double maxOffset)
{
    const double s0 = route.element(1).startStation;
    const double s1 = route.element(route.count()).endStation;
    std::vector<cli::PointRecord> points;
    points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Midpoints of count equal slices keep s off both ends of the route: 4 points over 0 to
        // 100 m fall at 12.5, 37.5, 62.5 and 87.5.
        const double s = s0 + (i + 0.5) * (s1 - s0) / count;
        // Offsets step through -maxOffset .. +maxOffset in a scattered order.
        const double offset = maxOffset * (((i * 37) % 201) - 100) / 100.0;
        const survey::StakePoint c = *route.pointAt(s);
        // A positive offset goes to the right of the route; at azimuth 0 it falls wholly on Y.
        const double a = (c.azimuth + 90) * survey::kRadiansPerDegree;
        points.push_back(Point(i + 1, QStringLiteral("P%1").arg(i + 1),
                               {Mm(c.X + offset * std::cos(a)), Mm(c.Y + offset * std::sin(a))}));
    }
    return points;
}

std::vector<cli::PointRecord> TunnelPoints(const survey::Alignment &route, const survey::TextTable &profile,
                                           const survey::Alignment &section, int count, int stride)
{
    const double s0 = route.element(1).startStation;
    const double s1 = route.element(route.count()).endStation;
    const double t0 = section.element(1).startStation;
    const double t1 = section.element(section.count()).endStation;
    // Keep clear of the ends of both lines, metres: points there lie off the
    // line, which measures the failure path rather than the search.
    constexpr double kRouteMargin = 1;
    constexpr double kOutlineMargin = 0.2;
    constexpr double kMaxDepth = 0.3; // metres inside or outside the outline
    std::vector<cli::PointRecord> points;
    // With a stride of 0 the loop below would not end.
    stride = std::max(stride, 1);
    points.reserve(static_cast<size_t>(count / stride + 1));
    // i counts in the full run, so a stride thins that run without moving its points: stride 5
    // gives T1, T6, T11 just as stride 1 places them.
    for (int i = 0; i < count; i += stride) {
        const double s = s0 + kRouteMargin + (i + 0.5) * (s1 - s0 - 2 * kRouteMargin) / count;
        // 61 and 997 share no factor, so 997 successive i visit each of the 997 outline slices
        // once; i = 17 lands in slice 1037 - 997 = 40.
        const double t = t0 + kOutlineMargin + ((i * 61) % 997 + 0.5) * (t1 - t0 - 2 * kOutlineMargin) / 997;
        // For i = 1 this is 0.3 * (13 - 30) / 30 = -0.17, a point inside the outline.
        const double depth = kMaxDepth * (((i * 13) % 61) - 30) / 30.0;
        const survey::StakePoint o = *section.pointAt(t);
        const double n = (o.azimuth + 90) * survey::kRadiansPerDegree; // outward: right of the outline's running direction
        const double xn = o.X + depth * std::cos(n);
        const double yn = o.Y + depth * std::sin(n);
        const survey::StakePoint c = *route.pointAt(s);
        const double a = (c.azimuth + 90) * survey::kRadiansPerDegree;
        // The section's X is height above the profile and its Y is distance right of the centre
        // line, so xn lifts the point and yn shifts it sideways.
        const double z = survey::ElevationAtStation(profile, s).value + xn;
        points.push_back(Point(i + 1, QStringLiteral("T%1").arg(i + 1),
                               {Mm(c.X + yn * std::cos(a)), Mm(c.Y + yn * std::sin(a)), Mm(z)}));
    }
    return points;
}

} // namespace benchdata
