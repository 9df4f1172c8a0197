#include "core/stations/foundstation.h"

namespace survey {

QString FoundStationText(const StationEquations &equations, double internal)
{
    return RoundedStationText(equations, equations.toDisplayed(internal), StationNotation::Metres);
}

QString RoundedStationText(const StationEquations &equations, const DisplayedStation &station,
                           StationNotation notation)
{
    // A K-text is rounded (and its pass judged) by format itself.
    if (notation == StationNotation::KText)
        return equations.format(station, notation);
    return equations.format(equations.rounded(station), notation);
}

} // namespace survey
