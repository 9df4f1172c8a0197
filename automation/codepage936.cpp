#include "automation/codepage936.h"

#include "core/files/textcodec.h"

namespace automation {

QString FromCodePage936(QByteArrayView bytes)
{
    return survey::DecodeGb18030(bytes);
}

QByteArray ToCodePage936(char32_t character)
{
    if (character < 0x80)
        return QByteArray(1, static_cast<char>(character));
    const QString text = QString::fromUcs4(&character, 1);
    const QByteArray bytes = survey::EncodeGb18030(text);
    // GBK characters take two bytes; GB18030's four-byte forms and the system
    // code page's replacement character mean "not in code page 936".
    if (bytes.size() != 2)
        return QByteArray();
    if (FromCodePage936(bytes) != text)
        return QByteArray();
    return bytes;
}

} // namespace automation
