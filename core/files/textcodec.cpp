/*
 * Turns file bytes into text by byte-order mark, then a trial as UTF-8, then GB18030, and turns
 * text into GB18030 bytes. UTF-8 and UTF-16 go through a Qt decoder made afresh for each call,
 * GB18030 through the program's tables. No state passes from one call to the next, so a caller
 * decoding a text in pieces must say itself which pieces come from its middle.
 */
#include "core/files/textcodec.h"

#include "core/files/textcodecgb18030.h"

#include <QStringDecoder>

namespace survey {
namespace {

const QByteArrayView kUtf8Mark("\xEF\xBB\xBF", 3);
const QByteArrayView kUtf16LeMark("\xFF\xFE", 2);
const QByteArrayView kUtf16BeMark("\xFE\xFF", 2);
const QByteArrayView kGb18030Mark("\x84\x31\x95\x33", 4);

QString DecodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes, bool midText = false)
{
    // Without ConvertInitialBom Qt swallows a leading U+FEFF, which would lose a real character
    // from a piece taken mid-text.
    QStringDecoder decoder(encoding, midText ? QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom
                                             : QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

// Qt's UTF-16 decoder passes a surrogate without its partner through. Such a
// half character could be neither shown nor saved: it becomes U+FFFD, as an
// invalid UTF-8 sequence does.
QString DecodeUtf16(QStringConverter::Encoding encoding, QByteArrayView bytes, bool midText)
{
    QString text = DecodeWith(encoding, bytes, midText);
    // Replacing in place keeps the length: D83D 0041 becomes FFFD 0041. A valid pair is stepped
    // over whole, or its low half would be taken for a lone one.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

} // namespace

QString DecodeGb18030(QByteArrayView bytes)
{
    return Gb18030ToUnicode(bytes);
}

QByteArray Gb18030ByteOrderMark()
{
    return kGb18030Mark.toByteArray();
}

QByteArray EncodeGb18030(QStringView text)
{
    return UnicodeToGb18030(text);
}

bool IsAscii(QByteArrayView bytes)
{
    // The cast matters where char is signed: bytes from 80 up would be negative there and pass for
    // ASCII. Empty input counts as ASCII.
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool IsNonAsciiUtf8(QByteArrayView bytes)
{
    if (IsAscii(bytes))
        return false;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // decode() returns a lazy result; the conversion to QString is what runs the decoder. Without
    // this otherwise unused variable hasError() would have nothing to report. D6 D0 fails here, as
    // D0 is no continuation byte.
    const QString text = utf8.decode(bytes);
    return !utf8.hasError();
}

std::optional<ByteOrderMark> FindByteOrderMark(QByteArrayView bytes)
{
    // The four marks differ in their first byte, so the order of the tests does not matter.
    if (bytes.startsWith(kUtf8Mark))
        return ByteOrderMark{TextEncoding::Utf8, kUtf8Mark.size()};
    if (bytes.startsWith(kUtf16LeMark))
        return ByteOrderMark{TextEncoding::Utf16LE, kUtf16LeMark.size()};
    if (bytes.startsWith(kUtf16BeMark))
        return ByteOrderMark{TextEncoding::Utf16BE, kUtf16BeMark.size()};
    if (bytes.startsWith(kGb18030Mark))
        return ByteOrderMark{TextEncoding::Gb18030, kGb18030Mark.size()};
    return std::nullopt;
}

QString DecodeAs(TextEncoding encoding, QByteArrayView bytes, bool midText)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return DecodeWith(QStringConverter::Utf8, bytes, midText);
    case TextEncoding::Utf16LE:
        return DecodeUtf16(QStringConverter::Utf16LE, bytes, midText);
    case TextEncoding::Utf16BE:
        return DecodeUtf16(QStringConverter::Utf16BE, bytes, midText);
    case TextEncoding::Gb18030:
        break;
    }
    return DecodeGb18030(bytes);
}

QString DecodeText(QByteArrayView bytes)
{
    // A mark is final: bytes invalid in its encoding do not lead to a try with another one.
    if (const auto mark = FindByteOrderMark(bytes))
        return DecodeAs(mark->encoding, bytes.sliced(mark->length));
    if (!IsAscii(bytes)) {
        // Decoded once: the text is the answer when it holds no error.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    // Reached by pure ASCII, which GB18030 reads unchanged, and by bytes that failed as UTF-8.
    return DecodeGb18030(bytes);
}

} // namespace survey
