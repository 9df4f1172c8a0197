/*
 * Writes a TextTable as comma-separated GB18030 lines and reads such text back into a table.
 * Saving encodes the whole table in memory and then replaces the file; loading reads a bounded
 * number of bytes, decodes them, cuts them into lines and fields, and only then fills the table.
 * FormatGridLine and SplitGridLine share one idea of blanks, quotes and commas, so a change to
 * either must be matched in the other. File failures reach the caller as CalcError.
 */
#include "core/files/gridfile.h"
#include "core/files/boundedread.h"
#include "core/base/calcerror.h"
#include "core/files/textcodec.h"
#include "core/files/texttable.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace survey {
namespace {

// Control characters and tabs count as blanks along with the space; NUL does not, nor does the
// full-width space U+3000.
bool IsBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }
const QChar kQuote = QLatin1Char('"');
const QChar kComma = QLatin1Char(',');

bool NeedsQuotes(const QString &text)
{
    for (QChar c : text)
        if (IsBlank(c) || c == kQuote || c == kComma)
            return true;
    return false;
}

} // namespace

QString FormatGridLine(const QStringList &cells)
{
    // Written bare, a single empty cell would be an empty line, which SplitGridLine reads as no
    // fields at all instead of one.
    if (cells.size() == 1 && cells[0].isEmpty())
        return QStringLiteral("\"\"");
    QStringList fields;
    fields.reserve(cells.size());
    for (const QString &cell : cells) {
        if (NeedsQuotes(cell)) {
            QString quoted = cell;
            // Doubling keeps an inner quote from ending the field: a"b is written as "a""b".
            quoted.replace(kQuote, QStringLiteral("\"\""));
            fields.append(kQuote + quoted + kQuote);
        } else {
            fields.append(cell);
        }
    }
    return fields.join(kComma);
}

// Blanks separate unquoted fields just as commas do: a b,c gives three fields. A line of nothing
// but blanks gives none.
QStringList SplitGridLine(const QString &line)
{
    QStringList fields;
    const int n = static_cast<int>(line.size());
    int i = 0;
    auto skipBlanks = [&] {
        while (i < n && IsBlank(line[i]))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString field;
        if (line[i] == kQuote) {
            const int open = i;
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == kQuote) {
                    if (i + 1 < n && line[i + 1] == kQuote) {
                        field += kQuote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                field += line[i];
                ++i;
            }
            if (!closed) { // an unclosed quote takes the rest of the line less its last character
                int end = n - 1;
                // A character outside the basic plane is two UTF-16 units: drop both, never half of it.
                if (end > open + 1 && line[end].isLowSurrogate() && line[end - 1].isHighSurrogate())
                    --end;
                // Taken from the raw line, replacing what was collected, so doubled quotes stay
                // doubled: "a""bc without a closing quote gives a""b. The index already stands at
                // the end, so this is the last field.
                field = line.mid(open + 1, std::max(0, end - open - 1));
            }
        } else {
            // On a comma this takes nothing and adds an empty field; the comma step below moves
            // on. That is how a,,b keeps its middle field.
            const int start = i;
            while (i < n && line[i] != kComma && !IsBlank(line[i]))
                ++i;
            field = line.mid(start, i - start);
        }
        fields.append(field);
        skipBlanks();
        if (i < n && line[i] == kComma) {
            // The loop ends after a final comma, so the empty field behind it is added here: "a,"
            // gives two fields. With a blank after the comma it gives one.
            if (i == n - 1)
                fields.append(QString());
            ++i;
            skipBlanks();
        }
    }
    return fields;
}

// CR, LF and CRLF each end one line. Empty lines are kept, but a break at the very end adds no
// further line.
QStringList SplitGridLines(const QString &text)
{
    QStringList lines;
    const int n = static_cast<int>(text.size());
    int start = 0;
    int i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QByteArray EncodeGridFile(const TextTable &table)
{
    QString text;
    for (int r = 0; r < table.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < table.columns(); ++c) {
            // GB18030 holds every character, but not half of one: a lone
            // surrogate would be dropped, so the cell is refused instead.
            const QString cell = table.cell(r, c);
            if (!cell.isValidUtf16())
                throw CalcError(QStringLiteral("第%1行第%2列含有无法保存的字符（半个代理对）").arg(r).arg(c + 1));
            cells.append(cell);
        }
        text += FormatGridLine(cells);
        text += QStringLiteral("\r\n");
    }
    QByteArray bytes = EncodeGb18030(text);
    // A rare table whose GB18030 bytes also form valid UTF-8 (a few Chinese
    // characters and no full header) would read back as other characters:
    // only then the GB18030 byte-order mark goes first, so the file reads
    // back as written.
    if (DecodeText(bytes) != text)
        bytes.prepend(Gb18030ByteOrderMark());
    return bytes;
}

QString DecodeGridText(const QByteArray &bytes)
{
    // The text ends at its first NUL character, looked for after decoding:
    // in UTF-16 every ASCII character carries a zero byte.
    QString text = DecodeText(bytes);
    const qsizetype zero = text.indexOf(QChar(0));
    if (zero >= 0)
        text.truncate(zero);
    return text;
}

QList<QStringList> DecodeGridFile(const QByteArray &bytes)
{
    QList<QStringList> lines;
    for (const QString &line : SplitGridLines(DecodeGridText(bytes)))
        lines.append(SplitGridLine(line));
    return lines;
}

// Encoding comes first, so a cell that cannot be saved throws before any file is opened. QSaveFile
// puts the new content in place only at commit(), so an earlier failure leaves an existing file as
// it was.
void SaveGridFile(const TextTable &table, const QString &fileName)
{
    const QByteArray bytes = EncodeGridFile(table);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw CalcError(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        // Copied before cancelling, so the message still tells of the failed write.
        const QString why = file.errorString();
        file.cancelWriting();
        throw CalcError(why);
    }
    if (!file.commit())
        throw CalcError(file.errorString());
}

QString ReadGridFileText(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw CalcError(file.errorString());
    bool tooLarge = false;
    const QByteArray bytes = ReadAtMost(file, MaxGridFileBytes, tooLarge);
    // ReadAtMost returns what it got before an error; without this test a partly read file would
    // pass for a shorter table.
    if (file.error() != QFileDevice::NoError)
        throw CalcError(file.errorString());
    if (tooLarge)
        throw CalcError(QStringLiteral("文件大于%1，不是参数表文件").arg(SizeText(MaxGridFileBytes)));
    return DecodeGridText(bytes);
}

QList<QStringList> ReadGridFile(const QString &fileName)
{
    QList<QStringList> lines;
    for (const QString &line : SplitGridLines(ReadGridFileText(fileName)))
        lines.append(SplitGridLine(line));
    return lines;
}

// No lines still leave one row, which the loop does not fill. With one row or none, fixed rows are
// switched off; a longer table keeps its setting.
void ApplyGridLines(TextTable &table, const QList<QStringList> &lines)
{
    const int rows = qMax(1, static_cast<int>(lines.size()));
    table.setRowCount(rows);
    if (rows <= 1)
        table.setFixedRows(0);
    for (int r = 0; r < lines.size(); ++r) {
        QStringList cells;
        for (const QString &field : lines[r])
            cells.append(field.isEmpty() ? QStringLiteral(" ") : field);
        table.setRowTexts(r, cells);
    }
}

// The file is read and split before the table is touched, so a read failure leaves the table
// unchanged.
void LoadGridFile(TextTable &table, const QString &fileName)
{
    ApplyGridLines(table, ReadGridFile(fileName));
}

} // namespace survey
