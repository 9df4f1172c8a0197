#pragma once
// The road body of a LandXML alignment into the road tables: its designed
// cross-sections (<CrossSects><CrossSect>) into the standard cross-section
// table, its <Superelevation> (under <Alignment> or <CrossSects>) into the
// superelevation table.
//
//   LandXmlDocument + the alignment's LandXmlImport (element, profile and
//   equation rows) -> ImportLandXmlRoad -> section rows, superelevation rows,
//   warnings; nothing is written into any table here
//
// A designed section: on each side the closed surfaces (closedArea="true":
// pavement, kerb, footway, each a solid with a top and a bottom) from the
// centre outwards. Each segment of a surface's top (its points while they run
// outwards) becomes a part, width and cross-fall from its two points; a
// surface whose depth is the same at both ends gives its parts one pavement
// layer of that depth (a surface stacked below another adds its depth to the
// parts above it). Open surfaces (the links to the ground: side slopes,
// ditches, daylight) depend on the ground and are left out, with a warning.
// The heights are taken relative to the profile (the centre at 0) or absolute
// (the centre at the profile's height at the section's station), whichever the
// section shows; the profile's height lies at the centre line. Consecutive
// sections of one side with the same parts make one range; between ranges the
// table's linear transition stands for the file's sections in between.
//
// A <Superelevation>: the runoff from BeginRunoutSta (or BeginRunoffSta) to
// FullSuperSta, the full stretch to RunoffSta, back to EndofRunoutSta (or
// StartofRunoutSta); FullSuperelev in percent (a value below 1 is read as a
// ratio: no full superelevation is below 1 %), its sense from the curve the
// full stretch lies on, the outer side rising; about the centre line; two
// stages where the file has a runout before its level station, else linear.
//
// Stations: LandXML writes internal stations; the road tables hold displayed
// ones, converted through the alignment's equation rows. Lengths keep the
// file's unit, as the alignment's do.
#include "core/designdata/landxml.h"

namespace survey {

struct LandXmlRoadImport {
    QList<QStringList> sectionRows;        // the standard cross-section table's columns
    QList<QStringList> superelevationRows; // the superelevation table's columns
    int crossSections = 0;                 // <CrossSect> read
    int sectionsImported = 0;              // of them, taken into the table
    LandXmlWarnings warnings;
};

// Throws LandXmlError naming the line of a number that does not read, a
// <CrossSect> without its station, a superelevation whose stations run
// backwards, lacks its full stretch or lies on no curve.
LandXmlRoadImport ImportLandXmlRoad(const LandXmlDocument &document, const LandXmlImport &alignment);

// The superelevation half of it (landxmlsuperelevation.cpp): the rows of an
// alignment's <Superelevation>, its sense from the element rows' curves.
struct LandXmlRawAlignment;
void ImportLandXmlSuperelevation(const LandXmlRawAlignment &alignment, const QList<QStringList> &elements,
                                 const StationEquations &equations, LandXmlRoadImport &out);

} // namespace survey
