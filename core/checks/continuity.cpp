/*
 * Checks a table of line elements or profile points and returns findings, sorted by row and
 * column, where a row cannot be used or does not fit its neighbour. Cells are read first, and a
 * row with an unreadable cell is left out of the later comparisons. Element rows that compute are
 * sorted by start station, and the engine's end point of each is compared with the start of the
 * next. Profile points are compared in table order, along the grade between them.
 */
#include "core/checks/continuity.h"

#include "core/base/angles.h"
#include "core/base/calcerror.h"
#include "core/line/elementjoints.h"
#include "core/line/geometry.h"
#include "core/line/inverse.h"
#include "core/base/numberformat.h"
#include "core/profile/profile.h"
#include "core/base/stationrange.h"
#include "core/files/texttable.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace survey {

namespace {

constexpr double kMmPerMetre = 1000;
constexpr double kPerMille = 1000;

// The number cells of a row in column order; Unreadable findings for those
// that do not read. Nothing when any of them failed.
std::optional<QList<double>> ReadNumbers(const TextTable &table, int row, const QList<int> &columns,
                                         ContinuityFindings &out)
{
    QList<double> values;
    bool ok = true;
    for (int column : columns) {
        double v = 0;
        const QString text = table.cell(row, column);
        if (TryParseNumber(text, v) && std::isfinite(v)) {
            values.append(v);
            continue;
        }
        // The loop goes on after a bad cell, so a row with three of them gives three findings in
        // one run.
        ContinuityFinding f;
        f.kind = FindingKind::Unreadable;
        f.row = row;
        f.column = column;
        f.text = text;
        out.append(f);
        ok = false;
        values.append(0);
    }
    if (!ok)
        return std::nullopt;
    return values;
}

// Holds only a row that CheckRowIsComputable accepted, so CheckJoint can use end without asking
// the engine again.
struct ElementRow {
    int row = 0;
    Tinput element;
    StakePoint end; // the engine's point at the element's end station
};

void Place(ContinuityFinding &f, double x, double y, double station)
{
    f.hasPlace = true;
    f.x = x;
    f.y = y;
    f.station = station;
}

// Uses the start as written in the table, not a computed point, so even a row the engine refuses
// has a place to show.
void PlaceAtStart(ContinuityFinding &f, const Tinput &e) { Place(f, e.startX, e.startY, e.startStation); }

// The unit of amount follows the kind: metres for stations, lengths and radii, degrees for a turn,
// and in CheckJoint millimetres for a position gap and seconds for a kink.
ContinuityFinding RowFinding(FindingKind kind, int row, int column, double amount, const Tinput &e)
{
    ContinuityFinding f;
    f.kind = kind;
    f.row = row;
    f.column = column;
    f.amount = amount;
    PlaceAtStart(f, e);
    return f;
}

// Radii closer than the limits are one radius written twice (rounding).
bool SameRadius(double a, double b, const ContinuityLimits &limits)
{
    // A zero against a non-zero radius, or a left against a right one, is never the same however
    // close the numbers: 0 and 0.001 give false before any tolerance is looked at.
    if ((a == 0) != (b == 0) || (a > 0) != (b > 0))
        return a == b;
    // The wider of the two tolerances counts. With radiusMm 1 and radiusRelative 1e-6, for
    // example, a radius of 5000 m may differ by 0.005 m, one of 100 m by 0.001 m.
    const double tolerance = std::max(limits.radiusMm / kMmPerMetre,
                                      limits.radiusRelative * std::max(std::fabs(a), std::fabs(b)));
    return std::fabs(a - b) <= tolerance;
}

// A straight or an arc: no transition that could carry the curvature on.
bool KeepsCurvature(const Tinput &e, const ContinuityLimits &limits)
{
    return SameRadius(e.startRadius, e.endRadius, limits);
}

// Compares the end of `a` (evaluated by the engine) with the start of `b`.
void CheckJoint(const ElementRow &a, const ElementRow &b, const ContinuityLimits &limits, bool radii,
                ContinuityFindings &out, ContinuityFindings *notes)
{
    const Tinput &p = a.element;
    const Tinput &n = b.element;
    // A joint's finding is charged to the later row and placed at that row's start; otherRow names
    // the earlier one.
    auto finding = [&](FindingKind kind, int column, double amount) {
        ContinuityFinding f = RowFinding(kind, b.row, column, amount, n);
        f.otherRow = a.row;
        return f;
    };

    // The limit is tested in millimetres but the amount is kept in metres: an end at 1200 followed
    // by a start at 1200.5 is a gap of 0.5, a start at 1199.5 an overlap of 0.5.
    const double stationDiff = n.startStation - p.endStation;
    if (std::fabs(stationDiff) * kMmPerMetre > limits.stationMm)
        out.append(finding(stationDiff > 0 ? FindingKind::StationGap : FindingKind::StationOverlap,
                           ElementColumn::StartStation, std::fabs(stationDiff)));

    // The table gives coordinates for starts only, so the end comes from the engine. A gap here
    // can therefore stem from the earlier row's radii, azimuth or length as well as from the later
    // row's start.
    const StakePoint &end = a.end;
    const double dx = n.startX - end.X;
    const double dy = n.startY - end.Y;
    const double gapMm = std::hypot(dx, dy) * kMmPerMetre;
    // The finding points at the coordinate that is further off: dx 0.003 and dy 0.004 make a 5 mm
    // gap, reported in the StartY cell.
    if (gapMm > limits.positionMm)
        out.append(finding(FindingKind::PositionGap,
                           std::fabs(dx) >= std::fabs(dy) ? ElementColumn::StartX : ElementColumn::StartY, gapMm));

    const double kink = AzimuthDifference(end.azimuth, n.startAzimuth) * kSecondsPerDegree;
    if (std::fabs(kink) > limits.azimuthSeconds)
        out.append(finding(FindingKind::AzimuthKink, ElementColumn::StartAzimuth, kink));

    if (!radii)
        return;
    // With the turn in the sign, a reversal between equal radii shows up: 500 right followed by
    // 500 left compares 500 with -500.
    const double rEnd = SignedRadius(p.endRadius, p.turn);
    const double rStart = SignedRadius(n.startRadius, n.turn);
    if (SameRadius(rEnd, rStart, limits))
        return;
    // Where neither side is a transition, the change of curvature is taken as intended and is only
    // a note: 0 meeting an arc of 500. A transition ending at 500 before an arc of 600 is a
    // RadiusJump of 100.
    const bool designed = KeepsCurvature(p, limits) && KeepsCurvature(n, limits);
    if (designed && !notes)
        return;
    // A reversed turn between equal radii is fixed in the turn cell.
    const bool turnOnly = SameRadius(std::fabs(rEnd), std::fabs(rStart), limits);
    // The amount compares sizes only, so it is about 0 for a reversed turn; previousRadius and
    // nextRadius keep the signs that tell the two sides apart.
    ContinuityFinding f = finding(designed ? FindingKind::CurvatureChange : FindingKind::RadiusJump,
                                  turnOnly ? ElementColumn::Turn : ElementColumn::StartRadius,
                                  std::fabs(rStart) - std::fabs(rEnd));
    f.previousRadius = rEnd;
    f.nextRadius = rStart;
    (designed ? *notes : out).append(f);
}

// Findings in the same cell compare as equal, so the stable sorts leave them in the order they
// were found.
bool ByRow(const ContinuityFinding &a, const ContinuityFinding &b)
{
    return a.row != b.row ? a.row < b.row : a.column < b.column;
}

// The rules by which a computing command refuses a row whose cells read and
// whose length is positive; false when the row is refused (it takes no part
// in the joints). Each rule is asked of the code that applies it.
bool CheckRowIsComputable(int row, const Tinput &e, ElementRefusal refusal, bool exported, StakePoint &end,
                          ContinuityFindings &out)
{
    using namespace ElementColumn;
    // The result is held back until after the refusal, so a row that is both out of range and too
    // long gets all its findings at once.
    bool stationsInRange = true;
    for (const auto &[column, station] : {std::pair{StartStation, e.startStation}, std::pair{EndStation, e.endStation}})
        if (!StationInRange(station)) {
            out.append(RowFinding(FindingKind::StationOutOfRange, row, column, station, e));
            stationsInRange = false;
        }
    switch (refusal) {
    case ElementRefusal::None:
        break;
    case ElementRefusal::TooLong:
        out.append(RowFinding(FindingKind::TooLong, row, EndStation, e.endStation - e.startStation, e));
        return false;
    case ElementRefusal::TurnsTooFar:
        out.append(RowFinding(FindingKind::TurnsTooFar, row, StartRadius, ElementTurn(e) / kRadiansPerDegree, e));
        return false;
    }
    if (!stationsInRange)
        return false;
    // This finding does not refuse the row: its end is still computed and its joints are still
    // checked.
    if (exported && CurvatureReverses(e))
        out.append(RowFinding(FindingKind::CurvatureReverses, row, EndRadius, 0, e));
    // An element can pass the rules above and still fail in the engine; its message then becomes
    // the finding's text. The caller may use end only when the answer is true.
    try {
        end = ElementPoint(e, e.endStation);
    } catch (const CalcError &error) {
        ContinuityFinding f = RowFinding(FindingKind::NotComputable, row, StartRadius, 0, e);
        f.text = error.message();
        out.append(f);
        return false;
    }
    return true;
}

} // namespace

