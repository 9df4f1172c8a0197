#pragma once
// The program's own spreadsheet behind the Spreadsheet interface: the open
// workbooks of a WorkbookCollection, shown by the workbook window. It is part
// of the running program, so attaching always succeeds; a call on the active
// sheet fails while no workbook is open.
#include "automation/spreadsheet.h"
#include "automation/workbook.h"

namespace automation {

class BuiltInSpreadsheet : public Spreadsheet {
public:
    explicit BuiltInSpreadsheet(WorkbookCollection &workbooks) : m_workbooks(workbooks) {}

    bool attach(Attach mode) override;
    bool setVisible() override;
    bool addWorkbook() override;
    bool setCell(int row, int column, const QString &text) override;
    std::optional<CellValue> cellValue(int row, int column) override;
    std::optional<CellPosition> activeCell() override;
    QString lastError() const override { return m_lastError; }

private:
    Worksheet *activeSheet();
    bool fail(const QString &error);

    WorkbookCollection &m_workbooks;
    QString m_lastError;
};

} // namespace automation
