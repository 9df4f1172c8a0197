/*
 * Carries out the spreadsheet calls directly on the workbook collection. Cell calls look up the
 * active sheet anew each time, and that lookup records the error itself, so callers simply return
 * when it yields null.
 */
#include "automation/builtinspreadsheet.h"

namespace automation {

bool BuiltInSpreadsheet::attach(Attach)
{
    return true;
}

bool BuiltInSpreadsheet::setVisible()
{
    m_workbooks.requestShow();
    return true;
}

bool BuiltInSpreadsheet::addWorkbook()
{
    m_workbooks.newWorkbook();
    return true;
}

bool BuiltInSpreadsheet::setCell(int row, int column, const QString &text)
{
    Worksheet *sheet = activeSheet();
    if (!sheet)
        return false;
    if (!sheet->setCell(row, column, text))
        return fail(QStringLiteral("单元格(%1, %2)无法写入").arg(row).arg(column));
    return true;
}

std::optional<CellValue> BuiltInSpreadsheet::cellValue(int row, int column)
{
    Worksheet *sheet = activeSheet();
    if (!sheet)
        return std::nullopt;
    // Rows and columns count from 1: row 0 is refused, row MaxRows is still accepted. Checking
    // first turns a position outside the sheet into an error instead of a cell value.
    if (row < 1 || row > Worksheet::MaxRows || column < 1 || column > Worksheet::MaxColumns) {
        fail(QStringLiteral("单元格(%1, %2)超出工作表范围").arg(row).arg(column));
        return std::nullopt;
    }
    return CellValue::fromCellText(sheet->cell(row, column));
}

std::optional<CellPosition> BuiltInSpreadsheet::activeCell()
{
    Worksheet *sheet = activeSheet();
    if (!sheet)
        return std::nullopt;
    return sheet->activeCell();
}

Worksheet *BuiltInSpreadsheet::activeSheet()
{
    Workbook *workbook = m_workbooks.activeWorkbook();
    Worksheet *sheet = workbook ? workbook->activeSheet() : nullptr;
    if (!sheet)
        fail(QStringLiteral("没有打开的工作簿"));
    return sheet;
}

bool BuiltInSpreadsheet::fail(const QString &error)
{
    // The text stays until the next failure; a later success does not clear it.
    m_lastError = error;
    return false;
}

} // namespace automation
