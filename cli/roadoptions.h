#pragma once
// The road tables of the road commands (section, slope): --cross-section,
// --superelevation, --widening and --slopes, each a parameter file, or the
// built-in example table when left out.
#include "cli/cliargs.h"

#include "core/road/roaddesign.h"
#include "core/road/slopetable.h"

namespace cli {

// Throws FatalError naming the option and file of a table that cannot be
// read, or the cell that does not read.
survey::RoadDesign LoadRoadDesignOptions(const CommandLine &line, const survey::StationEquations &equations);
survey::SlopeDesign LoadSlopeDesignOption(const CommandLine &line, const survey::StationEquations &equations);

} // namespace cli
