#pragma once
// How far the road is tilted at a station: the slope of its superelevated
// carriageway, rising to the right (looking along the route) positive, as a
// fraction (0.04 for 4 %). A tunnel whose design turns its section with the
// road (core/tunnel's 超高旋转) turns it by atan of this.
//
// Where no superelevation row is in effect the road is not tilted: 0, also
// for a one-way cross-fall of the standard section (a design turns the
// tunnel with the superelevation, not with the camber). Within a row the
// slope is that of the first rotating part of each side, the two sides
// averaged: (right fall - left fall) / 2 with falls rising outwards positive.
// Over the full superelevation both sides are one plane and this is its
// slope; along a runoff it follows the two sides' falls.
namespace survey {

struct RoadDesign;

// Throws CalcError as SectionAt does.
double RoadTiltAt(const RoadDesign &road, double station);

} // namespace survey
