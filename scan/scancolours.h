#pragma once
// The colours of a checked point, the same in the table, the plots and the
// report: within tolerance green, under-break beyond tolerance red (rock
// inside the outline must come out), over-break beyond the allowance orange,
// off the outline grey, failed purple.
#include "core/tunnel/scancheck.h"

#include <QColor>

namespace scanlook {

QColor PointColour(const survey::ScanResult &r, const survey::ScanTolerance &t);
// A pale version for table cell backgrounds.
QColor RowColour(const survey::ScanResult &r, const survey::ScanTolerance &t);

inline const QColor OutlineColour{0x20, 0x20, 0x20};
inline const QColor AllowanceColour{0xe0, 0x80, 0x00};
inline const QColor UnderColour{0xd0, 0x10, 0x10};
inline const QColor PassColour{0x10, 0x90, 0x30};

} // namespace scanlook
