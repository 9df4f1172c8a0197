#pragma once
// The parameter file format shared by the three tables (*.txt, *.ini, *.log).
//
// One line per table row, header first, each line ended by CR LF. Fields are
// separated by commas; a field holding a blank, another character of code 1-32,
// a double quote or a comma is written in double quotes with inner quotes
// doubled. Bytes are written as GB18030 (identical to the Chinese code page
// 936 on every GBK character), with no byte-order mark; they are read by the
// one rule of core/files/textcodec.h, so a table an editor saved as UTF-8 reads
// as written.
//
// Reading splits lines at CR LF, lone CR or lone LF and stops at a zero byte;
// an unquoted blank separates fields like a comma, and an empty field is kept
// in its cell as one space " ", so that it holds its column.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace survey {

class TextTable;

// One row's cells as one line of the file (without the line break).
QString FormatGridLine(const QStringList &cells);
// One line of the file as its fields (empty fields as empty texts).
QStringList SplitGridLine(const QString &line);
// A whole file's text as its lines.
QStringList SplitGridLines(const QString &text);

// Throws CalcError naming the row and column of a cell holding half of a
// character (a lone surrogate), which no code page can store.
QByteArray EncodeGridFile(const TextTable &table);
// The file's text, up to its first NUL character.
QString DecodeGridText(const QByteArray &bytes);
// DecodeGridText split into lines and fields.
QList<QStringList> DecodeGridFile(const QByteArray &bytes);

// Writes every row of the table, atomically: the previous file stays intact
// when anything fails. Throws CalcError with the system's text.
void SaveGridFile(const TextTable &table, const QString &fileName);

// The largest parameter file read, bytes: a table of a hundred thousand rows
// stays well below it.
constexpr qint64 MaxGridFileBytes = 16 * 1024 * 1024;

// Reads and decodes the whole file; throws CalcError with the system's text
// (or saying the file exceeds MaxGridFileBytes) and then nothing has changed
// anywhere.
QList<QStringList> ReadGridFile(const QString &fileName);
// The same read, the text not yet split: a reader that must look at the size
// of a table before holding its cells.
QString ReadGridFileText(const QString &fileName);
// Puts the lines of a file into the table: row count = line count (at least 1);
// each line's fields from column 0, an empty field as " ", surplus fields
// dropped. A file of at most one line leaves the table without a fixed header
// row from then on.
void ApplyGridLines(TextTable &table, const QList<QStringList> &lines);
// ReadGridFile then ApplyGridLines.
void LoadGridFile(TextTable &table, const QString &fileName);

} // namespace survey