// A left radius of 300 becomes -300. A zero radius stays equal to zero under either turn, so
// SameRadius does not see a turn written beside it.
double SignedRadius(double radius, TurnDirection turn) { return turn == TurnDirection::Left ? -radius : radius; }

namespace {

// CheckElementTable sets both switches and CheckSectionTable neither; all other row and joint
// tests are shared.
struct ElementTableKind {
    bool radii;    // whether radius jumps are findings (and changes notes)
    bool exported; // whether the LandXML export's rules apply
};

// Row tests run in table order, joint tests after sorting by station. New entries are added to
// whatever notes already holds, and the whole list is then sorted.
ContinuityFindings CheckElementRows(const TextTable &table, const ContinuityLimits &limits, ElementTableKind kind,
                                    ContinuityFindings *notes)
{
    using namespace ElementColumn;
    // The order here fixes the indexes 0 to 6 used to fill the element below; change both
    // together.
    static const QList<int> kNumberColumns{StartStation, EndStation, StartX, StartY, StartAzimuth, StartRadius,
                                           EndRadius};
    ContinuityFindings out;
    const int n = CountElements(table);
    if (n == 0) {
        // An empty table yields a finding of its own, so it cannot be mistaken for a table that
        // passed.
        ContinuityFinding f;
        f.kind = FindingKind::EmptyTable;
        f.column = StartStation;
        out.append(f);
        return out;
    }

    std::vector<ElementRow> rows; // rows the engine computes, of positive length
    std::optional<double> previousStart;
    bool everyRowReads = true;     // as the engine reads them (ReadElement)
    std::optional<Tinput> first;   // rows 1 and n as read, for the search span
    std::optional<Tinput> last;
    for (int row = 1; row <= n; ++row) {
        const auto values = ReadNumbers(table, row, kNumberColumns, out);
        if (!values) {
            everyRowReads = false;
            continue;
        }
        Tinput e;
        e.name = table.cell(row, Name);
        e.startStation = (*values)[0];
        e.endStation = (*values)[1];
        e.startX = (*values)[2];
        e.startY = (*values)[3];
        e.startAzimuth = (*values)[4];
        e.turn = TurnOfCell(table.cell(row, Turn));
        e.startRadius = (*values)[5];
        e.endRadius = (*values)[6];
        if (row == 1)
            first = e;
        if (row == n)
            last = e;
        // One refused row is enough to leave out the span test for the whole table, just as an
        // unreadable one does.
        const ElementRefusal refusal = RefusalOf(e);
        if (refusal != ElementRefusal::None)
            everyRowReads = false;

        if (previousStart && e.startStation < *previousStart)
            out.append(RowFinding(FindingKind::OutOfOrder, row, StartStation, *previousStart - e.startStation, e));
        // Each row is compared with the last readable one, not with the highest start so far:
        // starts 0, 500, 200, 300 give one finding, 300 m at the third row. Equal starts pass.
        previousStart = e.startStation;

        const double length = e.endStation - e.startStation;
        // Such a row stays out of the joints, so its neighbours are compared with each other. A
        // reversed row keeps its negative length as the amount: 500 to 400 gives -100.
        if (length <= 0) {
            out.append(RowFinding(length == 0 ? FindingKind::ZeroLength : FindingKind::ReversedRange, row, EndStation,
                                  length, e));
            continue;
        }
        StakePoint end;
        if (CheckRowIsComputable(row, e, refusal, kind.exported, end, out))
            rows.push_back({row, e, end});
    }

    // The inverse search spans the first row's start to the last row's end,
    // in table order, once every row reads.
    if (everyRowReads && first && last && !SearchSpanInRange(first->startStation, last->endStation))
        out.append(RowFinding(FindingKind::SpanTooWide, n, EndStation, last->endStation - first->startStation, *last));

    // Joints follow the line, not the table, so a misplaced row is reported as out of order
    // without also causing false gaps on both sides. Equal starts keep their table order.
    std::stable_sort(rows.begin(), rows.end(), [](const ElementRow &a, const ElementRow &b) {
        return a.element.startStation < b.element.startStation;
    });
    // A row left out above still shows here: if the row between 0-100 and 200-300 is unreadable,
    // those two meet with a station gap of 100 m.
    for (size_t i = 1; i < rows.size(); ++i)
        CheckJoint(rows[i - 1], rows[i], limits, kind.radii, out, notes);

    std::stable_sort(out.begin(), out.end(), ByRow);
    if (notes)
        std::stable_sort(notes->begin(), notes->end(), ByRow);
    return out;
}

} // namespace

