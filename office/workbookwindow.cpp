/*
 * Shows a workbook collection as nested tabs, a page per workbook and inside it a grid per sheet,
 * with a bar for the active cell on top. The commands act on the collection or on a sheet, not on
 * the tabs: pages come and go when the collection's signals reach addPage and removePage. The
 * sheet is itself the table model, so edits, pastes and batch writes reach the grid and the cell
 * bar through its dataChanged signal. The active workbook, sheet and cell live in the data
 * classes, and paired connections keep them and the widgets equal. Rows and columns count from 1
 * in the sheets and from 0 in the model indexes, so crossings add or subtract 1.
 */
#include "office/workbookwindow.h"

#include "widgets/dialogservice.h"
#include "automation/csvfile.h"
#include "automation/xlsxfile.h"
#include "core/base/messages.h"
#include "core/base/numberformat.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace automation {

namespace {

constexpr int ColumnWidth = 100;  // pixels, wide enough for a coordinate
// Room around a cell's text (the grid line and the cell margins on both sides)
// and the widest a column grows by itself as cells are written, pixels.
constexpr int CellPadding = 12;
constexpr int WidestFittedColumn = 400;

// The separator of .csv fields: a comma, or a semicolon where the comma is
// the decimal separator (as spreadsheet programs do in such regions).
QChar CsvSeparator()
{
    // Where the decimal separator is a comma, "1,5" has to stay one field, so fields are split at
    // semicolons there. openFile and saveAsCsv both ask here, so a file saved under one setting is
    // split the same way when opened under it.
    return survey::DecimalSeparator() == u',' ? u';' : u',';
}

} // namespace

