#pragma once
// The profile as a file: a DXF drawing (x station, y elevation drawn
// ProfileExaggeration times higher, metres) with the design line, the
// tangents, the points' and grades' labels, the route's start and end, a
// station axis and an elevation axis, and its scale written on it; a PNG
// image of the view as it stands; an A3 landscape PDF sheet at the largest
// usual scale that holds the whole profile, with a title block.
#include "views/planexport.h"
#include "views/profilepainter.h"

namespace views {

// Sheet width and height of the drawing, millimetres (A3 within its frame).
inline constexpr double ProfileSheetWidthMm = 400;
inline constexpr double ProfileSheetHeightMm = 277;

// The scale along of a profile drawn on that sheet; the scale up is ten times larger.
int ProfileScale(const ProfileData &data);
// "横1:1000 竖1:100"
QString ProfileScaleText(int scale);

// The profile at 1:scale along (texts 2.5 mm high on paper).
automation::LayeredDrawing ProfileDxfDrawing(const survey::TextTable &table, const ProfileData &data, int scale);

// Throw survey::CalcError with the reason when the file cannot be written.
void ExportProfileDxf(const survey::TextTable &table, const ProfileData &data, const QString &path);
void ExportProfilePng(const survey::TextTable &table, const ProfileData &data, const ProfileOverlay &overlay,
                      const CanvasViewport &view, const QFont &font, const QString &path);
// Returns the scale used.
int ExportProfilePdf(const survey::TextTable &table, const ProfileData &data, const ProfileOverlay &overlay,
                     const SheetTitle &title, const QString &path);

} // namespace views
