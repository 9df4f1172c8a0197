// The scan window's point reader: any bytes give points and bad lines, every
// point finite, points and bad lines each in line order, no line both, none
// from a header line or beyond the file's end. The bytes are read with
// the format the window guesses from its preview, and with one a user may pick
// instead (chosen by the last byte).
#include "fuzz/fuzzinput.h"

#include "core/tunnel/scanpoints.h"

#include <atomic>
#include <cmath>
#include <set>

namespace {

// As many lines as the scan window previews.
constexpr int kPreviewLines = 12;

template <typename Item>
void CheckOrder(const std::vector<Item> &items, const survey::ScanFormat &format, int lines, std::set<int> &seen,
                const char *what)
{
    int previous = 0;
    for (const Item &item : items) {
        if (item.line <= previous)
            fuzz::Broken(what, QStringLiteral("line %1 after line %2").arg(item.line).arg(previous));
        if (item.line <= format.skipLines || item.line > lines)
            fuzz::Broken(what, QStringLiteral("line %1 of %2, %3 header lines")
                                   .arg(item.line).arg(lines).arg(format.skipLines));
        if (!seen.insert(item.line).second)
            fuzz::Broken("a line that is both a point and a bad line:", QString::number(item.line));
        previous = item.line;
    }
}

void Read(const QByteArray &bytes, const survey::ScanFormat &format)
{
    std::atomic<int> perMille = -1;
    const std::atomic<bool> cancel = false;
    const survey::ScanPointFile file = survey::ParseScanPoints(bytes, format, &perMille, &cancel);
    if (file.cancelled || perMille.load() != 1000)
        fuzz::Broken("a reading not run to its end");
    for (const survey::ScanPoint &p : file.points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            fuzz::Broken("a point that is not finite, line", QString::number(p.line));
    // Every line but the last ends in at least one byte.
    const int lines = static_cast<int>(bytes.size()) + 1;
    std::set<int> seen;
    CheckOrder(file.points, format, lines, seen, "points out of line order:");
    CheckOrder(file.badLines, format, lines, seen, "bad lines out of line order:");
}

survey::ScanFormat PickedFormat(uint8_t choice)
{
    static const survey::ScanColumns kColumns[] = {{0, 1, 2, 3}, {-1, 0, 1, 2}, {3, 2, 1, 0}, {-1, 2, 0, 5}};
    survey::ScanFormat f;
    f.separator = static_cast<survey::ScanSeparator>(choice & 3);
    f.columns = kColumns[(choice >> 2) & 3];
    f.skipLines = (choice >> 4) & 3;
    return f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    Read(bytes, survey::GuessScanFormat(survey::PreviewLines(bytes, kPreviewLines)));
    if (size > 0)
        Read(bytes, PickedFormat(data[size - 1]));
    return 0;
}