// Both references are kept, not owned, so the collection and the dialog service must outlive the
// window. The widgets are built first because addPage and updateCellBar, which the connections and
// the loop at the end can call, use the tabs, the stack and the cell bar.
WorkbookWindow::WorkbookWindow(WorkbookCollection &workbooks, DialogService &dialogs, QWidget *parent)
    : QMainWindow(parent), m_workbooks(workbooks), m_dialogs(dialogs),
      m_openUrl([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("WorkbookWindow"));
    setWindowTitle(QStringLiteral("工作簿"));
    resize(1000, 640);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("workbookTabs"));
    m_tabs->setDocumentMode(true);
    m_tabs->setTabsClosable(true);
    auto *placeholder = new QLabel(QStringLiteral("没有打开的工作簿。\n批量计算输出到Excel时，结果写在这里。"), this);
    placeholder->setAlignment(Qt::AlignCenter);
    placeholder->setEnabled(false);

    m_address = new QLabel(this);
    m_address->setObjectName(QStringLiteral("cellAddress"));
    m_address->setMinimumWidth(70);
    m_address->setAlignment(Qt::AlignCenter);
    m_address->setFrameShape(QFrame::StyledPanel);
    m_cellText = new QLineEdit(this);
    m_cellText->setObjectName(QStringLiteral("cellText"));
    m_address->setBuddy(m_cellText);
    auto *cellBar = new QHBoxLayout;
    cellBar->setContentsMargins(4, 4, 4, 4);
    cellBar->addWidget(m_address);
    cellBar->addWidget(m_cellText, 1);

    // The placeholder must go in first: removePage returns to it as index 0 when the last workbook
    // closes.
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(placeholder);
    m_stack->addWidget(m_tabs);
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(cellBar);
    layout->addWidget(m_stack, 1);
    setCentralWidget(central);

    // Commands.
    auto *newAction = new QAction(QStringLiteral("新建工作簿(&N)"), this);
    newAction->setShortcut(QKeySequence::New);
    connect(newAction, &QAction::triggered, this, &WorkbookWindow::newWorkbookCommand);
    auto *openAction = new QAction(QStringLiteral("打开(&O)..."), this);
    openAction->setShortcut(QKeySequence::Open);
    connect(openAction, &QAction::triggered, this, &WorkbookWindow::openCommand);
    auto *xlsxAction = new QAction(QStringLiteral("另存为Excel工作簿(&S)..."), this);
    xlsxAction->setShortcut(QKeySequence::Save);
    connect(xlsxAction, &QAction::triggered, this, &WorkbookWindow::saveAsXlsxCommand);
    auto *csvAction = new QAction(QStringLiteral("另存为CSV文件(&V)..."), this);
    connect(csvAction, &QAction::triggered, this, &WorkbookWindow::saveAsCsvCommand);
    auto *desktopAction = new QAction(QStringLiteral("用电子表格程序打开(&E)"), this);
    desktopAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(desktopAction, &QAction::triggered, this, &WorkbookWindow::openInSpreadsheetProgramCommand);
    auto *closeBookAction = new QAction(QStringLiteral("关闭工作簿(&C)"), this);
    closeBookAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    // The active workbook is looked up when the command runs, not when the action is made; with
    // none open, closeWorkbookCommand gets null and does nothing.
    connect(closeBookAction, &QAction::triggered, this,
            [this] { closeWorkbookCommand(m_workbooks.activeWorkbook()); });
    auto *closeWindowAction = new QAction(QStringLiteral("关闭窗口(&X)"), this);
    connect(closeWindowAction, &QAction::triggered, this, &QWidget::close);
    auto *copyAction = new QAction(QStringLiteral("复制(&C)"), this);
    copyAction->setShortcut(QKeySequence::Copy);
    connect(copyAction, &QAction::triggered, this, &WorkbookWindow::copySelection);
    auto *pasteAction = new QAction(QStringLiteral("粘贴(&P)"), this);
    pasteAction->setShortcut(QKeySequence::Paste);
    connect(pasteAction, &QAction::triggered, this, &WorkbookWindow::paste);
    auto *clearAction = new QAction(QStringLiteral("清除内容(&D)"), this);
    clearAction->setShortcut(QKeySequence::Delete);
    connect(clearAction, &QAction::triggered, this, &WorkbookWindow::clearSelection);
    auto *fitAction = new QAction(QStringLiteral("自动调整列宽(&W)"), this);
    connect(fitAction, &QAction::triggered, this, [this] {
        if (QTableView *view = currentView())
            view->resizeColumnsToContents();
    });
    // Editing shortcuts belong to the grid, so the cell bar keeps its own.
    for (QAction *action : {copyAction, pasteAction, clearAction})
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A shortcut with this context works only while the focus is in a widget holding the action or
    // in one of its children. The grids are inside the stack and the cell bar is outside it, so
    // Delete or Ctrl+C in the cell text edits that text.
    m_stack->addActions({copyAction, pasteAction, clearAction});

    QMenu *fileMenu = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    fileMenu->addActions({newAction, openAction, xlsxAction, csvAction, desktopAction, closeBookAction});
    fileMenu->addSeparator();
    fileMenu->addAction(closeWindowAction);
    QMenu *editMenu = menuBar()->addMenu(QStringLiteral("编辑(&E)"));
    editMenu->addActions({copyAction, pasteAction, clearAction});
    editMenu->addSeparator();
    editMenu->addAction(fitAction);

    QToolBar *tools = addToolBar(QStringLiteral("工作簿"));
    tools->setObjectName(QStringLiteral("workbookTools"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->addActions({newAction, openAction, xlsxAction, csvAction});
    tools->addSeparator();
    tools->addAction(desktopAction);
    statusBar();

    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // The index is -1 once the last page is gone, and there is then no widget to read a
        // workbook from. When the collection reports the new active workbook back, showWorkbook
        // selects the tab that is already current, which emits nothing, so the exchange ends.
        if (index >= 0)
            m_workbooks.setActiveWorkbook(m_tabs->widget(index)->property("workbook").value<Workbook *>());
        updateCellBar();
    });
    // Only asks for the close. The tab itself stays until workbookClosing arrives, so a refused
    // question leaves the page untouched.
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, [this](int index) {
        closeWorkbookCommand(m_tabs->widget(index)->property("workbook").value<Workbook *>());
    });
    connect(m_cellText, &QLineEdit::returnPressed, this, &WorkbookWindow::writeCellBar);

    connect(&m_workbooks, &WorkbookCollection::workbookAdded, this, &WorkbookWindow::addPage);
    connect(&m_workbooks, &WorkbookCollection::workbookClosing, this, &WorkbookWindow::removePage);
    connect(&m_workbooks, &WorkbookCollection::activeWorkbookChanged, this, &WorkbookWindow::showWorkbook);
    connect(&m_workbooks, &WorkbookCollection::showRequested, this, [this] {
        show();
        raise();
    });
    // Workbooks opened before this window existed were announced before it was connected, so their
    // pages are made here.
    for (Workbook *workbook : m_workbooks.workbooks())
        addPage(workbook);
    showWorkbook(m_workbooks.activeWorkbook());
}

