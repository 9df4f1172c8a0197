#pragma once
// The one text codec for every file the program reads or writes.
//
// Reading (parameter tables, point lists, spreadsheet text files, drawings):
//   1. a byte-order mark decides: UTF-8 (EF BB BF), UTF-16 (FF FE / FE FF) or
//      GB18030 (84 31 95 33); the mark itself is dropped; in UTF-16 a
//      surrogate without its partner reads as U+FFFD;
//   2. else text that is valid UTF-8 and holds a non-ASCII byte is UTF-8
//      (what today's editors save by default);
//   3. else GB18030, the Chinese code page 936 (GBK) with every other
//      character in four bytes, so no byte sequence is lost.
// ASCII text reads the same by every rule. A GBK text of any length is
// almost never valid UTF-8 as well: its lead bytes 0x81-0xFE would have to
// be followed by exactly the continuation bytes UTF-8 demands.
//
// Writing stays GB18030 without a mark, as the files' other readers expect.
//
// GB18030 goes through the program's own tables (textcodecgb18030.h), so a
// file reads and writes the same whatever the system's locale and whether or
// not Qt has a GB18030 converter.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace survey {

// The encodings the rule above can choose.
enum class TextEncoding : unsigned char { Utf8, Utf16LE, Utf16BE, Gb18030 };

// A byte-order mark: the encoding it names and its length in bytes.
struct ByteOrderMark {
    TextEncoding encoding;
    qsizetype length;
};
// The mark at the start of bytes (rule 1), if any.
std::optional<ByteOrderMark> FindByteOrderMark(QByteArrayView bytes);

// Rule 2: bytes hold a non-ASCII byte and are valid UTF-8 throughout.
bool IsNonAsciiUtf8(QByteArrayView bytes);
bool IsAscii(QByteArrayView bytes);

// Bytes in a known encoding. A UTF-8 or UTF-16 mark at their start is
// dropped, as at the start of a text; midText keeps it as the character
// U+FEFF, as a piece from within a text must (GB18030 always keeps it).
QString DecodeAs(TextEncoding encoding, QByteArrayView bytes, bool midText = false);

// Bytes of any file the program reads, by the rule above.
QString DecodeText(QByteArrayView bytes);

// Bytes known to be in the Chinese code page (GB18030 / GBK), no mark looked for.
QString DecodeGb18030(QByteArrayView bytes);

// The four bytes that mark a GB18030 text (84 31 95 33).
QByteArray Gb18030ByteOrderMark();

// Text as GB18030 bytes, without a byte-order mark.
QByteArray EncodeGb18030(QStringView text);

} // namespace survey
