// K-station texts: any text reads as a station or is refused, and a station
// read is written as a K-text (or refused as beyond any route) that reads back
// to it within a millimetre and is written alike the second time. Labels read
// back within their last decimal. A pass "(2)" after a station reads back.
#include "fuzz/fuzzinput.h"

#include "core/base/calcerror.h"
#include "core/base/kstation.h"

#include <cfloat>
#include <cmath>

namespace {

// Stations up to this (metres) are on some route and are always written; the
// writer may refuse stations beyond it.
constexpr double kSurelyWritten = 1.0e6;

// A station and what its text reads back as agree within `half` (half the last
// decimal written) and the rounding of the two conversions.
bool Near(double station, double back, double half)
{
    return std::fabs(back - station) <= half + 4 * DBL_EPSILON * std::fabs(station);
}

void CheckWritten(double station, const QString &prefix)
{
    QString written;
    try {
        written = survey::FormatKStation(station, prefix);
    } catch (const survey::CalcError &e) {
        if (std::fabs(station) <= kSurelyWritten)
            fuzz::Broken("a station on a route that is not written:", e.message());
        return;
    }
    double back = 0;
    if (!survey::IsKStationText(written) || !survey::TryParseStation(written, back))
        fuzz::Broken("a K-text written that does not read back:", written);
    if (!Near(station, back, 0.0005))
        fuzz::Broken("a K-text written that reads back as another station:",
                     QStringLiteral("%1 -> %2 -> %3").arg(station, 0, 'g', 17).arg(written).arg(back, 0, 'g', 17));
    QString again;
    try {
        again = survey::FormatKStation(back, prefix);
    } catch (const survey::CalcError &e) {
        fuzz::Broken("a K-text read back that is not written again:", written + QLatin1Char(' ') + e.message());
    }
    if (again != written)
        fuzz::Broken("a K-text read back that is written otherwise:", written + QStringLiteral(" -> ") + again);
}

void CheckLabel(double station, int decimals)
{
    const QString label = survey::KStationLabel(station, decimals);
    if (label.isEmpty())
        return;
    double back = 0;
    if (!survey::TryParseStation(label, back))
        fuzz::Broken("a label that does not read back:", label);
    if (!Near(station, back, 0.5 * std::pow(10.0, -decimals)))
        fuzz::Broken("a label that reads back as another station:",
                     QStringLiteral("%1 -> %2").arg(station, 0, 'g', 17).arg(label));
}

} // namespace

// A text with its pass reads as the station without it, and a pass written
// after a K-text reads back.
void CheckPass(const QString &text)
{
    survey::StationText read;
    if (!survey::TryParseStationText(text, read))
        return;
    double plain = 0;
    if (read.pass == 0 && (!survey::TryParseStation(text, plain) || plain != read.value))
        fuzz::Broken("a station text without a pass that reads otherwise than the station:", text);
    if (read.pass < 0 || read.pass > survey::MaxStationPass)
        fuzz::Broken("a pass out of its range:", text);
    QString written;
    try {
        written = survey::WithPass(survey::FormatKStation(read.value, QStringLiteral("AK")), 2);
    } catch (const survey::CalcError &) {
        return; // beyond any route: the writer refuses it
    }
    survey::StationText back;
    if (!survey::TryParseStationText(written, back) || back.pass != 2 || back.prefix != QLatin1String("AK"))
        fuzz::Broken("a station written with its pass that does not read back:", written);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::Bytes(data, size));
    CheckPass(text);
    double station = 0;
    const bool read = survey::TryParseStation(text, station);
    try {
        const double thrown = survey::ParseStation(text);
        if (!read || thrown != station)
            fuzz::Broken("ParseStation and TryParseStation disagree:", text);
    } catch (const survey::CalcError &) {
        if (read)
            fuzz::Broken("ParseStation refuses what TryParseStation reads:", text);
    }
    if (!read)
        return 0;
    if (!std::isfinite(station))
        fuzz::Broken("a station that is not finite:", text);
    CheckWritten(station, QStringLiteral("K"));
    CheckWritten(station, QStringLiteral("DK"));
    for (int decimals : {0, 1, 3})
        CheckLabel(station, decimals);
    return 0;
}
