/*
 * Turns a worksheet into separated text and back. Writing builds the whole text from the sheet's
 * rows, then saves it in one step; reading decodes the whole file, splits it with ParseCsv and
 * fills a new workbook cell by cell. CsvField and ParseCsv are counterparts, so a change to the
 * quoting in one needs the same change in the other.
 */
#include "automation/csvfile.h"

#include "core/base/messages.h"
#include "core/files/textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace automation {

QString CsvField(const QString &text, QChar separator)
{
    const bool quote = text.contains(separator) || text.contains(u'"') || text.contains(u'\n')
                       || text.contains(u'\r') || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote)
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added, which would otherwise be doubled
    // too: say "hi" becomes "say ""hi""".
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString CsvRow(const QStringList &fields, QChar separator)
{
    QString row;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            row += separator;
        row += CsvField(fields[i], separator);
    }
    return row;
}

void WriteCsv(const Worksheet &sheet, const QString &path, QChar separator)
{
    QString text;
    const int columns = sheet.usedColumns();
    for (int row = 1; row <= sheet.usedRows(); ++row) {
        QStringList fields = sheet.rowTexts(row);
        // Fills up a row that has fewer texts than the sheet has columns: a and b in a sheet of
        // four columns give "a,b,,".
        fields.resize(columns);
        text += CsvRow(fields, separator) + QStringLiteral("\r\n");
    }
    // Each step runs only if the one before it succeeded, and nothing replaces the old file before
    // commit().
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("\xEF\xBB\xBF") != 3 || file.write(text.toUtf8()) < 0
        || !file.commit())
        throw AutomationError(survey::CannotSaveFileText(path, file.errorString()));
}

QList<QStringList> ParseCsv(QStringView text, QChar separator)
{
    QList<QStringList> rows;
    QStringList fields;
    QString field;
    bool quoted = false;    // inside a quoted field
    bool rowStarted = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // Within quotes, separators and line breaks are ordinary text; only a quote that is not
        // doubled ends this state. Text after it still joins the same field.
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == u'"') {
            quoted = true;
            rowStarted = true;
        } else if (c == separator) {
            fields.append(field);
            field.clear();
            rowStarted = true;
        } else if (c == u'\r' || c == u'\n') {
            // CR LF counts as one break; without the skip, its LF would add a row holding one
            // empty field.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            fields.append(field);
            rows.append(fields);
            fields.clear();
            field.clear();
            rowStarted = false;
        } else {
            field += c;
            rowStarted = true;
        }
    }
    // Adds a last line that has no break. "a\r\n" gives one row and "a\r\nb" two, while a final
    // "a," still yields its empty second field.
    if (rowStarted) {
        fields.append(field);
        rows.append(fields);
    }
    return rows;
}

std::unique_ptr<Workbook> ReadCsv(const QString &path, QChar separator)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AutomationError(survey::CannotReadFileText(path, file.errorString()));
    const QList<QStringList> rows = ParseCsv(survey::DecodeText(file.readAll()), separator);

    auto workbook = std::make_unique<Workbook>(QFileInfo(path).completeBaseName());
    Worksheet *sheet = workbook->addSheet(QFileInfo(path).completeBaseName().left(31));
    // ParseCsv counts from 0 and the sheet from 1. One refused cell rejects the whole file, so no
    // data is dropped silently.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (!sheet->setCell(r + 1, c + 1, rows[r][c]))
                throw AutomationError(QStringLiteral("无法读取文件“%1”：单元格%2超出工作表范围")
                                          .arg(QDir::toNativeSeparators(path), CellAddress(r + 1, c + 1)));
    workbook->setFilePath(path);
    workbook->setModified(false);
    return workbook;
}

} // namespace automation