// The current page of the outer tabs is itself a tab widget, whose current page is the grid. With
// no workbook open the outer widget is null, the cast passes that on, and callers get nullptr.
QTableView *WorkbookWindow::currentView() const
{
    auto *sheetTabs = qobject_cast<QTabWidget *>(m_tabs->currentWidget());
    return sheetTabs ? qobject_cast<QTableView *>(sheetTabs->currentWidget()) : nullptr;
}

Worksheet *WorkbookWindow::currentSheet() const
{
    QTableView *view = currentView();
    // The unchecked cast holds because addSheetView gives each view its Worksheet directly as
    // model. Putting a sorting or filtering proxy in between would make it invalid.
    return view ? static_cast<Worksheet *>(view->model()) : nullptr;
}

void WorkbookWindow::addPage(Workbook *workbook)
{
    auto *sheetTabs = new QTabWidget(m_tabs);
    sheetTabs->setTabPosition(QTabWidget::South);
    sheetTabs->setDocumentMode(true);
    sheetTabs->tabBar()->setAutoHide(true);
    // Set before the page is added to m_tabs: adding the first page makes it current at once, and
    // the currentChanged handler reads this property. The other lookups from tab to workbook rely
    // on it too.
    sheetTabs->setProperty("workbook", QVariant::fromValue(workbook));
    for (int i = 0; i < workbook->sheetCount(); ++i)
        addSheetView(sheetTabs, workbook->sheet(i));
    sheetTabs->setCurrentIndex(workbook->activeSheetIndex());
    // Connected only after the tabs are filled and the active sheet is selected. Otherwise adding
    // the first sheet would make index 0 current and write it over the workbook's own active sheet
    // index.
    connect(sheetTabs, &QTabWidget::currentChanged, workbook, [this, workbook](int index) {
        workbook->setActiveSheetIndex(index);
        updateCellBar();
    });
    // The way back, for a sheet activated by a command. Setting the index that is already current
    // emits nothing, so the two connections do not chase each other.
    connect(workbook, &Workbook::activeSheetChanged, sheetTabs, &QTabWidget::setCurrentIndex);
    connect(workbook, &Workbook::modifiedChanged, this, [this, workbook] { updateTabText(workbook); });
    connect(workbook, &Workbook::nameChanged, this, [this, workbook] { updateTabText(workbook); });

    m_tabs->addTab(sheetTabs, workbook->name());
    updateTabText(workbook);
    m_stack->setCurrentWidget(m_tabs);
}

// The view belongs to sheetTabs and goes with the page. The sheet does not belong to the view:
// setting a model takes no ownership.
QTableView *WorkbookWindow::addSheetView(QTabWidget *sheetTabs, Worksheet *sheet)
{
    auto *view = new QTableView(sheetTabs);
    view->setModel(sheet);
    view->setObjectName(QStringLiteral("sheet_%1").arg(sheet->name()));
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed);
    view->horizontalHeader()->setDefaultSectionSize(ColumnWidth);
    view->horizontalHeader()->setHighlightSections(true);
    // Uniform row heights keep the grid quick with tens of thousands of rows.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    view->setAlternatingRowColors(false);
    view->setCornerButtonEnabled(true);

    const CellPosition active = sheet->activeCell();
    // The view starts at the cell the sheet remembers, for example row 3, column 2 at model index
    // (2, 1). This comes before the connection below, so it is not written back to the sheet.
    view->setCurrentIndex(sheet->index(active.row - 1, active.column - 1));
    // The selection model is taken after setModel, which replaces it; a connection made earlier
    // would listen to the old one.
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, sheet,
            [this, sheet](const QModelIndex &current) {
                // The current index can be invalid, for instance after the model is reset. The
                // sheet then keeps its last active cell.
                if (current.isValid())
                    sheet->setActiveCell({current.row() + 1, current.column() + 1});
                updateCellBar();
            });
    // Follows an active cell set by a command. The comparison stops the echo when the change began
    // in this view, whose current index already matches.
    connect(sheet, &Worksheet::activeCellChanged, view, [view, sheet](int row, int column) {
        const QModelIndex target = sheet->index(row - 1, column - 1);
        if (view->currentIndex() != target)
            view->setCurrentIndex(target);
    });
    connect(sheet, &Worksheet::dataChanged, view, [view, sheet](const QModelIndex &from, const QModelIndex &to) {
        // A written cell that would not fit its column widens it, so a long
        // number shows whole without the user fitting the columns: one text
        // measurement per written cell, and the column only ever grows.
        if (from != to)
            return;
        const QString text = sheet->cell(from.row() + 1, from.column() + 1);
        // A text 180 pixels wide wants 180 + 12 = 192, so a column of 100 grows to 192. A text of
        // 500 would want 512 and is held to 400. A column the user made wider than the wanted
        // width is left alone.
        const int wanted = std::min(view->fontMetrics().horizontalAdvance(text) + CellPadding, WidestFittedColumn);
        if (wanted > view->columnWidth(from.column()))
            view->setColumnWidth(from.column(), wanted);
    });
    connect(sheet, &Worksheet::dataChanged, this, [this, sheet](const QModelIndex &from, const QModelIndex &to) {
        // Keep the cell bar in step when a command writes the active cell.
        const CellPosition active = sheet->activeCell();
        // Tests whether the changed range, shifted to count from 1, covers the active cell. A
        // change over model rows 0 to 4 in column 1 covers active row 2, column 2, since 1 <= 2 <=
        // 5 and 2 <= 2 <= 2. Sheets not in front are skipped because the bar shows only the
        // current one.
        if (from.row() + 1 <= active.row && active.row <= to.row() + 1 && from.column() + 1 <= active.column
            && active.column <= to.column() + 1 && sheet == currentSheet())
            updateCellBar();
    });
    sheetTabs->addTab(view, sheet->name());
    m_views.insert(sheet, view);
    return view;
}

