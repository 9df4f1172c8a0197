/*
 * Finds the whole-station ticks of a drawing and writes station labels where equations make
 * displayed stations jump or repeat. Ticks are stepped in displayed values within each segment and
 * converted back to internal stations for the callback. Labels start from the plain K-text and
 * gain the segment's prefix and, where needed, the pass.
 */
#include "core/stations/drawingstations.h"

#include "core/base/kstation.h"

#include <algorithm>
#include <cmath>

namespace survey {

void ForEachWholeStation(const StationEquations &equations, double from, double to, double step,
                         const std::function<void(double internal, const DisplayedStation &displayed)> &mark)
{
    if (equations.empty()) {
        // Rounding up gives the first multiple inside the range: from 130 with step 100 starts at
        // 200. A step of 0 or less would break this loop.
        for (double s = std::ceil(from / step) * step; s <= to; s += step)
            mark(s, {s, 0});
        return;
    }
    const DisplayedStation first = equations.toDisplayed(from);
    const DisplayedStation last = equations.toDisplayed(to);
    for (int segment = first.segment; segment <= last.segment; ++segment) {
        const double low = segment == first.segment ? first.value
                                                    : equations.equations()[static_cast<size_t>(segment - 1)].ahead;
        // Up to the segment's back station, which belongs to the next one.
        const bool endsAtBreak = segment < last.segment;
        const double high = endsAtBreak ? equations.equations()[static_cast<size_t>(segment)].back : last.value;
        // The end is left out at a break so that its point is not marked twice. With back 240,
        // ahead 200 and step 40, this segment stops at 200 and the next begins with its own 200,
        // at the place of the break.
        for (double d = std::ceil(low / step) * step; endsAtBreak ? d < high : d <= high; d += step)
            mark(equations.toInternal({d, segment}), {d, segment});
    }
}

QString DrawingStationLabel(const StationEquations &equations, const DisplayedStation &station, int decimals)
{
    QString text = KStationLabel(station.value, decimals);
    if (equations.empty() || text.isEmpty())
        return text;
    const QString prefix = equations.prefixOf(station.segment);
    const qsizetype k = text.indexOf(QLatin1Char('K'));
    // The prefix carries its own K, so it replaces the letter instead of going before it: K0+120
    // with AK becomes AK0+120.
    if (k >= 0)
        text.replace(k, 1, prefix);
    // The prefix names the pass when no other segment holding the value shares it.
    const std::vector<int> holding = equations.segmentsHolding(station.value);
    const bool prefixNamesIt = std::none_of(holding.begin(), holding.end(), [&](int s) {
        return s != station.segment && equations.prefixOf(s) == prefix;
    });
    // Pass 0 leaves the bracket off. A value held by a K segment and an AK segment needs none; one
    // held by two K segments does.
    return WithPass(text, prefixNamesIt ? 0 : equations.passOf(station));
}

QString DrawingStationLabel(const StationEquations &equations, double internal, int decimals)
{
    return DrawingStationLabel(equations, equations.toDisplayed(internal), decimals);
}

} // namespace survey
