/*
 * Turns file bytes into text and text into GB18030 bytes. DecodeText goes by a byte order mark
 * first, then accepts unmarked bytes as UTF-8 if they decode without error, and otherwise reads
 * them as GB18030.
 */
#include "core/textcodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace survey {
namespace {

constexpr const char *kGb18030 = "GB18030";

const QByteArrayView kUtf8Mark("\xEF\xBB\xBF", 3);
const QByteArrayView kUtf16LeMark("\xFF\xFE", 2);
const QByteArrayView kUtf16BeMark("\xFE\xFF", 2);
const QByteArrayView kGb18030Mark("\x84\x31\x95\x33", 4);

// GB18030 support depends on the Qt build, so the system encoding stands in where it is absent.
// The move is needed because a QStringDecoder cannot be copied.
QStringDecoder Gb18030Decoder()
{
    QStringDecoder decoder(kGb18030);
    return decoder.isValid() ? std::move(decoder) : QStringDecoder(QStringConverter::System);
}

QStringEncoder Gb18030Encoder()
{
    QStringEncoder encoder(kGb18030);
    return encoder.isValid() ? std::move(encoder) : QStringEncoder(QStringConverter::System);
}

bool HasNonAscii(QByteArrayView bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

QString DecodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes an error at once, instead of
    // holding it back for a next call.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

// Qt's UTF-16 decoder passes a surrogate without its partner through. Such a
// half character could be neither shown nor saved: it becomes U+FFFD, as an
// invalid UTF-8 sequence does.
QString DecodeUtf16(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QString text = DecodeWith(encoding, bytes);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A whole pair is stepped over, so that its low half is not then judged alone and
        // replaced.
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
    QStringDecoder decoder = Gb18030Decoder();
    return decoder.decode(bytes);
}

QByteArray Gb18030ByteOrderMark()
{
    return kGb18030Mark.toByteArray();
}

QByteArray EncodeGb18030(QStringView text)
{
    QStringEncoder encoder = Gb18030Encoder();
    return encoder.encode(text);
}

QString DecodeText(QByteArrayView bytes)
{
    // The mark is cut off before decoding so that it does not become part of the text.
    if (bytes.startsWith(kUtf8Mark))
        return DecodeWith(QStringConverter::Utf8, bytes.sliced(kUtf8Mark.size()));
    if (bytes.startsWith(kUtf16LeMark))
        return DecodeUtf16(QStringConverter::Utf16LE, bytes.sliced(kUtf16LeMark.size()));
    if (bytes.startsWith(kUtf16BeMark))
        return DecodeUtf16(QStringConverter::Utf16BE, bytes.sliced(kUtf16BeMark.size()));
    if (bytes.startsWith(kGb18030Mark))
        return DecodeGb18030(bytes.sliced(kGb18030Mark.size()));
    // Pure ASCII skips the UTF-8 trial, as its bytes mean the same in GB18030.
    if (HasNonAscii(bytes)) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        // Storing the result as a QString runs the decoding; hasError would have nothing to report
        // before that.
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    return DecodeGb18030(bytes);
}

} // namespace survey
