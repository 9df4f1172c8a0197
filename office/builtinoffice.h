#pragma once
// The program's own spreadsheet and CAD program: the workbook window and the
// drawing window, and the Spreadsheet and Cad interfaces through which the
// other windows reach them. Created once at start-up; the windows it makes
// live as long as it does.
#include "automation/builtinspreadsheet.h"
#include "automation/fallbackoffice.h"
#include "office/builtincad.h"

#include <functional>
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

    // The backends the windows use: on Windows the spreadsheet and CAD
    // programs of the PC, with the built-in windows standing in when none
    // answers; elsewhere the built-in windows.
    Spreadsheet &spreadsheet()
    {
        return m_fallbackSpreadsheet ? static_cast<Spreadsheet &>(*m_fallbackSpreadsheet) : m_spreadsheet;
    }
    Cad &cad() { return m_fallbackCad ? static_cast<Cad &>(*m_fallbackCad) : *m_cad; }
    // Told, in one line for the status bar, which program a command uses
    // whenever that changes.
    void setAnnouncer(std::function<void(const QString &)> announce) { m_announce = std::move(announce); }

    WorkbookCollection &workbooks() { return m_workbooks; }
    WorkbookWindow &workbookWindow() { return *m_workbookWindow; }
    DrawingWindow &drawingWindow() { return *m_drawingWindow; }

private:
    WorkbookCollection m_workbooks;
    BuiltInSpreadsheet m_spreadsheet;
    std::unique_ptr<WorkbookWindow> m_workbookWindow;
    std::unique_ptr<DrawingWindow> m_drawingWindow;
    std::unique_ptr<BuiltInCad> m_cad;
    std::unique_ptr<Spreadsheet> m_externalSpreadsheet;
    std::unique_ptr<Cad> m_externalCad;
    std::unique_ptr<FallbackSpreadsheet> m_fallbackSpreadsheet;
    std::unique_ptr<FallbackCad> m_fallbackCad;
    std::function<void(const QString &)> m_announce;
};

// The backends the program uses (see BuiltInOffice::spreadsheet()).
std::unique_ptr<BuiltInOffice> CreateOfficeBackends(DialogService &dialogs);

} // namespace automation
