#pragma once
// A sheet as a comma-separated text file, the way spreadsheet programs
// exchange one: a field holding the separator, a quote, a line break or white
// space at either end is quoted, quotes doubled. The command-line tool writes
// its tables with the same CsvRow. Every row has as many fields
// as the sheet's used columns.
//
// Written as UTF-8 with a byte-order mark, which spreadsheet programs open
// with Chinese texts intact. Read: UTF-8 (with or without the mark), UTF-16
// with its mark, and otherwise code page 936, in which Chinese spreadsheet
// programs save text files.
#include "automation/workbook.h"

#include <memory>

namespace automation {

// Throws AutomationError when the file cannot be written; the old file, if
// any, is then left as it was.
void WriteCsv(const Worksheet &sheet, const QString &path, QChar separator = u',');

// A workbook named after the file, with one sheet holding the file's fields.
// Throws AutomationError when the file cannot be read.
std::unique_ptr<Workbook> ReadCsv(const QString &path, QChar separator = u',');

// One field in this format.
QString CsvField(const QString &text, QChar separator = u',');
// One row of fields in this format, without the line break.
QString CsvRow(const QStringList &fields, QChar separator = u',');

// The fields of a text in this format, row by row.
QList<QStringList> ParseCsv(QStringView text, QChar separator = u',');

} // namespace automation