// Must run while the workbook still exists, since its sheets are read to find the entries to drop
// from m_views.
void WorkbookWindow::removePage(Workbook *workbook)
{
    for (int i = 0; i < m_tabs->count(); ++i) {
        QWidget *page = m_tabs->widget(i);
        if (page->property("workbook").value<Workbook *>() != workbook)
            continue;
        // The entries go before the page is deleted, or viewOf would hand out pointers to
        // destroyed grids.
        for (int s = 0; s < workbook->sheetCount(); ++s)
            m_views.remove(workbook->sheet(s));
        // removeTab only takes the page out of the tab widget and does not delete it, hence the
        // delete. The loop ends right after, as the later tabs have moved down by one.
        m_tabs->removeTab(i);
        delete page;
        break;
    }
    if (m_tabs->count() == 0)
        m_stack->setCurrentIndex(0);
    updateCellBar();
}

// A null workbook matches no page, so the tab selection stays as it is and only the cell bar is
// refreshed.
void WorkbookWindow::showWorkbook(Workbook *workbook)
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->widget(i)->property("workbook").value<Workbook *>() == workbook)
            m_tabs->setCurrentIndex(i);
    updateCellBar();
}

// Finds the tab by its workbook, so addPage may call it only after adding the tab. It runs again
// whenever the name or the modified state changes.
void WorkbookWindow::updateTabText(Workbook *workbook)
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->widget(i)->property("workbook").value<Workbook *>() == workbook) {
            // A modified workbook named "Points" reads "Points*" on its tab; the window title
            // below carries the name without the star.
            m_tabs->setTabText(i, workbook->name() + (workbook->isModified() ? QStringLiteral("*") : QString()));
            m_tabs->setTabToolTip(i, QDir::toNativeSeparators(workbook->filePath()));
        }
    if (workbook == m_workbooks.activeWorkbook())
        setWindowTitle(QStringLiteral("工作簿 - %1").arg(workbook->name()));
}

// Reads everything afresh from the current sheet, so it can be called after any change. It
// replaces the text in the bar, including an entry not yet confirmed with Return.
void WorkbookWindow::updateCellBar()
{
    Worksheet *sheet = currentSheet();
    m_cellText->setEnabled(sheet != nullptr);
    if (!sheet) {
        m_address->clear();
        m_cellText->clear();
        setWindowTitle(QStringLiteral("工作簿"));
        return;
    }
    const CellPosition active = sheet->activeCell();
    m_address->setText(CellAddress(active.row, active.column));
    m_cellText->setText(sheet->cell(active.row, active.column));
    if (Workbook *workbook = m_workbooks.activeWorkbook())
        setWindowTitle(QStringLiteral("工作簿 - %1").arg(workbook->name()));
}

