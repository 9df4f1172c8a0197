#pragma once
// The program's own spreadsheet and CAD program: the workbook window and the
// drawing window, and the Spreadsheet and Cad interfaces through which the
// other windows reach them. Created once at start-up; the windows it makes
// live as long as it does.
#include "automation/builtinspreadsheet.h"
#include "automation/gui/builtincad.h"

#include <memory>

class DialogService;

namespace automation {

class DrawingWindow;
class WorkbookWindow;

class BuiltInOffice {
public:
    explicit BuiltInOffice(DialogService &dialogs);
    ~BuiltInOffice();
    BuiltInOffice(const BuiltInOffice &) = delete;
    BuiltInOffice &operator=(const BuiltInOffice &) = delete;

    Spreadsheet &spreadsheet() { return m_spreadsheet; }
    Cad &cad() { return *m_cad; }

    WorkbookCollection &workbooks() { return m_workbooks; }
    WorkbookWindow &workbookWindow() { return *m_workbookWindow; }
    DrawingWindow &drawingWindow() { return *m_drawingWindow; }

private:
    WorkbookCollection m_workbooks;
    BuiltInSpreadsheet m_spreadsheet;
    std::unique_ptr<WorkbookWindow> m_workbookWindow;
    std::unique_ptr<DrawingWindow> m_drawingWindow;
    std::unique_ptr<BuiltInCad> m_cad;
};

// The backends the program uses. There is one kind today, the built-in one;
// a platform with the desktop programs' automation servers would choose
// between them here.
std::unique_ptr<BuiltInOffice> CreateOfficeBackends(DialogService &dialogs);

} // namespace automation
