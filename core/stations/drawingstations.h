#pragma once
// Stations on drawings across station equations: where the ticks of a whole
// station go and how a label is written. The drawing itself runs along the
// internal station; a tick stands where the displayed station is a whole
// multiple of the step, on each chain segment. With no equation both give
// exactly what the drawings gave before: ticks at the internal multiples,
// labels "K0+120".
//
//   ForEachWholeStation(eq, 0, 400, 100, [&](double internal, DisplayedStation d) {
//       draw(internal, DrawingStationLabel(eq, d, 0));   // "K0+100", "K0+240(2)", "AK0+300"
//   });
//   for (const BreakMark &b : BreakMarks(eq, 0, 400))
//       mark(b.internal, b.text);                         // "K0+100=K0+150"
#include "core/stations/stationequations.h"

#include <functional>
#include <vector>

namespace survey {

// Calls `mark` for each internal station from `from` to `to` (both included)
// whose displayed station is a whole multiple of `step` (> 0 metres), in line
// order. A break's own point counts on the segment after it, so it is marked
// once, by its ahead station. Without equations the stations are
// ceil(from / step) * step, then each one `step` on.
void ForEachWholeStation(const StationEquations &equations, double from, double to, double step,
                         const std::function<void(double internal, const DisplayedStation &displayed)> &mark);

// A drawing's label of a displayed station: KStationLabel (`decimals` places
// at most, trailing zeros dropped) with the segment's prefix, and the pass
// "(2)" where the value lies on more than one segment of that prefix. Empty
// beyond the station range, as KStationLabel is.
QString DrawingStationLabel(const StationEquations &equations, const DisplayedStation &station, int decimals);
// The same for an internal station.
QString DrawingStationLabel(const StationEquations &equations, double internal, int decimals);

// A break as a drawing marks it: where it lies along the line (internal
// station) and its two stations as the drawing's labels write them, back=ahead:
// "K0+100=K0+150", "K1+560=AK1+480.5".
struct BreakMark {
    double internal = 0;
    QString text;
};
// The breaks from `from` to `to` (internal stations, both included), in line
// order; none without equations.
std::vector<BreakMark> BreakMarks(const StationEquations &equations, double from, double to);

} // namespace survey
