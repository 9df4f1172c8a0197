#pragma once
// Drawings as DXF files.
//
// Written as AutoCAD 2000 DXF (AC1015, the newest version the DXF library
// writes): lines, polylines (as LWPOLYLINE), points and single-line texts on
// layer 0, with the drawing's extents and user coordinate system in the
// header. Texts are stored in code page 936 and the header says so
// ($DWGCODEPAGE ANSI_936), which is what a CAD program on a Chinese system
// expects; a character that code page lacks is written as \U+XXXX. The text
// style uses the CAD program's standard Chinese big font.
//
// Read: lines, polylines' vertices (POLYLINE and LWPOLYLINE), points, TEXT
// and MTEXT of model space; blocks, other entities and paper space are left
// out. Texts are decoded by the file's own code page ($DWGCODEPAGE; UTF-8 from
// AutoCAD 2007 files on), code page 936 when the file names none.
#include "automation/drawing.h"

namespace automation {

// Throws AutomationError when the file cannot be written; the old file, if
// any, is then left as it was.
void WriteDxf(const Drawing &drawing, const QString &path);

// Throws AutomationError when the file cannot be read or is no DXF file.
Drawing ReadDxf(const QString &path);
// The same for a file's bytes already read; path names it in messages.
Drawing ReadDxfBytes(const QByteArray &bytes, const QString &path);

} // namespace automation
