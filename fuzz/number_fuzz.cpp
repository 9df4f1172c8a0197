// ParseNumber and FormatGeneral: any text either reads or is refused, and
// every text FormatGeneral writes reads back to a value it formats alike.
#include "fuzz/fuzzinput.h"

#include "core/base/calcerror.h"
#include "core/base/numberformat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the decimal separator, the rest is the text.
    const QChar separator = data[0] & 1 ? QLatin1Char(',') : QLatin1Char('.');
    const QString text = QString::fromUtf8(fuzz::Bytes(data + 1, size - 1));
    double value = 0;
    if (!survey::TryParseNumber(text, value, separator))
        return 0;
    try {
        const QString written = survey::FormatGeneral(value, separator);
        double back = 0;
        if (!survey::TryParseNumber(written, back, separator))
            fuzz::Broken("FormatGeneral text does not read back:", written);
        if (survey::FormatGeneral(back, separator) != written)
            fuzz::Broken("FormatGeneral text reads back as another value:", written);
        survey::RoundDigits(value, 3, separator);
        survey::DmsWordsText(survey::DegreesToDms(value), separator);
    } catch (const survey::CalcError &) {
        // A value the program refuses to show (overflow near the double range).
    }
    return 0;
}