void WorkbookWindow::writeCellBar()
{
    Worksheet *sheet = currentSheet();
    if (!sheet)
        return;
    const CellPosition active = sheet->activeCell();
    if (!sheet->setCell(active.row, active.column, m_cellText->text()))
        showError(QStringLiteral("单元格%1无法写入").arg(CellAddress(active.row, active.column)));
    // The focus returns to the grid whether or not the write succeeded, so the next key acts on
    // the cells again.
    if (QTableView *view = currentView())
        view->setFocus();
}

void WorkbookWindow::newWorkbookCommand()
{
    m_workbooks.newWorkbook();
}

// An empty path means the dialog was cancelled, so false stands for a cancel, without a message,
// as well as for a failed open.
bool WorkbookWindow::openCommand()
{
    FileDialogOptions options;
    options.filter = QStringLiteral("工作簿|*.xlsx *.csv|Excel工作簿|*.xlsx|CSV文件|*.csv");
    options.mustExist = true;
    const QString path = m_dialogs.openFileName(this, options);
    return !path.isEmpty() && openFile(path);
}

bool WorkbookWindow::openFile(const QString &path)
{
    try {
        // Only the last extension counts, in either case: "points.CSV" is read as CSV, and a name
        // with any other ending goes to the .xlsx reader.
        const bool csv = QFileInfo(path).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0;
        // A reader that throws does so before adopt is reached, so a failed open leaves the
        // collection as it was.
        m_workbooks.adopt(csv ? ReadCsv(path, CsvSeparator()) : ReadXlsx(path));
        statusBar()->showMessage(QStringLiteral("已打开 %1").arg(QFileInfo(path).fileName()));
        return true;
    } catch (const AutomationError &error) {
        showError(error.message());
        return false;
    }
}

bool WorkbookWindow::saveAsXlsxCommand()
{
    Workbook *workbook = m_workbooks.activeWorkbook();
    if (!workbook)
        return false;
    FileDialogOptions options;
    options.filter = QStringLiteral("Excel工作簿|*.xlsx");
    options.defaultSuffix = QStringLiteral("xlsx");
    options.proposedName = workbook->name();
    options.confirmOverwrite = true;
    const QString path = m_dialogs.saveFileName(this, options);
    return !path.isEmpty() && saveAsXlsx(workbook, path);
}

// Writes without asking about an existing file; that question belongs to the dialog in
// saveAsXlsxCommand. The workbook takes on the new path, name and saved state only after the write
// succeeded, so a failed save still counts as unsaved.
bool WorkbookWindow::saveAsXlsx(Workbook *workbook, const QString &path)
{
    try {
        WriteXlsx(*workbook, path);
    } catch (const AutomationError &error) {
        showError(error.message());
        return false;
    }
    // Set before the name and the modified flag, whose change signals run updateTabText: the tool
    // tip it builds then already has the new path.
    workbook->setFilePath(path);
    // Only the last extension is dropped: "site.v2.xlsx" gives the name "site.v2".
    workbook->setName(QFileInfo(path).completeBaseName());
    workbook->setModified(false);
    statusBar()->showMessage(survey::SavedFileText(QDir::toNativeSeparators(path)));
    return true;
}

bool WorkbookWindow::saveAsCsvCommand()
{
    Workbook *workbook = m_workbooks.activeWorkbook();
    if (!workbook)
        return false;
    FileDialogOptions options;
    options.filter = QStringLiteral("CSV文件(逗号分隔)|*.csv");
    options.defaultSuffix = QStringLiteral("csv");
    options.proposedName = workbook->name();
    options.confirmOverwrite = true;
    const QString path = m_dialogs.saveFileName(this, options);
    return !path.isEmpty() && saveAsCsv(workbook, path);
}

// Writes the active sheet alone. The workbook's path, name and modified flag stay as they were, so
// closing it after a CSV save still asks about unsaved changes.
bool WorkbookWindow::saveAsCsv(Workbook *workbook, const QString &path)
{
    try {
        WriteCsv(*workbook->activeSheet(), path, CsvSeparator());
    } catch (const AutomationError &error) {
        showError(error.message());
        return false;
    }
    statusBar()->showMessage(survey::SavedFileText(QDir::toNativeSeparators(path)));
    return true;
}

