// The element engine and the profile on fuzzed tables: every station either
// gives a point and an elevation or a failure the program reports.
#include "fuzz/fuzzinput.h"

#include "core/line/alignment.h"
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/profile/profile.h"

namespace {

// Rows looked at, at most: enough for every kind of element next to another.
constexpr int kRowsTried = 8;

void TryStation(const survey::Alignment &line, const survey::TextTable &profile, double station)
{
    try {
        if (const auto p = line.pointAt(station)) {
            survey::FormatGeneral(survey::Round3(p->X));
            survey::FormatGeneral(survey::Round3(p->Y));
            survey::FormatGeneral(p->azimuth);
        }
    } catch (const survey::CalcError &) {
    }
    const survey::ElevationResult h = survey::ElevationAtStation(profile, station);
    if (h.ok) {
        try {
            survey::FormatGeneral(h.value);
        } catch (const survey::CalcError &e) {
            fuzz::Broken("an elevation the profile gave does not format:", e.message());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    const auto elements = fuzz::TableFromBytes(bytes, survey::ElementColumn::Count);
    const auto profile = fuzz::TableFromBytes(bytes, survey::ProfileColumn::Count);
    const survey::Alignment line(*elements);
    const int n = std::min(line.count(), kRowsTried);
    for (int row = 1; row <= n; ++row) {
        survey::Tinput e;
        try {
            e = line.element(row);
        } catch (const survey::CalcError &) {
            continue;
        }
        for (double s : {e.startStation, (e.startStation + e.endStation) / 2, e.endStation})
            TryStation(line, *profile, s);
    }
    return 0;
}
