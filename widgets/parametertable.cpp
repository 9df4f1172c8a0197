/*
 * Shows a TextTable in a grid whose row 0 is either the column header or an ordinary row. The
 * table stays the source model. A proxy filters the fixed row out of the body and hands its texts
 * to the header, a delegate paints the cells, and the view maps between table rows and view rows.
 * When the table reports a change, the proxy first refreshes its copy of the fixed row count, and
 * then the view shows or hides the header from that copy. Opening and saving go through the dialog
 * service and leave quietly on a cancelled dialog.
 */
#include "widgets/parametertable.h"
#include "widgets/formstyle.h"

#include "core/base/calcerror.h"
#include "core/files/gridfile.h"
#include "core/files/texttable.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

// Height of every row, the header included, in pixels.
constexpr int kRowHeight = 24;
// Text inset from the left edge of a header cell, in pixels.
constexpr int kHeaderTextInset = 2;

} // namespace

// Hides the fixed header row from the grid body and serves its texts as the
// column header; with no fixed row every table row is a body row.
class HeaderRowProxy : public QSortFilterProxyModel {
public:
    HeaderRowProxy(survey::TextTable &table, QObject *parent)
        : QSortFilterProxyModel(parent), m_table(table), m_fixed(table.fixedRows())
    {
        // m_fixed is already set at this point, because the filter reads it as soon as rows are
        // mapped.
        setSourceModel(&table);
        connect(&table, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &from, const QModelIndex &to) {
                    // The table can gain or lose its fixed row without a reset, so the count is
                    // compared on each data change and the rows are filtered again when it
                    // differs.
                    if (m_fixed != m_table.fixedRows()) {
                        m_fixed = m_table.fixedRows();
                        invalidateRowsFilter();
                    }
                    // While row 0 is filtered out, the proxy has no body cell to report for it, so
                    // a change there must be announced as a header change or the old title would
                    // stay on screen.
                    if (from.row() == 0)
                        Q_EMIT headerDataChanged(Qt::Horizontal, from.column(), to.column());
                });
        connect(&table, &QAbstractItemModel::modelReset, this, [this] {
            m_fixed = m_table.fixedRows();
            invalidateRowsFilter();
            Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_table.columns() - 1);
        });
    }

    int fixedRows() const { return m_fixed; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_table.cell(0, section);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        return QVariant();
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &) const override { return sourceRow >= m_fixed; }

private:
    survey::TextTable &m_table;
    // The fixed row count the filter works with; kept as a copy so that a change in the table can
    // be noticed.
    int m_fixed;
};

namespace {

// Odd data rows red on the tooltip colour, even rows green on white; the whole
// cell is filled whatever its selection state, the text drawn over it on one
// line, centred. The current cell gets a focus frame while the grid has focus.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(const HeaderRowProxy &proxy, QObject *parent) : QStyledItemDelegate(parent), m_proxy(proxy) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Parity comes from the table's row number, not the view's. With a fixed header the first
        // body row is table row 1 and red; without one it is row 0 and green.
        const int row = m_proxy.mapToSource(index).row();
        const bool odd = row % 2 == 1;
        const QColor background = odd ? QToolTip::palette().color(QPalette::ToolTipBase) : QColor(Qt::white);
        const QColor text = odd ? QColor(Qt::red) : form::Green;

        // The painter is shared with the other cells, so the clip, pen and font set here must be
        // undone by the restore below.
        painter->save();
        painter->fillRect(option.rect, background);
        painter->setPen(text);
        painter->setFont(option.font);
        painter->setClipRect(option.rect);
        painter->drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
        if ((option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_Active)) {
            QPen pen(Qt::black, 1, Qt::DotLine);
            painter->setPen(pen);
            // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and
            // height. In a cell 23 pixels high the frame runs from pixel 1 to 21, leaving one
            // pixel free on each side.
            painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
        }
        painter->restore();
    }

private:
    const HeaderRowProxy &m_proxy;
};

} // namespace

ParameterTable::ParameterTable(survey::TextTable &table, DialogService &dialogs, QWidget *parent)
    : QTableView(parent), m_table(&table), m_dialogs(dialogs), m_proxy(new HeaderRowProxy(table, this))
{
    setModel(m_proxy);
    setItemDelegate(new CellDelegate(*m_proxy, this));
    setFont(form::TableFont());
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);

    verticalHeader()->hide();
    // Lowered first so that a larger minimum from the style or font cannot push the rows above
    // kRowHeight.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    QHeaderView *header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setMinimumSectionSize(4);
    header->setFixedHeight(kRowHeight);
    header->setFont(form::TableFont());
    setHeaderColour(palette().color(QPalette::Button));

    // Slots run in the order they were connected. The proxy made its connections in its
    // constructor, so its row count is up to date when updateHeaderRow reads it.
    connect(&table, &QAbstractItemModel::dataChanged, this, &ParameterTable::updateHeaderRow);
    connect(&table, &QAbstractItemModel::modelReset, this, &ParameterTable::updateHeaderRow);
    updateHeaderRow();
}

