/*
 * Converts between GB18030 bytes and UTF-16 text with the tables of the .inc file. Reading finds a
 * two-byte code by direct index; a four-byte code becomes a linear index, resolved through runs of
 * consecutive code points or, beyond the BMP, by a fixed offset. Writing looks BMP characters up
 * in a reverse table built from the same data on first use, so the two directions cannot drift
 * apart, and computes the rest.
 */
#include "core/files/textcodecgb18030.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>

namespace survey {
namespace {

// A stretch of four-byte codes whose code points rise in step with their linear index. It ends
// where the next run starts, the last one at kBmpFourByteCodes; firstCode 0 marks a stretch
// without characters. The binary search needs the runs sorted by firstIndex, the first starting at
// 0.
struct FourByteRun {
    int firstIndex;
    char32_t firstCode;
};

#include "core/files/textcodecgb18030table.inc"

// 63 trail bytes 40-7E plus 127 trail bytes 80-FE; 7F is not a trail.
constexpr int kTrailsPerLead = 190;
constexpr int kBmpFourByteCodes = 39420;
// Linear index of the first four-byte code beyond the BMP (90 30 81 30).
constexpr int kSupplementaryBase = 189000;
constexpr char16_t kReplacement = 0xFFFD;
constexpr char kSubstitute = 0x1A;

bool IsLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool IsTwoByteTrail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE); }
bool IsDigit(unsigned char b) { return b >= 0x30 && b <= 0x39; }

// Reads the four bytes as a number with digits of base 10, 126 and 10 after the lead: 84 31 95 33
// gives 3 * 12600 + 1 * 1260 + 20 * 10 + 3 = 39263. The bytes must already have passed IsLead and
// IsDigit.
int LinearIndex(unsigned char b1, unsigned char b2, unsigned char b3, unsigned char b4)
{
    return (((b1 - 0x81) * 10 + (b2 - 0x30)) * 126 + (b3 - 0x81)) * 10 + (b4 - 0x30);
}

// The code point of a four-byte code, or none.
std::optional<char32_t> FourByteCode(int index)
{
    if (index < kBmpFourByteCodes) {
        // upper_bound gives the first run starting after index, so the one before it holds index.
        const auto run = std::upper_bound(std::begin(kFourByteRuns), std::end(kFourByteRuns), index,
                                          [](int i, const FourByteRun &r) { return i < r.firstIndex; }) - 1;
        if (run->firstCode == 0)
            return std::nullopt;
        return run->firstCode + char32_t(index - run->firstIndex);
    }
    if (index < kSupplementaryBase)
        return std::nullopt;
    const char32_t code = 0x10000 + char32_t(index - kSupplementaryBase);
    // Lead bytes up to FE reach indexes past 189000 + 0xFFFFF, the place of the last Unicode code
    // point.
    if (code > 0x10FFFF)
        return std::nullopt;
    return code;
}

// The inverse of LinearIndex: 39263 gives 3, 1, 20 and 3, hence 84 31 95 33.
void AppendFourByte(QByteArray &out, int index)
{
    const char bytes[4] = {char(0x81 + index / 12600), char(0x30 + index / 1260 % 10),
                           char(0x81 + index / 10 % 126), char(0x30 + index % 10)};
    out.append(bytes, 4);
}

// Every BMP character's bytes, packed: a two-byte code as lead * 256 + trail,
// a four-byte code as 0x10000 + its linear index; ASCII is not looked up.
// Made once, on first use, from the decoding tables.
const std::array<std::uint32_t, 0x10000> &BmpCodes()
{
    static const auto codes = [] {
        // On the heap, as 256 KB is a lot for a stack; the static pointer keeps it for later
        // calls.
        auto table = std::make_unique<std::array<std::uint32_t, 0x10000>>();
        table->fill(0);
        for (std::size_t i = 0; i < std::size(kFourByteRuns); ++i) {
            const FourByteRun &run = kFourByteRuns[i];
            const int end = i + 1 < std::size(kFourByteRuns) ? kFourByteRuns[i + 1].firstIndex : kBmpFourByteCodes;
            if (run.firstCode == 0)
                continue;
            for (int index = run.firstIndex; index < end; ++index)
                (*table)[run.firstCode + char32_t(index - run.firstIndex)] = 0x10000u + std::uint32_t(index);
        }
        // Two-byte codes last: where a character has both, it is written in two.
        for (int i = 0; i < int(std::size(kTwoByte)); ++i) {
            const int lead = 0x81 + i / kTrailsPerLead;
            // Steps over 7F, mirroring the index in Gb18030ToUnicode: position 62 is trail 7E,
            // position 63 is trail 80.
            int trail = 0x40 + i % kTrailsPerLead;
            if (trail >= 0x7F)
                ++trail;
            (*table)[kTwoByte[i]] = std::uint32_t(lead << 8 | trail);
        }
        return table;
    }();
    return *codes;
}

} // namespace

