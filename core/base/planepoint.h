#pragma once
// A point of the plane grid: X the northing, Y the easting, metres.

namespace survey {

struct PlanePoint {
    double X = 0;
    double Y = 0;
};

} // namespace survey
