#pragma once
// The statistics of a scan as a table of texts: one row per station band,
// then the row "全部" for every checked point and the row "超出断面" / "计算失败"
// counts. Shared by the command-line summary, the batch window and the report,
// so all three show the same figures. Stations and amounts in metres rounded
// to the millimetre, the share beyond tolerance in per cent to 0.1.
#include "core/scanstats.h"

#include <QList>
#include <QStringList>

namespace survey {

QStringList ScanStatisticsHeader();
QStringList ScanBandRow(const BandStatistics &band);
QList<QStringList> ScanStatisticsRows(const ScanStatistics &statistics);

} // namespace survey
