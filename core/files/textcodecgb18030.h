#pragma once
// GB18030 (and so GBK, code page 936, which it contains) converted by the
// program's own tables, the same on every system and locale: a Qt without
// ICU has no such converter, and the system's code page is 936 only on a
// Chinese Windows.
//
// The mapping is ICU's (GB18030-2005), the converter the program used before:
// files read and write byte for byte as they did. Malformed bytes read as
// ICU reads them: a byte that starts no character, or a lead byte whose
// sequence breaks off, is one U+FFFD and reading goes on at the next byte
// that can start one; a sequence cut off by the end of the bytes is dropped.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace survey {

QString Gb18030ToUnicode(QByteArrayView bytes);

// A surrogate without its partner becomes the substitute byte 1A, but for a
// high surrogate at the very end, which is dropped (again as ICU does).
QByteArray UnicodeToGb18030(QStringView text);

} // namespace survey
