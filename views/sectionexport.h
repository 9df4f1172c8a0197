#pragma once
// The tunnel section as a file: a DXF drawing in the section's own metres
// (x = Yn across, y = Xn up) with the outline, its radii, the axes, the
// checked point and its verdict, and a title naming the station and the
// scale; a PNG image of the view as it stands; an A4 landscape PDF sheet at
// the largest usual section scale that holds it, with a title block.
#include "views/planexport.h"
#include "views/sectionpainter.h"

namespace views {

// Paper scales a section is drawn at: 1:20 ... 1:1000.
inline constexpr int SectionScales[] = {20, 50, 100, 200, 500, 1000};

// The section at 1:scale (texts 2.5 mm high on paper).
automation::LayeredDrawing SectionDxfDrawing(const survey::SampledLine &outline, const std::optional<SectionMark> &mark,
                                             int scale);

// Throw survey::CalcError with the reason when the file cannot be written.
void ExportSectionDxf(const survey::SampledLine &outline, const std::optional<SectionMark> &mark,
                      const QString &path);
void ExportSectionPng(const survey::SampledLine &outline, const std::optional<SectionMark> &mark,
                      const CanvasViewport &view, const QFont &font, const QString &path);
// Returns the scale used.
int ExportSectionPdf(const survey::SampledLine &outline, const std::optional<SectionMark> &mark,
                     const SheetTitle &title, const QString &path);

} // namespace views
