#pragma once
// The section assignment (断面分配表) and the outlines it names: the faults
// a whole scan would be judged wrongly by.
//
//   assignment table + equations + the folder of its outlines
//     -> findings on the assignment's rows, and each outline's own
//
// Each counted row that does not read (AssignmentUnreadable, naming its
// column). Then, the ranges taken in order of their start station: a stretch
// between two ranges that no range holds (AssignmentGap), and a range that
// starts more than a millimetre before the end of one before it
// (AssignmentOverlap: the later row wins there, which is meant at a shared
// end and a slip anywhere longer). Each outline named, read from the folder
// once: a file that cannot be read (OutlineUnreadable), the section table's
// own continuity (core/checks/continuity.h: arcs that do not meet, so the
// outline is not the closed line from foot to foot it must be), and, for
// every row that names it, its two feet against the road surface: the
// profile's design elevation at the route gives the road surface, which the
// row's 原点高差 puts at Xn = -原点高差 in the section's system; a foot more
// than the position limit above or below it is FootOffRoad. A design whose
// outline goes on below the road (an invert, 仰拱) is reported there: its
// feet are not where the road meets the wall.
#include "core/checks/continuity.h"

#include <QString>
#include <vector>

namespace survey {

class StationEquations;
class TextTable;

struct OutlineFindings {
    QString name;   // as the assignment names it
    QString path;   // the file read, with its folder
    int firstRow = 0; // the assignment row naming it first
    ContinuityFindings findings; // on the outline's own rows
};

struct AssignmentFindings {
    ContinuityFindings assignment; // on the assignment's rows
    std::vector<OutlineFindings> outlines; // those read, in order of first naming
};

// outlineFolder empty: the outlines are not read.
AssignmentFindings CheckSectionAssignment(const TextTable &assignment, const StationEquations &equations,
                                          const QString &outlineFolder, const ContinuityLimits &limits = {});

} // namespace survey
