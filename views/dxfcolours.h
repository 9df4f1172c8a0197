#pragma once
// The colours of the views' DXF drawings: AutoCAD colour indexes, and the
// colour of each element kind, as the screen draws them (straight blue,
// transition green, arc red).
#include "core/line/sampledline.h"

namespace views {

constexpr int kDxfRed = 1;
constexpr int kDxfGreen = 3;
constexpr int kDxfBlue = 5;
constexpr int kDxfWhite = 7;
constexpr int kDxfGrey = 8;

inline int DxfColour(const survey::SampledElement &e)
{
    switch (e.shape) {
    case survey::ElementKind::Straight:
        return kDxfBlue;
    case survey::ElementKind::Transition:
        return kDxfGreen;
    case survey::ElementKind::Arc:
        break;
    }
    return kDxfRed;
}

} // namespace views
