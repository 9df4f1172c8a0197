// The equation table: any bytes load as a table that reads as equations or is
// refused with a message; read, every segment's stations go to internal and
// back to the same place, and what is written of them reads back to the same
// segment.
#include "fuzz/fuzzinput.h"

#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/stations/equationtable.h"
#include "core/stations/stationequations.h"

#include <cmath>
#include <limits>

namespace {

// Internal and displayed stations agree after a round trip within the
// rounding of two additions of stations below a million kilometres.
constexpr double kRoundTrip = 1e-6;

void CheckStation(const survey::StationEquations &eq, survey::DisplayedStation d)
{
    const double internal = eq.toInternal(d);
    if (!std::isfinite(internal))
        fuzz::Broken("an internal station that is not finite");
    const survey::DisplayedStation back = eq.toDisplayed(internal);
    if (back.segment != d.segment || std::fabs(back.value - d.value) > kRoundTrip)
        fuzz::Broken("a displayed station that comes back elsewhere:",
                     QStringLiteral("%1 on %2 -> %3 on %4").arg(d.value, 0, 'g', 17).arg(d.segment)
                         .arg(back.value, 0, 'g', 17).arg(back.segment));
    for (survey::StationNotation n : {survey::StationNotation::Metres, survey::StationNotation::KText}) {
        const QString text = eq.format(d, n);
        survey::DisplayedStation read;
        try {
            read = eq.read(text);
        } catch (const survey::CalcError &e) {
            fuzz::Broken("a written station that does not read back:", text + QLatin1Char(' ') + e.message());
        }
        if (read.segment != d.segment)
            fuzz::Broken("a written station that reads back on another segment:", text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto table = fuzz::TableFromBytes(fuzz::Bytes(data, size), survey::EquationColumn::Count);
    survey::StationEquations eq;
    try {
        eq = survey::ReadStationEquations(*table);
    } catch (const survey::CalcError &e) {
        if (e.message().isEmpty())
            fuzz::Broken("a table refused without saying why");
        return 0;
    }
    for (int s = 0; s < eq.segmentCount(); ++s) {
        const double low = s == 0 ? -1000.0 : eq.equations()[static_cast<size_t>(s - 1)].ahead;
        const double high = s + 1 == eq.segmentCount() ? low + 1000.0 : eq.equations()[static_cast<size_t>(s)].back;
        // Stations a millimetre inside the ends, where a K-text's rounding
        // keeps them on their segment, and the middle.
        for (double v : {low + 0.001, 0.5 * (low + high), high - 0.001})
            if (v > low && v < high && (high - low) > 0.002)
                CheckStation(eq, {survey::Round3(v), s});
    }
    return 0;
}