ContinuityFindings CheckElementTable(const TextTable &table, const ContinuityLimits &limits, ContinuityFindings *notes)
{
    return CheckElementRows(table, limits, {true, true}, notes);
}

ContinuityFindings CheckSectionTable(const TextTable &table, const ContinuityLimits &limits)
{
    // Passing no notes list is sound because CheckJoint returns before it looks at radii when that
    // switch is off.
    return CheckElementRows(table, limits, {false, false}, nullptr);
}

// Tests each point against the one before it: the shared grade, the elevation carried along it,
// and the room for both curves. Points are not sorted, so a step backwards is itself a finding.
ContinuityFindings CheckProfileTable(const TextTable &table, const ContinuityLimits &limits)
{
    using namespace ProfileColumn;
    static const QList<int> kNumberColumns{GradeIn, GradeOut, Radius, Station, Elevation};
    ContinuityFindings out;
    const int n = CountProfileRows(table);
    if (n == 0) {
        ContinuityFinding f;
        f.kind = FindingKind::EmptyTable;
        f.column = Station;
        out.append(f);
        return out;
    }

    struct PointRow {
        int row;
        Tnewinput p;
        double tangent; // half the curve length, m
        bool formed;    // false when the curve's extent could not be formed
    };
    // Rows count from 1, so an other of 0 means that no second row is involved.
    auto finding = [](FindingKind kind, const PointRow &at, int column, double amount, int other) {
        ContinuityFinding f;
        f.kind = kind;
        f.row = at.row;
        f.column = column;
        f.amount = amount;
        f.otherRow = other;
        f.hasPlace = true;
        f.x = at.p.station; // the profile's plane: station across, elevation up
        f.y = at.p.elevation;
        f.station = at.p.station;
        return f;
    };
    auto notComputable = [&](const PointRow &at, int column, const CalcError &error) {
        ContinuityFinding f = finding(FindingKind::NotComputable, at, column, 0, 0);
        f.text = error.message();
        out.append(f);
    };

    std::vector<PointRow> points;
    for (int row = 1; row <= n; ++row) {
        const auto values = ReadNumbers(table, row, kNumberColumns, out);
        if (!values)
            continue;
        PointRow point{row, {}, 0, true};
        Tnewinput &p = point.p;
        p.name = table.cell(row, Name);
        p.gradeIn = (*values)[0];
        p.gradeOut = (*values)[1];
        p.radius = (*values)[2];
        p.station = (*values)[3];
        p.elevation = (*values)[4];
        if (!StationInRange(p.station)) {
            out.append(finding(FindingKind::StationOutOfRange, point, Station, p.station, 0));
            // The point is dropped, and the points on either side of it are compared directly.
            continue;
        }
        // The elevation engine forms every row's curve extent for any station:
        // one that overflows fails the whole profile.
        try {
            const auto [bc, ec] = CurveExtent(p);
            // An extent from 950 to 1050 gives a tangent of 50.
            point.tangent = (ec - bc) / 2;
        } catch (const CalcError &error) {
            notComputable(point, Radius, error);
            point.formed = false; // still a point that the grades run through
        }
        points.push_back(point);
    }

    for (size_t i = 1; i < points.size(); ++i) {
        const PointRow &a = points[i - 1];
        const PointRow &b = points[i];
        const double distance = b.p.station - a.p.station;
        // Two points at the same station count as out of order too, with an amount of 0.
        if (distance <= 0) {
            out.append(finding(FindingKind::OutOfOrder, b, Station, -distance, a.row));
            continue; // the grade between them has no length to carry anything along
        }
        // Grades are plain ratios: 0.0200 leaving one point and 0.0205 entering the next differ by
        // 0.5 per mille.
        const double gradeDiff = (b.p.gradeIn - a.p.gradeOut) * kPerMille;
        if (std::fabs(gradeDiff) > limits.gradePerMille)
            out.append(finding(FindingKind::GradeMismatch, b, GradeIn, gradeDiff, a.row));
        double carried = 0;
        // From 100 m, a grade of 0.02 over 500 m arrives at 110 m, so a next point written as
        // 110.030 is 30 mm off. If this fails, the curve tests for the pair are skipped as well.
        try {
            carried = GradeElevation(b.p.station, a.p.gradeOut, a.p.elevation, a.p.station);
        } catch (const CalcError &error) {
            notComputable(a, GradeOut, error);
            continue;
        }
        const double elevationDiffMm = (b.p.elevation - carried) * kMmPerMetre;
        if (std::fabs(elevationDiffMm) > limits.elevationMm)
            out.append(finding(FindingKind::ElevationMismatch, b, Elevation, elevationDiffMm, a.row));

        // A tangent that alone passes the neighbouring point is too long; two
        // that each fit but together pass each other overlap.
        const double tolerance = limits.stationMm / kMmPerMetre;
        // An extent that could not be formed leaves tangent at 0, which would pass as a curve that
        // fits. The grade and elevation tests above do not need it and have already run.
        if (!a.formed || !b.formed)
            continue;
        // At most one finding comes from a pair. Over a distance of 200, tangents of 120 and 90
        // each fit but overlap by 10; a first tangent of 230 is too long by 30, and the overlap is
        // not reported again.
        if (a.tangent - distance > tolerance)
            out.append(finding(FindingKind::CurveTooLong, a, Radius, a.tangent - distance, b.row));
        else if (b.tangent - distance > tolerance)
            out.append(finding(FindingKind::CurveTooLong, b, Radius, b.tangent - distance, a.row));
        else if (a.tangent + b.tangent - distance > tolerance)
            out.append(finding(FindingKind::CurveOverlap, b, Radius, a.tangent + b.tangent - distance, a.row));
    }
    // Needed because a pair can charge its earlier row after that row's own findings were added,
    // and unreadable cells were all gathered first.
    std::stable_sort(out.begin(), out.end(), ByRow);
    return out;
}

} // namespace survey
