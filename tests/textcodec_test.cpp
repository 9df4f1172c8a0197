// The program's own GB18030 codec: known codes, every code against glibc's
// iconv and against ICU where this system has them, and malformed bytes.
#include "core/files/textcodec.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include <optional>
#include <random>

#if __has_include(<iconv.h>) && !defined(_WIN32)
#include <iconv.h>
#define SURVEYCALC_HAVE_ICONV 1
#endif

using namespace survey;

namespace {

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}

QString Chars(std::initializer_list<char32_t> codes)
{
    QString text;
    for (char32_t c : codes) {
        if (c < 0x10000)
            text.append(QChar(char16_t(c)));
        else
            text.append(QChar::fromUcs4(c));
    }
    return text;
}

// Every two-byte code, then every four-byte code of the BMP.
QList<QByteArray> EveryBmpCode()
{
    QList<QByteArray> codes;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            if (trail != 0x7F)
                codes.append(Bytes({lead, trail}));
    for (int i = 0; i < 39420; ++i)
        codes.append(Bytes({0x81 + i / 12600, 0x30 + i / 1260 % 10, 0x81 + i / 10 % 126, 0x30 + i % 10}));
    return codes;
}

#ifdef SURVEYCALC_HAVE_ICONV
bool IsPrivateUse(QStringView text)
{
    return text.size() == 1 && text[0].unicode() >= 0xE000 && text[0].unicode() <= 0xF8FF;
}
#endif

} // namespace

// Codes from the standard's tables, in both directions: GBK's two bytes, the
// four-byte codes at the ends of the BMP and of the supplementary planes, and
// the byte-order mark.
TEST(Gb18030Codec, KnownCodesBothWays)
{
    const struct { QByteArray bytes; QString text; } cases[] = {
        {"abc\r\n", "abc\r\n"},
        {Bytes({0xD7, 0xF3, 0xD3, 0xD2}), QStringLiteral("左右")},
        {Bytes({0xD6, 0xB1, 0xCF, 0xDF}), QStringLiteral("直线")},
        {Bytes({0xA2, 0xE3}), Chars({0x20AC})},
        {Bytes({0x81, 0x40}), Chars({0x4E02})},
        {Bytes({0xFE, 0x4F}), Chars({0xFA29})},
        {Bytes({0xA8, 0xBC}), Chars({0x1E3F})},
        {Bytes({0x81, 0x30, 0x81, 0x30}), Chars({0x0080})},
        {Bytes({0x81, 0x30, 0x81, 0x31}), Chars({0x0081})},
        {Bytes({0x84, 0x31, 0x95, 0x33}), Chars({0xFEFF})},
        {Bytes({0x84, 0x31, 0xA4, 0x39}), Chars({0xFFFF})},
        {Bytes({0x90, 0x30, 0x81, 0x30}), Chars({0x10000})},
        {Bytes({0x95, 0x32, 0x82, 0x36}), Chars({0x20000})},
        {Bytes({0xE3, 0x32, 0x9A, 0x35}), Chars({0x10FFFF})},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DecodeGb18030(c.bytes), c.text) << c.bytes.toHex(' ').toStdString();
        EXPECT_EQ(EncodeGb18030(c.text), c.bytes) << c.bytes.toHex(' ').toStdString();
    }
}

