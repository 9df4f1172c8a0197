#include "automation/codepage936.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace automation {

namespace {

// GB18030 is GBK plus four-byte sequences for the rest of Unicode. Where Qt
// has no GB18030 converter (a build without ICU, on Windows) the system's ANSI
// code page stands in, which on a Chinese Windows is 936.
constexpr const char *Gb18030 = "GB18030";

QStringDecoder Decoder()
{
    QStringDecoder decoder(Gb18030);
    return decoder.isValid() ? std::move(decoder) : QStringDecoder(QStringConverter::System);
}

QStringEncoder Encoder()
{
    QStringEncoder encoder(Gb18030, QStringConverter::Flag::Stateless);
    return encoder.isValid() ? std::move(encoder) : QStringEncoder(QStringConverter::System);
}

} // namespace

QString FromCodePage936(QByteArrayView bytes)
{
    QStringDecoder decoder = Decoder();
    return decoder.decode(bytes);
}

QByteArray ToCodePage936(char32_t character)
{
    if (character < 0x80)
        return QByteArray(1, static_cast<char>(character));
    const QString text = QString::fromUcs4(&character, 1);
    QStringEncoder encoder = Encoder();
    QByteArray bytes = encoder.encode(text);
    // GBK characters take two bytes; GB18030's four-byte forms and the system
    // code page's replacement character mean "not in code page 936".
    if (encoder.hasError() || bytes.size() != 2)
        return QByteArray();
    if (FromCodePage936(bytes) != text)
        return QByteArray();
    return bytes;
}

} // namespace automation
