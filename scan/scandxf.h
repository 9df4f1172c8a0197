#pragma once
// The checked points as a DXF drawing: one POINT per point at (Y, X, Z) —
// easting to the right, northing up, as surveyors draw — on a layer per
// verdict and tolerance, so the CAD program can switch each kind on and off;
// the points beyond tolerance also get their amount in millimetres as a text.
// Written by the layered drawing writer of the automation layer.
#include "core/tunnel/scancheck.h"

#include <QString>
#include <functional>
#include <vector>

// Throws survey::CalcError naming the file when it cannot be written; an
// existing file is replaced only by a complete one. step, when given, is
// called every few thousand points as the drawing is made and may throw to
// stop: no file is then written.
void WriteScanDxf(const std::vector<survey::ScanPoint> &points, const std::vector<survey::ScanResult> &results,
                  const survey::ScanTolerance &tolerance, const QString &path,
                  const std::function<void()> &step = {});

// The layer of a point.
QString ScanLayerName(const survey::ScanResult &r, const survey::ScanTolerance &tolerance);
