/*
 * Turns element, section and profile tables into findings in two stages: each row by itself, then
 * each row that passed against the one before it. Element and section tables share
 * CheckElementRows and differ only in whether CheckJoint compares radii; profile points have their
 * own loop over grades, elevations and tangents. ReadNumbers reports bad cells itself and the
 * caller drops the row, so its neighbours are then compared with each other and may show a gap
 * where it stood. Findings are appended as they arise and sorted by row and column at the end.
 */
#include "core/continuity.h"

#include "core/angles.h"
#include "core/calcerror.h"
#include "core/elementjoints.h"
#include "core/geometry.h"
#include "core/numberformat.h"
#include "core/profile.h"
#include "core/texttable.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace survey {

namespace {

constexpr double kMmPerMetre = 1000;
// Grades are held as plain ratios, so 0.025 becomes 25 per mille.
constexpr double kPerMille = 1000;

const QString kLeftTurn = QStringLiteral("左");

// The number cells of a row in column order; Unreadable findings for those
// that do not read. Nothing when any of them failed.
std::optional<QList<double>> ReadNumbers(const TextTable &table, int row, const QList<int> &columns,
                                         ContinuityFindings &out)
{
    QList<double> values;
    bool ok = true;
    // The loop goes on after a bad cell so that one run reports every bad cell of the row. The 0
    // appended for it never reaches a caller, because a failed row returns nothing.
    for (int column : columns) {
        double v = 0;
        const QString text = table.cell(row, column);
        if (TryParseNumber(text, v) && std::isfinite(v)) {
            values.append(v);
            continue;
        }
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

// Carries the table row along with the element, since dropped rows and sorting break the link
// between list position and row number.
struct ElementRow {
    int row = 0;
    Tinput element;
};

void Place(ContinuityFinding &f, double x, double y, double station)
{
    f.hasPlace = true;
    f.x = x;
    f.y = y;
    f.station = station;
}

void PlaceAtStart(ContinuityFinding &f, const Tinput &e) { Place(f, e.startX, e.startY, e.startStation); }

// Compares the end of `a` (evaluated by the engine) with the start of `b`.
void CheckJoint(const ElementRow &a, const ElementRow &b, const ContinuityLimits &limits, bool radii,
                ContinuityFindings &out)
{
    const Tinput &p = a.element;
    const Tinput &n = b.element;
    auto finding = [&](FindingKind kind, int column, double amount) {
        ContinuityFinding f;
        f.kind = kind;
        f.row = b.row;
        f.column = column;
        f.otherRow = a.row;
        f.amount = amount;
        PlaceAtStart(f, n);
        return f;
    };

    // The sign picks the kind and the amount is its size: an end at 100 followed by a start at
    // 100.5 is a gap of 0.5, a start at 99.5 an overlap of 0.5.
    const double stationDiff = n.startStation - p.endStation;
    if (std::fabs(stationDiff) * kMmPerMetre > limits.stationMm)
        out.append(finding(stationDiff > 0 ? FindingKind::StationGap : FindingKind::StationOverlap,
                           ElementColumn::StartStation, std::fabs(stationDiff)));

    StakePoint end;
    try {
        end = ElementPoint(p, p.endStation);
    } catch (const CalcError &e) {
        // The failure belongs to the earlier element, so row, neighbour and place are turned from
        // b to a. Without an end point the position, azimuth and radius comparisons cannot be
        // made; the station comparison above needs no engine and has already been reported.
        ContinuityFinding f = finding(FindingKind::NotComputable, ElementColumn::StartRadius, 0);
        f.row = a.row;
        f.otherRow = 0;
        f.text = e.message();
        PlaceAtStart(f, p);
        out.append(f);
        return;
    }
    const double dx = n.startX - end.X;
    const double dy = n.startY - end.Y;
    // The larger component names the column to fix: dx 6 mm and dy 8 mm give a gap of 10 mm,
    // reported at StartY.
    const double gapMm = std::hypot(dx, dy) * kMmPerMetre;
    if (gapMm > limits.positionMm)
        out.append(finding(FindingKind::PositionGap,
                           std::fabs(dx) >= std::fabs(dy) ? ElementColumn::StartX : ElementColumn::StartY, gapMm));

    const double kink = AzimuthDifference(end.azimuth, n.startAzimuth) * kSecondsPerDegree;
    if (std::fabs(kink) > limits.azimuthSeconds)
        out.append(finding(FindingKind::AzimuthKink, ElementColumn::StartAzimuth, kink));

    if (!radii)
        return;
    const double rEnd = SignedRadius(p.endRadius, p.turn);
    const double rStart = SignedRadius(n.startRadius, n.turn);
    // Radius 0 means infinite, so a straight against a curve has to be tested before the plain
    // difference, which would take 0 and a tiny radius for near neighbours. Opposite signs are a
    // jump whatever the size. With a limit of 1 mm, 500 against 500.0005 passes.
    const bool jump = (rEnd == 0) != (rStart == 0) || (rEnd != 0 && (rEnd > 0) != (rStart > 0)) ||
                      std::fabs(rEnd - rStart) * kMmPerMetre > limits.radiusMm;
    if (jump) {
        // A reversed turn between equal radii is fixed in the turn cell.
        const bool turnOnly = std::fabs(std::fabs(rEnd) - std::fabs(rStart)) * kMmPerMetre <= limits.radiusMm;
        // The amount compares sizes only, so -500 against 500 gives 0 and is reported at the turn
        // cell; the signed radii stored below are what show the reversal.
        ContinuityFinding f = finding(FindingKind::RadiusJump,
                                      turnOnly ? ElementColumn::Turn : ElementColumn::StartRadius,
                                      std::fabs(rStart) - std::fabs(rEnd));
        f.previousRadius = rEnd;
        f.nextRadius = rStart;
        out.append(f);
    }
}

bool ByRow(const ContinuityFinding &a, const ContinuityFinding &b)
{
    return a.row != b.row ? a.row < b.row : a.column < b.column;
}

} // namespace

// Only the exact left-turn text negates; a blank or other text counts as right. A left turn with
// radius 0 gives minus zero, which still compares equal to 0.
double SignedRadius(double radius, const QString &turn) { return turn == kLeftTurn ? -radius : radius; }

// The element and section checks; radii: whether radius jumps are findings.
static ContinuityFindings CheckElementRows(const TextTable &table, const ContinuityLimits &limits, bool radii)
{
    using namespace ElementColumn;
    // The order here must match the indexes into values below.
    static const QList<int> kNumberColumns{StartStation, EndStation, StartX, StartY, StartAzimuth, StartRadius,
                                           EndRadius};
    ContinuityFindings out;
    const int n = CountElements(table);
    if (n == 0) {
        ContinuityFinding f;
        f.kind = FindingKind::EmptyTable;
        f.column = StartStation;
        out.append(f);
        return out;
    }

    std::vector<ElementRow> rows; // readable rows of positive length
    std::optional<double> previousStart;
    for (int row = 1; row <= n; ++row) {
        const auto values = ReadNumbers(table, row, kNumberColumns, out);
        if (!values)
            continue;
        Tinput e;
        e.name = table.cell(row, Name);
        e.startStation = (*values)[0];
        e.endStation = (*values)[1];
        e.startX = (*values)[2];
        e.startY = (*values)[3];
        e.startAzimuth = (*values)[4];
        e.turn = table.cell(row, Turn);
        e.startRadius = (*values)[5];
        e.endRadius = (*values)[6];

        // Compared with the last row that read, not with the highest start so far: starts 100, 50,
        // 60 report only the 50. Rows of bad length count here too, as previousStart is set before
        // the length test.
        if (previousStart && e.startStation < *previousStart) {
            ContinuityFinding f;
            f.kind = FindingKind::OutOfOrder;
            f.row = row;
            f.column = StartStation;
            f.amount = *previousStart - e.startStation;
            PlaceAtStart(f, e);
            out.append(f);
        }
        previousStart = e.startStation;

        const double length = e.endStation - e.startStation;
        if (length <= 0) {
            ContinuityFinding f;
            f.kind = length == 0 ? FindingKind::ZeroLength : FindingKind::ReversedRange;
            f.row = row;
            f.column = EndStation;
            f.amount = length;
            PlaceAtStart(f, e);
            out.append(f);
            continue;
        }
        rows.push_back({row, e});
    }

    // A row typed in the wrong place is thus compared with its true neighbours along the line, in
    // addition to its OutOfOrder finding.
    std::stable_sort(rows.begin(), rows.end(), [](const ElementRow &a, const ElementRow &b) {
        return a.element.startStation < b.element.startStation;
    });
    for (size_t i = 1; i < rows.size(); ++i)
        CheckJoint(rows[i - 1], rows[i], limits, radii, out);

    std::stable_sort(out.begin(), out.end(), ByRow);
    return out;
}

ContinuityFindings CheckElementTable(const TextTable &table, const ContinuityLimits &limits)
{
    return CheckElementRows(table, limits, true);
}

ContinuityFindings CheckSectionTable(const TextTable &table, const ContinuityLimits &limits)
{
    return CheckElementRows(table, limits, false);
}

ContinuityFindings CheckProfileTable(const TextTable &table, const ContinuityLimits &limits)
{
    using namespace ProfileColumn;
    // This order too is tied to the indexes used when the point is filled in.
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
    };
    std::vector<PointRow> points;
    for (int row = 1; row <= n; ++row) {
        const auto values = ReadNumbers(table, row, kNumberColumns, out);
        if (!values)
            continue;
        Tnewinput p;
        p.name = table.cell(row, Name);
        p.gradeIn = (*values)[0];
        p.gradeOut = (*values)[1];
        p.radius = (*values)[2];
        p.station = (*values)[3];
        p.elevation = (*values)[4];
        const auto [bc, ec] = CurveExtent(p);
        points.push_back({row, p, (ec - bc) / 2});
    }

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

    for (size_t i = 1; i < points.size(); ++i) {
        const PointRow &a = points[i - 1];
        const PointRow &b = points[i];
        const double distance = b.p.station - a.p.station;
        // Points are taken in table order, not sorted, and two at the same station are reported
        // too, with amount 0.
        if (distance <= 0) {
            out.append(finding(FindingKind::OutOfOrder, b, Station, -distance, a.row));
            continue; // the grade between them has no length to carry anything along
        }
        const double gradeDiff = (b.p.gradeIn - a.p.gradeOut) * kPerMille;
        if (std::fabs(gradeDiff) > limits.gradePerMille)
            out.append(finding(FindingKind::GradeMismatch, b, GradeIn, gradeDiff, a.row));
        // From elevation 100 with grade out 0.02 over 200 m the carried value is 104; a typed
        // 104.01 is 10 mm off.
        const double carried = a.p.elevation + a.p.gradeOut * distance;
        const double elevationDiffMm = (b.p.elevation - carried) * kMmPerMetre;
        if (std::fabs(elevationDiffMm) > limits.elevationMm)
            out.append(finding(FindingKind::ElevationMismatch, b, Elevation, elevationDiffMm, a.row));

        // A tangent that alone passes the neighbouring point is too long; two
        // that each fit but together pass each other overlap.
        const double tolerance = limits.stationMm / kMmPerMetre;
        // At most one curve finding comes from a pair, the earlier point being tested first. With
        // 100 m between the points, tangents of 110 and 20 give CurveTooLong 10 on the first, and
        // 60 and 50 give CurveOverlap 10 on the second.
        if (a.tangent - distance > tolerance)
            out.append(finding(FindingKind::CurveTooLong, a, Radius, a.tangent - distance, b.row));
        else if (b.tangent - distance > tolerance)
            out.append(finding(FindingKind::CurveTooLong, b, Radius, b.tangent - distance, a.row));
        else if (a.tangent + b.tangent - distance > tolerance)
            out.append(finding(FindingKind::CurveOverlap, b, Radius, a.tangent + b.tangent - distance, a.row));
    }
    // Needed because unreadable cells were appended before any comparison, and a curve fault can
    // name the earlier row of its pair.
    std::stable_sort(out.begin(), out.end(), ByRow);
    return out;
}

} // namespace survey
