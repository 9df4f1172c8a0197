/*
 * Builds the built-in windows with their interfaces and, on Windows, puts fallback wrappers over
 * the COM backends and the built-in ones. The wrappers hold references to both sides, so all of
 * them stay members of one object.
 */
#include "office/builtinoffice.h"

#include "office/drawingwindow.h"
#include "office/workbookwindow.h"

#ifdef _WIN32
#include "automation/comoffice.h"
#endif

namespace automation {

BuiltInOffice::BuiltInOffice(DialogService &dialogs)
    : m_spreadsheet(m_workbooks),
      m_workbookWindow(std::make_unique<WorkbookWindow>(m_workbooks, dialogs)),
      m_drawingWindow(std::make_unique<DrawingWindow>(dialogs)),
      m_cad(std::make_unique<BuiltInCad>(*m_drawingWindow))
{
#ifdef _WIN32
    auto spreadsheet = std::make_unique<com::ComSpreadsheet>();
    auto cad = std::make_unique<com::ComCad>();
    // The concrete pointers are taken before ownership moves into the base-class members; the
    // callbacks need them for progId().
    const com::ComSpreadsheet *comSpreadsheet = spreadsheet.get();
    const com::ComCad *comCad = cad.get();
    m_externalSpreadsheet = std::move(spreadsheet);
    m_externalCad = std::move(cad);
    m_fallbackSpreadsheet = std::make_unique<FallbackSpreadsheet>(
        *m_externalSpreadsheet, m_spreadsheet, [this, comSpreadsheet](bool standIn) {
            // Tested at each call because the announcer is set only after construction.
            if (m_announce)
                m_announce(standIn ? QStringLiteral("未找到电子表格程序，表格写入程序自带的工作簿窗口")
                                   : QStringLiteral("表格写入电子表格程序（%1）").arg(comSpreadsheet->progId()));
        });
    m_fallbackCad = std::make_unique<FallbackCad>(*m_externalCad, *m_cad, [this, comCad](bool standIn) {
        if (m_announce)
            m_announce(standIn ? QStringLiteral("未找到 CAD 程序，绘图使用程序自带的绘图窗口")
                               : QStringLiteral("绘图使用 CAD 程序（%1）").arg(comCad->progId()));
    });
#endif
}

// Defined here, where the window types are complete, as their unique_ptr members require for
// deletion.
BuiltInOffice::~BuiltInOffice() = default;

std::unique_ptr<BuiltInOffice> CreateOfficeBackends(DialogService &dialogs)
{
    return std::make_unique<BuiltInOffice>(dialogs);
}

} // namespace automation