// A broken sequence is one U+FFFD, and reading goes on at the next byte that
// may start a character; a sequence cut off at the end is dropped.
TEST(Gb18030Codec, MalformedBytes)
{
    const QString bad(QChar::ReplacementCharacter);
    const struct { QByteArray bytes; QString text; } cases[] = {
        {Bytes({0x80, 0x41}), bad + "A"},
        {Bytes({0xFF, 0x41}), bad + "A"},
        {Bytes({0x81, 0x20}), bad + " "},
        {Bytes({0x81, 0x7F, 0x41}), bad + "\x7F" "A"},
        {Bytes({0x81, 0xFF, 0x41}), bad + "A"},
        {Bytes({0x81, 0x30, 0x20, 0x41}), bad + "0 A"},
        {Bytes({0x81, 0x30, 0x81, 0x20}), bad + "0" + bad + " "},
        {Bytes({0x81, 0x30, 0xFE, 0x41}), bad + "0" + Chars({0xFA0D})},
        {Bytes({0x84, 0x31, 0xA5, 0x30, 0x41}), bad + "A"},
        {Bytes({0x85, 0x30, 0x81, 0x30}), bad},
        {Bytes({0xE3, 0x32, 0x9A, 0x36}), bad},
        {Bytes({0xFE, 0x39, 0xFE, 0x39}), bad},
        {Bytes({0x61, 0x81}), "a"},
        {Bytes({0x61, 0x81, 0x30, 0x81}), "a"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeGb18030(c.bytes), c.text) << c.bytes.toHex(' ').toStdString();

    // Half a surrogate pair has no code: the substitute byte, or nothing at the end.
    EXPECT_EQ(EncodeGb18030(Chars({0xDC00, 'a'})), QByteArray("\x1A" "a"));
    EXPECT_EQ(EncodeGb18030(Chars({'a', 0xD800})), QByteArray("a"));
}

// Every code of the BMP and a few beyond against ICU, the converter of a Qt
// built with it: the same characters from the same bytes, the same bytes
// back, and the same reading of random malformed bytes.
TEST(Gb18030Codec, MatchesIcu)
{
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    QStringEncoder encoder("GB18030", QStringConverter::Flag::Stateless);
    if (!decoder.isValid() || !encoder.isValid())
        GTEST_SKIP() << "this Qt has no GB18030 converter";
    const auto icuDecode = [&](QByteArrayView bytes) { return QString(decoder.decode(bytes)); };
    const auto icuEncode = [&](QStringView text) { return QByteArray(encoder.encode(text)); };
    int mismatches = 0;
    for (const QByteArray &code : EveryBmpCode()) {
        if (DecodeGb18030(code) != icuDecode(code) && ++mismatches < 10)
            ADD_FAILURE() << "decodes " << code.toHex(' ').toStdString();
    }
    for (char32_t c = 0x80; c <= 0x10FFFF; c += c < 0x10000 ? 1 : 997) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString text = Chars({c});
        if (EncodeGb18030(text) != icuEncode(text) && ++mismatches < 10)
            ADD_FAILURE() << "encodes U+" << std::hex << unsigned(c);
    }
    std::mt19937 random(18030);
    const unsigned char alphabet[] = {0x00, 0x20, 0x30, 0x35, 0x39, 0x3A, 0x40, 0x7E, 0x7F, 0x80,
                                      0x81, 0x84, 0x85, 0x90, 0xA1, 0xD7, 0xE3, 0xE4, 0xFE, 0xFF};
    for (int trial = 0; trial < 20000; ++trial) {
        QByteArray bytes;
        const int length = 1 + int(random() % 9);
        for (int i = 0; i < length; ++i)
            bytes.append(char(alphabet[random() % sizeof alphabet]));
        if (DecodeGb18030(bytes) != icuDecode(bytes) && ++mismatches < 10)
            ADD_FAILURE() << "reads " << bytes.toHex(' ').toStdString();
    }
    EXPECT_EQ(mismatches, 0);
}

#ifdef SURVEYCALC_HAVE_ICONV
// Against glibc's converter, a second implementation. glibc follows the 2022
// edition of the standard, which gave characters once in the private use
// area their own code points: a two-byte code read as private use here and
// as another character there, or a four-byte code glibc no longer reads
// because its character moved to two bytes, is that change, not a fault.
TEST(Gb18030Codec, MatchesIconvApartFromThe2022Edition)
{
    iconv_t toUtf16 = iconv_open("UTF-16LE", "GB18030");
    iconv_t fromUtf16 = iconv_open("GB18030", "UTF-16LE");
    ASSERT_NE(toUtf16, iconv_t(-1));
    ASSERT_NE(fromUtf16, iconv_t(-1));
    const auto convert = [](iconv_t cd, QByteArray in) -> std::optional<QByteArray> {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char out[64];
        char *inPtr = in.data();
        size_t inLeft = size_t(in.size());
        char *outPtr = out;
        size_t outLeft = sizeof out;
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0)
            return std::nullopt;
        return QByteArray(out, outPtr - out);
    };
    // An "A" first, since glibc drops a byte-order mark at the start.
    const auto iconvDecode = [&](const QByteArray &bytes) -> std::optional<QString> {
        const auto utf16 = convert(toUtf16, "A" + bytes);
        if (!utf16)
            return std::nullopt;
        return QString(reinterpret_cast<const QChar *>(utf16->constData()), utf16->size() / 2).mid(1);
    };
    const auto iconvEncode = [&](const QString &text) {
        return convert(fromUtf16, QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
    };
    int moved = 0;
    int mismatches = 0;
    for (const QByteArray &code : EveryBmpCode()) {
        const QString ours = DecodeGb18030(code);
        const auto theirs = iconvDecode(code);
        if (theirs && *theirs == ours) {
            const auto back = iconvEncode(ours);
            if ((!back || *back != EncodeGb18030(ours)) && ++mismatches < 10)
                ADD_FAILURE() << "encodes " << code.toHex(' ').toStdString();
            continue;
        }
        const bool movedOutOfPrivateUse = code.size() == 2 && theirs && IsPrivateUse(ours) && !IsPrivateUse(*theirs);
        const auto now = iconvEncode(ours);
        const bool movedToTwoBytes = code.size() == 4 && !theirs && now && now->size() == 2;
        if (movedOutOfPrivateUse || movedToTwoBytes)
            ++moved;
        else if (++mismatches < 10)
            ADD_FAILURE() << "decodes " << code.toHex(' ').toStdString();
    }
    iconv_close(toUtf16);
    iconv_close(fromUtf16);
    EXPECT_EQ(mismatches, 0);
    EXPECT_LE(moved, 50); // 24 two-byte and 20 four-byte codes in glibc 2.36
}
#endif
