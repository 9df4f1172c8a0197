#pragma once
// Workbooks as .xlsx files.
//
// Writing: every sheet with its cells, the active sheet and each sheet's
// active cell. A cell whose text ParseNumber reads (with the program's decimal
// separator) is stored as a number, the way a spreadsheet stores a number
// typed into a cell; every other text, the degree-minute-second texts among
// them, and every cell of a column the sheet keeps as text, is stored as a
// string. The file is replaced only once it is complete.
//
// Reading: strings from the shared-string table and inline strings, numbers
// (written back as texts with FormatGeneral), booleans, error values and the
// cached results of formulas; the active sheet and its active cell.
// Formatting is not kept.
#include "automation/workbook.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace automation {

// Throws AutomationError when the file cannot be written; the old file, if
// any, is then left as it was. step, when given, is called every few
// thousand rows while the file is made and may throw to stop (Esc): the old
// file is then left as it was too.
void WriteXlsx(const Workbook &workbook, const QString &path, const std::function<void()> &step = {});

// Sheets (one "Sheet1" unless named) written row after row in the library's
// constant-memory mode: each row goes to a scratch file as it comes, so the
// memory held does not grow with the rows. Cells are stored as WriteXlsx
// stores them, strings inline; the first sheet is the active one, each with
// its active cell in A1 (as a new Workbook has them). The file at path
// appears (or replaces an earlier one) only when commit() completes it;
// destroyed before, the writer leaves nothing behind.
class XlsxRowWriter {
public:
    // Throws AutomationError when the scratch workbook cannot be created.
    explicit XlsxRowWriter(const QString &path, const QStringList &sheetNames = {QStringLiteral("Sheet1")});
    // The sheet (0-based, in the order named) the next rows go to; each sheet
    // goes on from its own last row.
    void setSheet(int index);
    ~XlsxRowWriter();
    XlsxRowWriter(const XlsxRowWriter &) = delete;
    XlsxRowWriter &operator=(const XlsxRowWriter &) = delete;

    // The next row (the first call writes row 1); empty cells are left out.
    // Throws AutomationError when the row does not fit a sheet.
    void writeRow(const QStringList &cells);
    // Columns (0-based) of the sheet rows go to whose cells stay strings even
    // when they read as numbers: point names such as "001" or "1e3".
    void setTextColumns(const QList<int> &columns);
    // Throws AutomationError when the file cannot be written. step, when
    // given, is called before the file is made and between the pieces of it
    // copied into place, and may throw to stop: nothing is then left at path.
    void commit(const std::function<void()> &step = {});

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Throws AutomationError when the file cannot be read or is no workbook. The
// workbook is named after the file.
// A file that would make the sheets store more than two million cells (each
// row is stored from column A to its last cell) is refused, and so is a row or
// cell reference beyond the sheet's limits.
std::unique_ptr<Workbook> ReadXlsx(const QString &path);
// The same for a file's bytes already read; path names it in messages.
std::unique_ptr<Workbook> ReadXlsxBytes(const QByteArray &bytes, const QString &path);

} // namespace automation
