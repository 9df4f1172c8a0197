/*
 * Builds the workbook and drawing windows and the backends that work on them.
 */
#include "automation/gui/builtinoffice.h"

#include "automation/gui/drawingwindow.h"
#include "automation/gui/workbookwindow.h"

namespace automation {

// Members are built in declaration order, so m_drawingWindow exists before m_cad dereferences it.
BuiltInOffice::BuiltInOffice(DialogService &dialogs)
    : m_spreadsheet(m_workbooks),
      m_workbookWindow(std::make_unique<WorkbookWindow>(m_workbooks, dialogs)),
      m_drawingWindow(std::make_unique<DrawingWindow>(dialogs)),
      m_cad(std::make_unique<BuiltInCad>(*m_drawingWindow))
{
}

// Defined here, where the window types held by unique_ptr are complete.
BuiltInOffice::~BuiltInOffice() = default;

std::unique_ptr<BuiltInOffice> CreateOfficeBackends(DialogService &dialogs)
{
    return std::make_unique<BuiltInOffice>(dialogs);
}

} // namespace automation
