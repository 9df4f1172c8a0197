#include "core/profile/profile.h"
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/profile/profileview.h"
#include "core/files/texttable.h"

#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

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

// The parsed view of a table state, shared by every thread that asks about it:
// the windows, the batches and the scan's threads ask one table station after
// station, and a revision names one state of one table. The last few states
// are kept, so threads working on different tables do not throw each other's
// views away. Not a thread_local cache: with MinGW's emulated thread-local
// storage a thread's storage can be freed before its thread-local objects are
// destroyed, and the program crashed when a scan thread ended.
std::shared_ptr<const ProfileView> ViewOf(const TextTable &t)
{
    constexpr std::size_t kKept = 4;
    static std::mutex mutex;
    static std::array<std::pair<quint64, std::shared_ptr<const ProfileView>>, kKept> kept;
    static std::size_t next = 0;

    const std::lock_guard lock(mutex);
    for (const auto &[revision, view] : kept)
        if (view && revision == t.revision())
            return view;
    auto view = std::make_shared<const ProfileView>(t);
    kept[next] = {t.revision(), view};
    next = (next + 1) % kKept;
    return view;
}

// The elevation, or nothing when no interval holds the station.
std::optional<double> ElevationIfHeld(const TextTable &t, double x)
{
    return ViewOf(t)->elevationIfHeld(x);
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
