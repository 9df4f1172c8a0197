#pragma once
// The displayed station of a point found on the line (the inverse search, the
// excavation check), rounded to the millimetre as every station result is, and
// written in the form that reads back: "1060", "1060(2)" in a repeated range.
#include "core/stations/stationequations.h"

namespace survey {

QString FoundStationText(const StationEquations &equations, double internal);

} // namespace survey
