#pragma once
// The list both elevation windows write into a workbook: "里程" and "高程", a
// row a station from `first` to `last` by `interval` (internal stations).
// Across station equations (`across` not null) the rows are those of the
// core's batch: displayed stations, each break once as both its stations
// ("1050=1100"), its note in a third column "备注".
#include "widgets/stationbatch.h"

#include <functional>

namespace survey {
class StationBatch;
}

// `elevation` answers the design elevation of an internal station; `across`
// must outlive the run of the list.
StationBatch ElevationList(double first, double last, double interval, std::function<double(double)> elevation,
                           const survey::StationBatch *across);