// Hands over a copy: the workbook keeps its own path, name and modified flag, and edits made in
// the other program do not come back here.
bool WorkbookWindow::openInSpreadsheetProgramCommand()
{
    Workbook *workbook = m_workbooks.activeWorkbook();
    if (!workbook)
        return false;
    // A directory of its own for each hand-over, kept after the program ends:
    // the spreadsheet program may still have the file open.
    QTemporaryDir directory(QDir::temp().filePath(QStringLiteral("surveycalc-XXXXXX")));
    if (!directory.isValid()) {
        showError(QStringLiteral("无法创建临时文件：%1").arg(directory.errorString()));
        return false;
    }
    directory.setAutoRemove(false);
    QString name = workbook->name();
    // Characters that file names cannot hold on Windows, or that separate directories, become
    // underscores in this local copy of the name: "A/B: 1" turns into "A_B_ 1".
    for (QChar &c : name)
        if (QStringLiteral("\\/:*?\"<>|").contains(c))
            c = u'_';
    const QString path = directory.filePath(name + QStringLiteral(".xlsx"));
    try {
        WriteXlsx(*workbook, path);
    } catch (const AutomationError &error) {
        showError(error.message());
        return false;
    }
    // The file is already written here, so if no program starts the message tells the user where
    // to find it. True means the desktop accepted the request, not that the program has loaded the
    // file.
    if (!m_openUrl(QUrl::fromLocalFile(path))) {
        showError(QStringLiteral("无法启动电子表格程序。工作簿已保存为：\n%1").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    statusBar()->showMessage(QStringLiteral("已交给电子表格程序：%1").arg(QDir::toNativeSeparators(path)));
    return true;
}

// Returns true only when the workbook was closed. An unmodified one closes without a question; a
// modified one stays open unless the user agrees.
bool WorkbookWindow::closeWorkbookCommand(Workbook *workbook)
{
    if (!workbook)
        return false;
    if (workbook->isModified()
        && !m_dialogs.question(this, QStringLiteral("工作簿“%1”尚未保存，确实要关闭吗？").arg(workbook->name()),
                               survey::NoteCaption))
        return false;
    // The collection's workbookClosing signal removes the page. The pointer is not used after this
    // call.
    m_workbooks.close(workbook);
    return true;
}

void WorkbookWindow::copySelection()
{
    QTableView *view = currentView();
    Worksheet *sheet = currentSheet();
    if (!view || !sheet)
        return;
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    // Finds the smallest rectangle around the selection, since the text needs rows of equal
    // length. Selecting only A1 and C2 copies all of A1 to C2, and the unselected cells in between
    // bring their own contents.
    int top = selected.first().row(), bottom = top, left = selected.first().column(), right = left;
    for (const QModelIndex &i : selected) {
        top = std::min(top, i.row());
        bottom = std::max(bottom, i.row());
        left = std::min(left, i.column());
        right = std::max(right, i.column());
    }
    QString text;
    for (int r = top; r <= bottom; ++r) {
        QStringList fields;
        for (int c = left; c <= right; ++c)
            fields.append(sheet->cell(r + 1, c + 1));
        text += CsvRow(fields, u'\t') + u'\n';
    }
    QApplication::clipboard()->setText(text);
}

// Reads tab-separated text, the form copySelection writes, and places it from the active cell on.
// The size of the selection plays no part.
void WorkbookWindow::paste()
{
    QTableView *view = currentView();
    Worksheet *sheet = currentSheet();
    if (!view || !sheet)
        return;
    const QList<QStringList> rows = ParseCsv(QApplication::clipboard()->text(), u'\t');
    // The active cell counts from 1 and the loop from 0, so the sums need no correction: with row
    // 3, column 2 active, the field at r = 1, c = 2 lands in row 4, column 4.
    const CellPosition at = sheet->activeCell();
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (!sheet->setCell(at.row + r, at.column + c, rows[r][c])) {
                // Stops at the first cell the sheet refuses. Cells written before it, row by row
                // from the left, keep their new contents.
                showError(QStringLiteral("粘贴的内容超出工作表范围"));
                return;
            }
}

void WorkbookWindow::clearSelection()
{
    QTableView *view = currentView();
    Worksheet *sheet = currentSheet();
    if (!view || !sheet)
        return;
    // Works on the selected cells themselves, not on the rectangle around them as copySelection
    // does, so gaps in a selection keep their contents.
    for (const QModelIndex &i : view->selectionModel()->selectedIndexes())
        sheet->setCell(i.row() + 1, i.column() + 1, QString());
    updateCellBar();
}

void WorkbookWindow::showError(const QString &text)
{
    m_dialogs.messageBox(this, text, survey::ErrorCaption);
}

} // namespace automation
