#pragma once
// The stations a route can have, metres.
//
// No road, railway or tunnel is a million kilometres long, even with station
// equations that add a round offset to its kilometre marks. The engine
// already refuses an element over 1,000 km (MaxElementLength) and an inverse
// search over 1,000 km (MaxSearchSpan); a station beyond MaxStation is a
// typing slip or a broken file (1e300, a coordinate in a station cell), never
// a place on a route. Within the range a station is exact to the millimetre
// in a double (1e12 mm is far below 2^53), so a K-text written from it reads
// back to the same millimetre; far beyond it the millimetres no longer fit a
// 64-bit count and the text turns to nonsense ("K9223372036854+775.808").
//
//   StationInRange(12345.678)  -> true
//   StationInRange(-2e9)       -> false: StationOutOfRangeText(-2e9)
//                                 "里程 -2000000000 超出 ±1000000000 米的范围，不是线路上的里程"
#include <QString>

namespace survey {

// Stations from -MaxStation to +MaxStation, both included.
constexpr double MaxStation = 1.0e9;
// Plane coordinates read from design files, metres either sign. A projected
// grid carries at most nine whole digits (a Gauss-Krüger easting with the
// number of its 3° zone in front stays below 1.3e8); beyond this a value is a
// typing slip, not a place on the earth, and a millimetre is no longer held.
constexpr double MaxCoordinate = 1.0e9;

// True for a station within the range (false for a NaN or an infinity).
bool StationInRange(double station);

// Why a station is refused, in the words every command shows.
QString StationOutOfRangeText(double station);

} // namespace survey
