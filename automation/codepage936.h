#pragma once
// The Chinese ANSI code page (936, GBK): the bytes Chinese CAD drawings and
// spreadsheet text files hold when they are not Unicode.
#include <QByteArray>
#include <QString>

namespace automation {

// Decodes GBK bytes (GB18030, which contains GBK, so no byte sequence is lost).
QString FromCodePage936(QByteArrayView bytes);

// Encodes one character; empty when code page 936 has no such character.
QByteArray ToCodePage936(char32_t character);

} // namespace automation
