#pragma once
// The statistics of a scan as a table of texts: one row per station band,
// then the row "全部" for every checked point and the rows of the points not
// judged: "超出断面", "计算失败" and, of those, "其中超出线路". Shared by the command-line summary, the batch window and the report,
// so all three show the same figures. Amounts in metres rounded to the
// millimetre, the share beyond tolerance in per cent to 0.1; stations in
// metres rounded to the millimetre, or as K-texts ("K0+120.500") where the
// stations around them are K-texts (the window and its report). Across
// station equations a band's ends are displayed stations, each naming its
// pass where the line runs over it twice ("K0+239.500(2)", "AK0+239.500").
#include "core/stations/stationequations.h"
#include "core/tunnel/scanstats.h"

#include <QList>
#include <QStringList>

namespace survey {

enum class StationForm : unsigned char { Metres, KText };

QStringList ScanStatisticsHeader();
QStringList ScanBandRow(const BandStatistics &band, StationForm stations = StationForm::Metres,
                        const StationEquations &equations = {});
QList<QStringList> ScanStatisticsRows(const ScanStatistics &statistics, StationForm stations = StationForm::Metres,
                                      const StationEquations &equations = {});
// One end of a band as the table writes it.
QString ScanBandEndText(const DisplayedStation &end, StationForm stations, const StationEquations &equations = {});

} // namespace survey
