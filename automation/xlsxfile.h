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

#include <memory>

namespace automation {

// Throws AutomationError when the file cannot be written; the old file, if
// any, is then left as it was.
void WriteXlsx(const Workbook &workbook, const QString &path);

// Throws AutomationError when the file cannot be read or is no workbook. The
// workbook is named after the file.
std::unique_ptr<Workbook> ReadXlsx(const QString &path);

} // namespace automation
