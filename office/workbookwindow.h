#pragma once
// The program's own spreadsheet window: one tab per open workbook (sheet tabs
// below when a workbook has more than one sheet), a cell bar showing the
// active cell, and the commands to save a workbook as .xlsx or .csv, to open
// .xlsx and .csv files, and to hand the workbook to the desktop's spreadsheet
// program. It shows a WorkbookCollection and follows it: workbooks added by
// a command appear as tabs, and cells written by a running batch appear as
// they are written. Closing the window only hides it; its workbooks stay open.
#include "automation/workbook.h"

#include <QHash>
#include <QMainWindow>
#include <functional>

class DialogService;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabWidget;
class QTableView;

namespace automation {

class WorkbookWindow : public QMainWindow {
    Q_OBJECT
public:
    // How a saved file is handed to the desktop's program for it.
    using UrlOpener = std::function<bool(const QUrl &)>;

    WorkbookWindow(WorkbookCollection &workbooks, DialogService &dialogs, QWidget *parent = nullptr);

    // Replaces QDesktopServices::openUrl (tests).
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

    QTabWidget *workbookTabs() const { return m_tabs; }
    // The grid that shows a sheet; nullptr for a sheet not shown here.
    QTableView *viewOf(const Worksheet *sheet) const { return m_views.value(sheet); }
    QTableView *currentView() const;

    // Commands; each reports its failures in a box captioned "错误".
    void newWorkbookCommand();
    bool openCommand();
    bool saveAsXlsxCommand();
    bool saveAsCsvCommand();
    bool openInSpreadsheetProgramCommand();
    bool closeWorkbookCommand(Workbook *workbook);
    bool openFile(const QString &path);
    bool saveAsXlsx(Workbook *workbook, const QString &path);
    bool saveAsCsv(Workbook *workbook, const QString &path);

    // The selected cells as tab-separated text on the clipboard, and back.
    void copySelection();
    void paste();
    void clearSelection();

private:
    void addPage(Workbook *workbook);
    void removePage(Workbook *workbook);
    void showWorkbook(Workbook *workbook);
    QTableView *addSheetView(QTabWidget *sheetTabs, Worksheet *sheet);
    void updateTabText(Workbook *workbook);
    void updateCellBar();
    void writeCellBar();
    Worksheet *currentSheet() const;
    void showError(const QString &text);

    WorkbookCollection &m_workbooks;
    DialogService &m_dialogs;
    UrlOpener m_openUrl;
    QStackedWidget *m_stack;
    QTabWidget *m_tabs;
    QLabel *m_address;
    QLineEdit *m_cellText;
    QHash<const Worksheet *, QTableView *> m_views;
};

} // namespace automation
