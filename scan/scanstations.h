#pragma once
// The stations of the scan window, its chart and its report: the route's
// displayed stations across station equations. The check and its chart run
// along the internal station; the bands are cut in displayed stations by the
// core (survey::ComputeScanStatistics) and carry their displayed ends. With
// no equation every text is the one written without them.
#include "core/stations/stationequations.h"
#include "core/tunnel/scanstats.h"
#include "core/tunnel/sectionstats.h"

#include <QList>
#include <QStringList>

// "K0+120.000", "K0+240.000(2)" in a repeated range: a point's station, the chart's axis.
QString StationLabel(const survey::StationEquations &equations, double station);
// The same for a displayed station: a band's end.
QString StationLabel(const survey::StationEquations &equations, const survey::DisplayedStation &station);

// The statistics table (survey::ScanStatisticsRows) with the bands' stations
// as StationLabel writes them.
QList<QStringList> ScanStatisticsTexts(const survey::ScanStatistics &statistics,
                                       const survey::StationEquations &equations);

// The statistics per band and section (survey::SectionStatisticsRows) with
// the bands' stations as StationLabel writes them.
QList<QStringList> SectionStatisticsTexts(const survey::SectionStatistics &statistics,
                                          const survey::TunnelSections &sections, const survey::AreaLimits &limits,
                                          const survey::StationEquations &equations);