void ParameterTable::setColumnWidths(const QList<int> &widths)
{
    // Stops at the shorter of the two: three widths on five columns set columns 0 to 2, and
    // surplus widths are ignored.
    for (int c = 0; c < widths.size() && c < m_table->columns(); ++c)
        setColumnWidth(c, widths[c]);
}

void ParameterTable::setDefaultColumnWidth(int width) { horizontalHeader()->setDefaultSectionSize(width); }

void ParameterTable::setHeaderColour(const QColor &colour)
{
    // The colour goes in as #rrggbb, so form::SkyBlue gives "background-color: #a6caf0", and any
    // transparency is dropped.
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; color: black; padding-left: %2px;"
                       " border: none; border-right: 1px solid #808080; border-bottom: 1px solid #808080; }")
            .arg(colour.name())
            .arg(kHeaderTextInset));
}

void ParameterTable::setEditing(bool on)
{
    m_editing = on;
    // Changing the edit triggers affects only later edits, so an editor already open has to be
    // closed here.
    if (!on && state() == QAbstractItemView::EditingState) {
        // An open cell editor keeps what was typed, then closes.
        QWidget *editor = QApplication::focusWidget();
        // The focus may be in another control or window; only a widget inside this table is
        // treated as its editor.
        if (editor && isAncestorOf(editor)) {
            // Commit comes before close, since closing alone would discard the typed text.
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    setEditTriggers(on ? (QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed)
                       : QAbstractItemView::NoEditTriggers);
}

void ParameterTable::addRow() { m_table->addRow(); }

void ParameterTable::clear() { m_table->clearData(); }

void ParameterTable::setFileKind(const QString &suffix, const QString &proposedName)
{
    FileDialogOptions open;
    open.filter = QStringLiteral("*.%1|*.%1").arg(suffix);
    open.defaultSuffix = suffix;
    open.proposedName = proposedName;
    open.mustExist = true;
    // Save starts as a copy of open, so filter, suffix and proposed name stay the same for both.
    FileDialogOptions save = open;
    save.mustExist = false;
    save.confirmOverwrite = true;
    setFileDialogs(open, save);
}

void ParameterTable::setFileDialogs(const FileDialogOptions &open, const FileDialogOptions &save)
{
    m_openOptions = open;
    m_saveOptions = save;
}

bool ParameterTable::openFile()
{
    const QString name = m_dialogs.openFileName(window(), m_openOptions);
    if (name.isEmpty())
        return false;
    QList<QStringList> lines;
    try {
        // Read into a local list, so a CalcError leaves before the table, the file name or the
        // label is touched. Other exceptions pass to the caller.
        lines = survey::ReadGridFile(name);
    } catch (const survey::CalcError &e) {
        m_dialogs.errorReport(e.message());
        return false;
    }
    m_table->clearData();
    survey::ApplyGridLines(*m_table, lines);
    m_fileName = name;
    if (m_fileLabel) {
        QString text = QStringLiteral("当前打开文件:") + QFileInfo(name).fileName();
        // The width covers the whole text, prefix included, and the text is shortened before
        // adjustSize fits the label to it.
        if (m_fileLabelWidth > 0)
            text = m_fileLabel->fontMetrics().elidedText(text, Qt::ElideMiddle, m_fileLabelWidth);
        m_fileLabel->setText(text);
        m_fileLabel->setToolTip(QDir::toNativeSeparators(name));
        m_fileLabel->adjustSize();
    }
    return true;
}

bool ParameterTable::saveFile()
{
    const QString name = m_dialogs.saveFileName(window(), m_saveOptions);
    if (name.isEmpty())
        return false;
    try {
        survey::SaveGridFile(*m_table, name);
    } catch (const survey::CalcError &e) {
        m_dialogs.errorReport(e.message());
        return false;
    }
    // Changes fileName() but not the label, which goes on naming the file last opened.
    m_fileName = name;
    return true;
}

// With a fixed header row, view row 0 gives table row 1; an invalid index gives -1.
int ParameterTable::tableRow(const QModelIndex &viewIndex) const { return m_proxy->mapToSource(viewIndex).row(); }

QModelIndex ParameterTable::viewIndex(int row, int column) const
{
    return m_proxy->mapFromSource(m_table->index(row, column));
}

void ParameterTable::selectCell(int row, int column)
{
    const QModelIndex cell = viewIndex(row, column);
    if (!cell.isValid())
        return;
    setCurrentIndex(cell);
    // In extended selection mode setCurrentIndex may take held modifier keys into account, so the
    // selection is set explicitly to this one cell.
    selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect);
    scrollTo(cell);
}

// With no fixed row, row 0 appears in the body, and a visible header would show its texts a second
// time.
void ParameterTable::updateHeaderRow() { horizontalHeader()->setVisible(m_proxy->fixedRows() > 0); }
