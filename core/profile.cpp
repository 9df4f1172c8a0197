/*
 * Finds the design elevation at a station from a table of grade-change points. A lookup parses the
 * counted rows, lays their approach grades and curves end to end in row order, closes with a final
 * grade and evaluates the interval that wins. Both public lookups share this search: one lets
 * failures through, the other turns a CalcError into a result. No state is kept between calls, so
 * an unreadable row fails lookups at stations far from it too.
 */
#include "core/profile.h"
#include "core/calcerror.h"
#include "core/elementtable.h"
#include "core/numberformat.h"
#include "core/texttable.h"

#include <cmath>
#include <optional>
#include <vector>

namespace survey {
namespace {

// Open bounds of the first approach grade and of the final grade, metres.
constexpr double kProfileLowerBound = -9999999999.0;
constexpr double kProfileUpperBound = 9999999999.0;

enum class IntervalKind { ApproachGrade, Curve, FinalGrade };

struct ProfileInterval {
    double low;
    double high;
    IntervalKind kind;
    int row;
};

} // namespace

Tnewinput ReadProfileRow(const TextTable &t, int row)
{
    Tnewinput r;
    r.name = t.cell(row, ProfileColumn::Name);
    r.gradeIn = ParseNumber(t.cell(row, ProfileColumn::GradeIn));
    r.gradeOut = ParseNumber(t.cell(row, ProfileColumn::GradeOut));
    r.radius = ParseNumber(t.cell(row, ProfileColumn::Radius));
    r.station = ParseNumber(t.cell(row, ProfileColumn::Station));
    r.elevation = ParseNumber(t.cell(row, ProfileColumn::Elevation));
    return r;
}

int CountProfileRows(const TextTable &t) { return CountRowsUntilBlank(t, ProfileColumn::Station); }

std::pair<double, double> CurveExtent(const Tnewinput &r)
{
    // Half the curve length; the absolute value keeps BC at or before EC whatever the signs of
    // grades and radius.
    const double T = checkedFinite(std::fabs((r.gradeIn - r.gradeOut) * r.radius) / 2.0);
    return {r.station - T, r.station + T};
}

double GradeElevation(double x, double grade, double h0, double s0)
{
    return checkedFinite((x - s0) * grade + h0);
}

double CurveElevation(const Tnewinput &r, double x)
{
    const double omega = r.gradeIn - r.gradeOut;
    // With a positive radius a crest curve lies below its grade lines and a sag above them. Grades
    // 0.05 and -0.03 with radius 1000 give T = 40, so at the grade-change point the curve is 1600
    // / 2000 = 0.8 m lower.
    const double s = omega > 0 ? -1.0 : 1.0;
    const auto [bc, ec] = CurveExtent(r);
    if (x <= r.station) {
        const double d = x - bc;
        return checkedFinite(GradeElevation(x, r.gradeIn, r.elevation, r.station)
                             + s * checkedDivide(d * d, 2.0 * r.radius));
    }
    const double d = ec - x;
    return checkedFinite(GradeElevation(x, r.gradeOut, r.elevation, r.station)
                         + s * checkedDivide(d * d, 2.0 * r.radius));
}

namespace {

// The elevation, or nothing when no interval holds the station.
std::optional<double> ElevationIfHeld(const TextTable &t, double x)
{
    const int n = CountProfileRows(t);
    std::vector<ProfileInterval> intervals;
    intervals.reserve(static_cast<size_t>(2 * n + 1));
    double b = kProfileLowerBound;
    for (int i = 1; i <= n; ++i) {
        const auto [bc, ec] = CurveExtent(ReadProfileRow(t, i));
        intervals.push_back({b, bc, IntervalKind::ApproachGrade, i});
        intervals.push_back({bc, ec, IntervalKind::Curve, i});
        // When the next BC lies before this EC, the approach between them is reversed and holds no
        // station.
        b = ec;
    }
    intervals.push_back({b, kProfileUpperBound, IntervalKind::FinalGrade, n});

    const ProfileInterval *winner = nullptr;
    // There is no early exit because a later match must replace an earlier one: at a shared BC the
    // curve wins over its approach grade.
    for (const ProfileInterval &iv : intervals)
        if (iv.low <= x && x <= iv.high)
            winner = &iv;
    if (!winner)
        return std::nullopt;

    const Tnewinput r = ReadProfileRow(t, winner->row);
    switch (winner->kind) {
    case IntervalKind::ApproachGrade:
        return GradeElevation(x, r.gradeIn, r.elevation, r.station);
    case IntervalKind::Curve:
        return CurveElevation(r, x);
    case IntervalKind::FinalGrade:
        break;
    }
    return GradeElevation(x, r.gradeOut, r.elevation, r.station);
}

} // namespace

double ElevationAtStationOrThrow(const TextTable &t, double x)
{
    return ElevationIfHeld(t, x).value_or(0);
}

ElevationResult ElevationAtStation(const TextTable &t, double x)
{
    try {
        const std::optional<double> h = ElevationIfHeld(t, x);
        // A station outside the intervals still counts as ok, with value 0; only the last flag
        // tells it from a real elevation of 0.
        return {h.value_or(0), true, QString(), !h};
    } catch (const CalcError &e) {
        return {0, false, e.message()};
    }
}

} // namespace survey
