/*
 * Checks a table that gives station ranges their section outlines, collecting faults as findings
 * instead of stopping at the first. Rows are first read into ranges, and the ranges are compared
 * in station order for gaps and overlaps. With an outline folder given, each outline named is then
 * read once, checked on its own, and its two ends are compared with the origin height of the rows
 * naming it. A CalcError from reading a row or a file becomes a finding that carries its message.
 */
#include "core/checks/assignmentcheck.h"
#include "core/base/calcerror.h"
#include "core/files/gridfile.h"
#include "core/files/texttable.h"
#include "core/line/alignment.h"
#include "core/tunnel/sectionassignment.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace survey {
namespace {

// A shared end: the later row wins there, as an element table's rows do.
constexpr double kSharedEnd = 0.001; // metres
constexpr double kMillimetresPerMetre = 1000.0;

ContinuityFinding Finding(FindingKind kind, int row, int column)
{
    ContinuityFinding f;
    f.kind = kind;
    f.row = row;
    f.column = column;
    return f;
}

// Takes a copy, since sorting must not disturb the caller's row order. Each range is compared with
// the furthest reaching one, not its neighbour: after 0-100 and 20-30, a range 50-60 overlaps the
// first, where the second alone would suggest a gap of 20.
void CheckStretches(std::vector<SectionRange> ranges, ContinuityFindings &out)
{
    std::stable_sort(ranges.begin(), ranges.end(), [](const SectionRange &a, const SectionRange &b) { return a.from < b.from; });
    const SectionRange *furthest = nullptr; // the range reaching furthest so far
    for (const SectionRange &r : ranges) {
        if (furthest && r.from > furthest->to + kSharedEnd) {
            ContinuityFinding f = Finding(FindingKind::AssignmentGap, r.row, AssignmentColumn::From);
            f.otherRow = furthest->row;
            f.amount = r.from - furthest->to;
            f.low = furthest->to;
            f.high = r.from;
            out.append(f);
        } else if (furthest && r.from < furthest->to - kSharedEnd) {
            ContinuityFinding f = Finding(FindingKind::AssignmentOverlap, r.row, AssignmentColumn::From);
            f.otherRow = furthest->row;
            f.low = r.from;
            // A range lying wholly inside the other ends the overlap itself: 20-30 within 0-100
            // gives 20 to 30, amount 10.
            f.high = std::min(r.to, furthest->to);
            f.amount = f.high - f.low;
            out.append(f);
        }
        if (!furthest || r.to > furthest->to)
            furthest = &r;
    }
}

// The two feet of an outline against the road surface of each row naming it.
void CheckFeet(const TextTable &table, const std::vector<const SectionRange *> &rows, const ContinuityLimits &limits,
               ContinuityFindings &out)
{
    const Alignment outline(table);
    std::optional<StakePoint> feet[2];
    try {
        if (outline.count() == 0)
            return;
        // Elements are numbered from 1, so the feet are the start of the first and the end of the
        // last.
        feet[0] = outline.pointAt(outline.element(1).startStation);
        feet[1] = outline.pointAt(outline.element(outline.count()).endStation);
    } catch (const CalcError &) {
        return; // the outline's own findings say why
    }
    for (const SectionRange *r : rows) {
        for (const std::optional<StakePoint> &foot : feet) {
            if (!foot)
                continue;
            const double above = (foot->X + r->originHeight) * kMillimetresPerMetre;
            if (std::fabs(above) <= limits.positionMm)
                continue;
            // Here amount is in millimetres and signed, while low and high hold the foot's X and Y
            // in metres, not a station range.
            ContinuityFinding f = Finding(FindingKind::FootOffRoad, r->row, AssignmentColumn::OriginHeight);
            f.amount = above;
            f.low = foot->X;
            f.high = foot->Y;
            out.append(f);
        }
    }
}

} // namespace

AssignmentFindings CheckSectionAssignment(const TextTable &assignment, const StationEquations &equations,
                                          const QString &outlineFolder, const ContinuityLimits &limits)
{
    AssignmentFindings result;
    const int n = CountRowsUntilBlank(assignment, AssignmentColumn::From);
    if (n == 0) {
        result.assignment.append(Finding(FindingKind::EmptyTable, 1, AssignmentColumn::From));
        return result;
    }
    // Rows past the limit are not read anywhere: the first of them says why.
    try {
        CheckAssignmentRowCount(n);
    } catch (const CalcError &e) {
        ContinuityFinding f = Finding(FindingKind::AssignmentUnreadable, MaxAssignmentRows + 1, AssignmentColumn::From);
        f.text = e.message();
        result.assignment.append(f);
    }
    std::vector<SectionRange> ranges;
    for (int row = 1; row <= std::min(n, MaxAssignmentRows); ++row) {
        // Passed by address so that a failed read can name its cell; From stands if the reader
        // leaves it untouched.
        int column = AssignmentColumn::From;
        try {
            ranges.push_back(ReadSectionRange(assignment, row, equations, &column));
        } catch (const CalcError &e) {
            ContinuityFinding f = Finding(FindingKind::AssignmentUnreadable, row, column);
            f.text = e.message();
            result.assignment.append(f);
        }
    }
    // Unreadable rows are absent from the ranges, so one between 0-100 and 200-300 also shows as a
    // gap of 100.
    CheckStretches(ranges, result.assignment);
    if (outlineFolder.isEmpty())
        return result;

    // Each outline once, with the rows naming it.
    std::map<QString, std::vector<const SectionRange *>> rowsOf;
    // Keeps the order of first naming, which the map, sorted by name, loses. The map's pointers
    // lead into ranges, which must not grow from here on.
    std::vector<QString> order;
    for (const SectionRange &r : ranges) {
        auto &rows = rowsOf[r.outline];
        if (rows.empty())
            order.push_back(r.outline);
        rows.push_back(&r);
    }
    const QDir folder(outlineFolder);
    for (const QString &name : order) {
        const std::vector<const SectionRange *> &rows = rowsOf[name];
        OutlineFindings o{name, folder.filePath(name), rows.front()->row, {}};
        QList<QStringList> lines;
        try {
            lines = ReadGridFile(o.path);
        } catch (const CalcError &e) {
            // Every row naming the file gets the finding, and the outline is left out of
            // result.outlines.
            for (const SectionRange *r : rows) {
                ContinuityFinding f = Finding(FindingKind::OutlineUnreadable, r->row, AssignmentColumn::Outline);
                f.text = e.message();
                result.assignment.append(f);
            }
            continue;
        }
        TextTable table(ElementColumn::Count, 0);
        ApplyGridLines(table, lines);
        o.findings = CheckSectionTable(table, limits);
        CheckFeet(table, rows, limits, result.assignment);
        result.outlines.push_back(o);
    }
    // Findings were added check by check; the stable sort groups them by row and keeps that order
    // within a row.
    std::stable_sort(result.assignment.begin(), result.assignment.end(),
                     [](const ContinuityFinding &a, const ContinuityFinding &b) { return a.row < b.row; });
    return result;
}

} // namespace survey
