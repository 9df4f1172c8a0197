/*
 * Takes a station between a window's text and internal metres, by way of the displayed station
 * when equations are given and as a plain number otherwise.
 */
#include "core/stations/stationfield.h"

#include "core/base/numberformat.h"

namespace survey {

double ReadStationField(const std::optional<StationEquations> &equations, const QString &text)
{
    if (!equations)
        return ParseNumber(text);
    return equations->toInternal(equations->read(text));
}

QString StationFieldText(const std::optional<StationEquations> &equations, double internal)
{
    if (!equations)
        return FormatGeneral(internal);
    return equations->format(equations->toDisplayed(internal), StationNotation::Metres);
}

} // namespace survey
