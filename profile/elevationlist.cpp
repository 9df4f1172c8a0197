/*
 * Packs the range, headers and row callbacks of a station and elevation list into a StationBatch
 * without calculating an elevation itself; that waits until a callback is invoked.
 */
#include "profile/elevationlist.h"

#include "core/base/numberformat.h"
#include "core/stations/stationbatch.h"

StationBatch ElevationList(double first, double last, double interval, std::function<double(double)> elevation,
                           const survey::StationBatch *across)
{
    StationBatch list;
    list.first = first;
    list.last = last;
    list.interval = interval;
    list.header = {QStringLiteral("里程"), QStringLiteral("高程")};
    list.row = [elevation](double station) {
        return QStringList{survey::FormatGeneral(station), survey::FormatGeneral(elevation(station))};
    };
    // `across` is captured as a bare pointer but `elevation` by copy. The internal station goes to
    // `elevation`, while the text and remark come from the batch's equations.
    if (across) {
        list.header << QStringLiteral("备注");
        list.rowCount = across->count();
        list.rowAt = [across, elevation](std::int64_t k) {
            const survey::BatchStation s = across->at(k);
            return QStringList{survey::BatchStationText(across->equations(), s, survey::StationNotation::Metres),
                               survey::FormatGeneral(elevation(s.internal)),
                               survey::BatchStationRemark(across->equations(), s)};
        };
    }
    return list;
}
