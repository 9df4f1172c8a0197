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

namespace {

// KStationLabel with the prefix of a segment in place of its "K".
QString PrefixedLabel(double value, const QString &prefix, int decimals)
{
    QString text = KStationLabel(value, decimals);
    const qsizetype k = text.indexOf(QLatin1Char('K'));
    if (k >= 0)
        text.replace(k, 1, prefix);
    return text;
}

// The decimals of a break's stations on a drawing: to the millimetre, as the table gives them.
constexpr int kBreakDecimals = 3;

} // namespace

QString DrawingStationLabel(const StationEquations &equations, const DisplayedStation &station, int decimals)
{
    if (equations.empty())
        return KStationLabel(station.value, decimals);
    const QString prefix = equations.prefixOf(station.segment);
    const QString text = PrefixedLabel(station.value, prefix, decimals);
    if (text.isEmpty())
        return text;
    // The prefix names the pass when no other segment holding the value shares it.
    const std::vector<int> holding = equations.segmentsHolding(station.value);
    const bool prefixNamesIt = std::none_of(holding.begin(), holding.end(), [&](int s) {
        return s != station.segment && equations.prefixOf(s) == prefix;
    });
    return WithPass(text, prefixNamesIt ? 0 : equations.passOf(station));
}

QString DrawingStationLabel(const StationEquations &equations, double internal, int decimals)
{
    return DrawingStationLabel(equations, equations.toDisplayed(internal), decimals);
}

std::vector<BreakMark> BreakMarks(const StationEquations &equations, double from, double to)
{
    std::vector<BreakMark> marks;
    // The breaks lie in line order: find the first at or after `from`.
    const int count = equations.segmentCount() - 1;
    int first = 0;
    for (int step = count; step > 0;) { // lower bound by halving
        const int half = step / 2;
        if (equations.breakAt(first + half) < from) {
            first += half + 1;
            step -= half + 1;
        } else {
            step = half;
        }
    }
    for (int j = first; j < count; ++j) {
        const double at = equations.breakAt(j);
        if (at > to)
            break;
        const StationEquation &e = equations.equations()[static_cast<size_t>(j)];
        marks.push_back({at, PrefixedLabel(e.back, equations.prefixOf(j), kBreakDecimals) + QLatin1Char('=')
                                 + PrefixedLabel(e.ahead, equations.prefixOf(j + 1), kBreakDecimals)});
    }
    return marks;
}

} // namespace survey
