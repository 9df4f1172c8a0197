#pragma once
// The catch points of a run of ground sections as a DXF drawing: on each side
// the 坡口 points joined into a line along the route on layer 坡口线 and the 坡脚
// points on layer 坡脚线, at (Y, X, H) — easting to the right, northing up. A
// line breaks where a side turns from cut to fill or has no catch point.
#include "automation/layereddxf.h"
#include "core/road/slopestake.h"

#include <vector>

// The sections in any order: each side is joined in order of station.
automation::LayeredDrawing SlopeLinesDrawing(const std::vector<survey::SectionCatch> &sections);

// Throws automation::AutomationError naming the file when it cannot be
// written; an existing file is replaced only by a complete one.
void WriteSlopeDxf(const std::vector<survey::SectionCatch> &sections, const QString &path);
