#pragma once
// The displayed station of a point found on the line (the inverse search, the
// excavation check), rounded to the millimetre as every station result is, and
// written in the form that reads back: "1060", "1060(2)" in a repeated range.
#include "core/stations/stationequations.h"

namespace survey {

QString FoundStationText(const StationEquations &equations, double internal);

// A displayed station rounded to the millimetre, the pass judged on the
// rounded value: "1060", "1060(2)", or "K1+060.000(2)", "AK1+060.000". Without
// equations the texts FormatGeneral(Round3(v)) and FormatKStation(v).
QString RoundedStationText(const StationEquations &equations, const DisplayedStation &station,
                           StationNotation notation);

} // namespace survey
