#pragma once
// The side of the road a part, a widening or a point lies on, looking along
// increasing stations. Offsets are signed: left negative, right positive, as
// the inverse search gives them.
#include <QString>

namespace survey {

enum class RoadSide { Left, Right };

inline QString RoadSideText(RoadSide side)
{
    return side == RoadSide::Left ? QStringLiteral("左") : QStringLiteral("右");
}

inline RoadSide OtherSide(RoadSide side) { return side == RoadSide::Left ? RoadSide::Right : RoadSide::Left; }

} // namespace survey
