#pragma once
// Continuity of the parameter tables: does each element end where the next
// one begins?
//
//   element / profile / section table -> findings (row, column, kind, amount)
//     -> the plan view's list, the check command's lines
//
// Element and section tables: the counted rows are taken in station order
// (stable, so equal starts keep their table order); each readable row of
// positive length is evaluated at its own end station with the engine
// (ElementPoint) and compared with the next such row's start: position gap in
// millimetres, azimuth kink in arc seconds, station gap or overlap in metres,
// and a jump of the signed radius (a left turn negating it, 0 infinite).
// Besides: rows out of station order, zero or negative length, cells that do
// not read, and a table without element rows; and every rule by which the
// computing commands refuse a table, asked of the rule's own code: a station
// beyond the station range (K-texts), an element the engine refuses
// (RefusalOf) or cannot evaluate, a search span the inverse search refuses
// (SearchSpanInRange), and an element whose curvature changes side, which the
// LandXML export refuses (CurvatureReverses; element tables only).
//
// Radius jumps: a transition exists to carry the curvature from one value to
// the next, so a transition end that does not meet its neighbour's radius is
// a finding. Where both elements keep their curvature (straight or arc) the
// change at the joint is the design's own: a curve without transitions, a
// compound curve, a reverse curve. Those are notes, not findings; a wrong
// radius or turn there bends the element away from its neighbour's start and
// shows as a position gap at its far end. Radii that differ by rounding only
// (575.969 against 575.98) are no jump at all (radiusRelative).
//
// Profile table: cells that do not read, points out of station order, a grade
// in that differs from the previous grade out, an elevation that is not the
// previous point's elevation carried along the grade, a curve whose tangent
// length passes a neighbouring point, and two curves that overlap.
//
// Every finding names the table row (1 = first data row) and the column to
// fix. Texts are made from the findings by the callers.
#include "core/line/elementtable.h"

#include <QList>
#include <QString>

namespace survey {

class TextTable;

// What a check reports as a fault; each in the unit its name says.
struct ContinuityLimits {
    double positionMm = 5;         // gap between an element's end and the next start
    double azimuthSeconds = 10;    // kink between an end azimuth and the next start azimuth
    double stationMm = 1;          // station gap or overlap between neighbours
    double radiusMm = 1;           // difference of the end radius and the next start radius...
    // ...or, when larger, this part of the larger radius. Design files give
    // radii to four or more significant digits, so rounding moves a radius by
    // up to 0.05 %; a slip in one of its first three digits moves it by
    // 0.1 % or more. A spiral whose end radius is off by 0.1 % ends 3 mm to
    // the side over 100 m at R 575 (L^2 dk / 6), inside the position gap limit.
    double radiusRelative = 1e-3;
    double gradePerMille = 0.01;   // difference of a grade out and the next grade in
    double elevationMm = 5;        // elevation carried along the grade against the typed one
};

enum class FindingKind {
    EmptyTable,      // no counted row
    Unreadable,      // a number cell that does not read (text holds it)
    OutOfOrder,      // start (or profile station) below the row before it
    ZeroLength,      // end station equal to the start
    ReversedRange,   // end station below the start (amount: length, m)
    PositionGap,     // amount mm
    AzimuthKink,     // amount arc seconds, next start minus previous end
    StationGap,      // amount m, next start minus previous end
    StationOverlap,  // amount m, previous end minus next start
    RadiusJump,      // previous end radius -> next start radius (signed, 0 infinite)
    NotComputable,   // the engine failed on the element (text holds why)
    GradeMismatch,   // amount per mille, grade in minus previous grade out
    ElevationMismatch, // amount mm, typed minus carried along the grade
    CurveTooLong,    // amount m by which the tangent passes the neighbouring point
    CurveOverlap,    // amount m by which two curves overlap
    StationOutOfRange, // amount: the station, m, beyond ±MaxStation (stationrange.h)
    TooLong,         // amount: the element's length, m, beyond MaxElementLength
    TurnsTooFar,     // amount: the tangent's turn, degrees, beyond MaxElementTurn
    CurvatureReverses, // start and end radius of opposite turns: LandXML cannot carry it
    SpanTooWide,     // amount: m from the first start to the last end, beyond MaxSearchSpan
    CurvatureChange, // a note: previous end radius -> next start radius where
                     // neither element is a transition (signed, 0 infinite)
    // The equation table (core/checks/equationcheck.h); rows are its rows.
    EquationUnreadable, // a row that does not read (text: the reader's sentence)
    EquationNoChain,    // back and ahead station equal (amount: the station)
    EquationOutOfOrder, // back station not beyond the ahead station of row otherRow (amount: by how much, m)
    EquationOffLine,    // the break lies at or beyond the line's ends (amount: its back station;
                        // station: its internal station; low, high: the line's ends)
    RepeatedRange,      // displayed stations low..high lie on `amount` chain segments of one prefix,
                        // more than the two passes of a long chain: this row starts the last of
                        // them, row otherRow the first (0: the line's first segment)
    // The section assignment (core/checks/assignmentcheck.h); rows are its rows.
    AssignmentUnreadable, // a row that does not read (text: the reader's sentence)
    AssignmentGap,        // no range holds the stretch from the end of row otherRow to this row's start
                          // (amount: its length, m; low, high: its internal stations)
    AssignmentOverlap,    // this row's range runs into row otherRow's by more than a shared end
                          // (amount: the overlap, m; low, high: its internal stations)
    OutlineUnreadable,    // the outline this row names cannot be read (text: why)
    FootOffRoad,          // a foot of this row's outline lies amount mm above the road surface
                          // (negative below): low, high its Xn and Yn (Yn > 0 the right foot)
};

struct ContinuityFinding {
    FindingKind kind = FindingKind::EmptyTable;
    int row = 1;          // table row to fix
    int column = 1;       // table column to fix
    int otherRow = 0;     // the neighbour it was compared with (0 = none)
    double amount = 0;    // by how much, in the kind's unit
    double previousRadius = 0; // RadiusJump: signed radii, 0 infinite
    double nextRadius = 0;
    double low = 0;       // EquationOffLine, RepeatedRange: see their kinds
    double high = 0;
    QString text;         // Unreadable: the cell text; NotComputable: the failure's text
    // Where on the line the fault lies (a joint or the row's start), when the
    // row could be read: for the plan view's marks.
    bool hasPlace = false;
    double x = 0;
    double y = 0;
    double station = 0;
};

using ContinuityFindings = QList<ContinuityFinding>;

// notes, when given, receives the curvature changes the design allows
// (CurvatureChange), in the findings' order.
ContinuityFindings CheckElementTable(const TextTable &table, const ContinuityLimits &limits = {},
                                     ContinuityFindings *notes = nullptr);
ContinuityFindings CheckProfileTable(const TextTable &table, const ContinuityLimits &limits = {});
// The tunnel outline is an element table in the section's own system: the
// same checks, every arc meeting the next one, except radius jumps: the arcs
// of a section meet without transitions.
ContinuityFindings CheckSectionTable(const TextTable &table, const ContinuityLimits &limits = {});

// The signed radius the engine works with: negated by a left turn, 0 infinite.
double SignedRadius(double radius, TurnDirection turn);

} // namespace survey