QString Gb18030ToUnicode(QByteArrayView bytes)
{
    QString text;
    // Enough for any input: one or two bytes give at most one UTF-16 unit, four bytes at most two.
    text.reserve(bytes.size());
    const qsizetype n = bytes.size();
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b1 = at(i);
        if (b1 < 0x80) {
            text.append(QChar(b1));
            ++i;
            continue;
        }
        if (!IsLead(b1)) {
            text.append(QChar(kReplacement));
            ++i;
            continue;
        }
        if (i + 1 >= n)
            break;
        const unsigned char b2 = at(i + 1);
        if (IsTwoByteTrail(b2)) {
            // Rows of 190 per lead; trails above 7F move down by one to close its gap, so 81 80 is
            // entry 63 and 82 40 is entry 190.
            text.append(QChar(kTwoByte[(b1 - 0x81) * kTrailsPerLead + (b2 < 0x7F ? b2 - 0x40 : b2 - 0x41)]));
            i += 2;
            continue;
        }
        if (!IsDigit(b2)) {
            // A byte FF after the lead goes with it; any other stays to be read.
            text.append(QChar(kReplacement));
            i += b2 == 0xFF ? 2 : 1;
            continue;
        }
        if (i + 2 >= n)
            break;
        // Just the lead is given up, so the bytes after it are read afresh: 84 31 41 becomes
        // U+FFFD, "1", "A".
        if (!IsLead(at(i + 2))) {
            text.append(QChar(kReplacement));
            ++i;
            continue;
        }
        if (i + 3 >= n)
            break;
        if (!IsDigit(at(i + 3))) {
            text.append(QChar(kReplacement));
            ++i;
            continue;
        }
        const std::optional<char32_t> code = FourByteCode(LinearIndex(b1, b2, at(i + 2), at(i + 3)));
        if (!code)
            text.append(QChar(kReplacement));
        else if (*code < 0x10000)
            text.append(QChar(char16_t(*code)));
        else
            text.append(QChar::fromUcs4(*code));
        // A well-formed code without a character is consumed whole as well, giving one U+FFFD and
        // not four.
        i += 4;
    }
    return text;
}

QByteArray UnicodeToGb18030(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    const auto &codes = BmpCodes();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            out.append(char(u));
            continue;
        }
        if (QChar::isHighSurrogate(u)) {
            if (i + 1 >= n)
                break;
            if (QChar::isLowSurrogate(text[i + 1].unicode())) {
                const char32_t code = QChar::surrogateToUcs4(u, text[i + 1].unicode());
                // U+1F600 has index 189000 + 62976 = 251976 and is written 94 39 FC 36.
                AppendFourByte(out, kSupplementaryBase + int(code - 0x10000));
                ++i;
                continue;
            }
            // The unit after the lone half is not consumed; the next turn writes it by its own
            // rule.
            out.append(kSubstitute);
            continue;
        }
        if (QChar::isLowSurrogate(u)) {
            out.append(kSubstitute);
            continue;
        }
        const std::uint32_t code = codes[u];
        // Packed two-byte codes end at FEFE, so a value from 0x10000 up can be nothing but a
        // four-byte index.
        if (code >= 0x10000) {
            AppendFourByte(out, int(code - 0x10000));
        } else {
            out.append(char(code >> 8));
            out.append(char(code & 0xFF));
        }
    }
    return out;
}

} // namespace survey
