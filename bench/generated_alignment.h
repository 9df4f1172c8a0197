#pragma once
// Generated inputs for the benchmarks: a long route of every element kind and
// measured points around a route or a tunnel section.
#include "cli/pointfile.h"

#include <memory>
#include <vector>

namespace survey {
class Alignment;
class TextTable;
} // namespace survey

namespace benchdata {

// Element lengths of one cycle, metres: straight, transition from the straight
// into radius R1, arc R1, transition R1 -> R2, transition R2 back to the
// straight. 125 m over five elements, so 2,000 elements make 50 km.
constexpr double kCycleLengths[5] = {30, 20, 25, 20, 30};

// A contiguous route of `elements` rows from station 0, turning left and right
// in alternate cycles with radii between 400 and 700 m (R2 = 1.5 R1). Each
// row's start point and azimuth are the previous row's end as the engine
// computes it, so the table reads back as one smooth line.
std::unique_ptr<survey::TextTable> GeneratedRouteTable(int elements);

// Element lengths of one cycle of the long line, metres: the same five kinds
// (straight, transition, arc, arc-to-arc transition, transition out) at the
// lengths of a main road, 675 m over five elements, so 2,000 elements make 270 km.
constexpr double kLongCycleLengths[5] = {200, 80, 160, 60, 175};
// The same route with kLongCycleLengths: 2,000 elements, 270 km.
std::unique_ptr<survey::TextTable> LongLineTable(int elements = 2000);

// count points spread evenly along the route, up to maxOffset metres to
// either side of the centre line, coordinates to the millimetre.
std::vector<cli::PointRecord> PointsAlongRoute(const survey::Alignment &route, int count, double maxOffset);

// count measured tunnel points: stations spread over the route, each point
// within 0.3 m inside or outside the section outline, at the design
// elevation of the profile plus its height in the section. stride > 1 gives
// only every stride-th of them, from the first.
std::vector<cli::PointRecord> TunnelPoints(const survey::Alignment &route, const survey::TextTable &profile,
                                           const survey::Alignment &section, int count, int stride = 1);

} // namespace benchdata
