#include "core/profile/profile.h"
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/profile/profileview.h"
#include "core/files/texttable.h"

#include <cmath>
#include <optional>

namespace survey {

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

// The elevation, or nothing when no interval holds the station. Each thread
// keeps the parsed view of the last table state it was asked about: the
// windows, the batches and the scan's threads ask one table station after
// station, and a revision names one state of one table.
std::optional<double> ElevationIfHeld(const TextTable &t, double x)
{
    thread_local quint64 revision = 0;
    thread_local std::optional<ProfileView> view;
    if (!view || revision != t.revision()) {
        view.emplace(t);
        revision = t.revision();
    }
    return view->elevationIfHeld(x);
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
        return {h.value_or(0), true, QString(), !h};
    } catch (const CalcError &e) {
        return {0, false, e.message()};
    }
}

} // namespace survey
