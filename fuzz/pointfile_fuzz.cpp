// The command-line tool's point reader: any bytes give points or a FatalError.
#include "fuzz/fuzzinput.h"

#include "cli/clierror.h"
#include "cli/pointfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks two or three coordinates, as inverse and excavation read them.
    const int coordinates = data[0] & 1 ? 3 : 2;
    try {
        const auto points = cli::ParsePoints(fuzz::Bytes(data + 1, size - 1), coordinates, QStringLiteral("fuzz"));
        for (const cli::PointRecord &p : points)
            if (p.coords.size() != coordinates)
                fuzz::Broken("a point with the wrong number of coordinates");
    } catch (const cli::FatalError &) {
    }
    return 0;
}
