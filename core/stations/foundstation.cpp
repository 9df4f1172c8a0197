/*
 * Writes an internal station as displayed metres, rounding after the conversion and keeping the
 * segment found before it.
 */
#include "core/stations/foundstation.h"

#include "core/base/numberformat.h"

namespace survey {

QString FoundStationText(const StationEquations &equations, double internal)
{
    DisplayedStation d = equations.toDisplayed(internal);
    d.value = Round3(d.value);
    return equations.format(d, StationNotation::Metres);
}

} // namespace survey
