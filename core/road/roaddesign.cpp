/*
 * Reads the three road tables into one design in internal stations, and turns such a station back
 * into displayed text for messages.
 */
#include "core/road/roaddesign.h"
#include "core/base/calcerror.h"

namespace survey {

QString RoadDesign::stationText(double internal) const
{
    return equations.format(equations.toDisplayed(internal), StationNotation::Metres);
}

RoadDesign ReadRoadDesign(const TextTable &section, const TextTable &superelevation, const TextTable &widening,
                          const StationEquations &equations)
{
    RoadDesign road;
    road.templates = ReadSectionTemplates(section, equations);
    // Only the standard cross-section must have rows; no superelevation or widening rows is
    // accepted here.
    if (road.templates.empty())
        throw CalcError(QStringLiteral("标准横断面表没有数据，请补充完整"));
    road.superelevation = ReadSuperelevationRows(superelevation, equations);
    road.widening = ReadWideningRows(widening, equations);
    road.equations = equations;
    return road;
}

} // namespace survey
