/*
 * Keeps the grid as a list of rows of strings and presents it to Qt views as an editable model. A
 * change to m_cells is followed by a fresh revision and then by the signal that ends the change,
 * so a slot reacting to it already sees the new texts and the new revision. Rows are built
 * m_columns strings wide, and the bounds checks against m_columns rely on that. Row 0 is left
 * alone by clearing and skipped by counting.
 */
#include "core/files/texttable.h"

#include <atomic>

namespace survey {
namespace {

// Counting starts at 1, so revision 0 is not handed out; the atomic keeps the numbers distinct
// even for tables living in different threads.
quint64 NextRevision()
{
    static std::atomic<quint64> counter{0};
    return ++counter;
}

} // namespace

TextTable::TextTable(int columns, int rows, QObject *parent)
    : QAbstractTableModel(parent), m_columns(columns), m_revision(NextRevision())
{
    for (int r = 0; r < rows; ++r)
        m_cells.append(emptyRow());
}

void TextTable::touch() { m_revision = NextRevision(); }

QStringList TextTable::emptyRow() const
{
    QStringList row;
    row.reserve(m_columns);
    for (int c = 0; c < m_columns; ++c)
        row.append(QString());
    return row;
}

QString TextTable::cell(int row, int column) const
{
    if (row < 0 || row >= rows() || column < 0 || column >= m_columns)
        return QString();
    return m_cells[row][column];
}

void TextTable::setCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= rows() || column < 0 || column >= m_columns)
        return;
    m_cells[row][column] = text;
    touch();
    const QModelIndex i = index(row, column);
    Q_EMIT dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

void TextTable::setRowTexts(int row, const QStringList &texts)
{
    if (row < 0 || row >= rows())
        return;
    QStringList &cells = m_cells[row];
    // Missing texts blank the cells they would have filled: two texts in a six-column row leave
    // columns 2 to 5 empty.
    for (int c = 0; c < m_columns; ++c)
        cells[c] = c < texts.size() ? texts[c] : QString();
    touch();
    Q_EMIT dataChanged(index(row, 0), index(row, m_columns - 1), {Qt::DisplayRole, Qt::EditRole});
}

void TextTable::setRowCount(int newRows)
{
    newRows = qMax(0, newRows);
    const int old = rows();
    if (newRows > old) {
        // Qt expects inclusive bounds, announced before the rows change: growing from 3 to 5 names
        // rows 3 and 4.
        beginInsertRows(QModelIndex(), old, newRows - 1);
        for (int r = old; r < newRows; ++r)
            m_cells.append(emptyRow());
        touch();
        endInsertRows();
    } else if (newRows < old) {
        beginRemoveRows(QModelIndex(), newRows, old - 1);
        m_cells.resize(newRows);
        touch();
        endRemoveRows();
    }
}

void TextTable::addRow() { setRowCount(rows() + 1); }

void TextTable::clearData()
{
    for (int r = 1; r < rows(); ++r)
        m_cells[r] = emptyRow();
    touch();
    // With just the header left there is no row 1 to name in the signal, but the revision has
    // still moved.
    if (rows() > 1)
        Q_EMIT dataChanged(index(1, 0), index(rows() - 1, m_columns - 1), {Qt::DisplayRole, Qt::EditRole});
}

void TextTable::setTexts(const QList<QStringList> &newRows)
{
    beginResetModel();
    m_cells.clear();
    m_cells.reserve(newRows.size());
    for (const QStringList &src : newRows) {
        // Starting from an empty row pads short input and drops surplus texts, keeping the row
        // m_columns wide.
        QStringList row = emptyRow();
        for (int c = 0; c < m_columns && c < src.size(); ++c)
            row[c] = src[c];
        m_cells.append(row);
    }
    touch();
    endResetModel();
}

void TextTable::setFixedRows(int fixed)
{
    m_fixedRows = fixed;
    touch();
    if (rows() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rows() - 1, m_columns - 1));
}

int TextTable::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : rows(); }
int TextTable::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_columns; }

QVariant TextTable::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return cell(index.row(), index.column());
}

bool TextTable::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    setCell(index.row(), index.column(), value.toString());
    return true;
}

Qt::ItemFlags TextTable::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // With one fixed row the header is locked and row 1 onwards editable; setCell() itself does
    // not consult this.
    if (index.row() >= m_fixedRows)
        f |= Qt::ItemIsEditable;
    return f;
}

int CountRowsUntilBlank(const TextTable &t, int keyColumn)
{
    int count = 0;
    for (int row = 1; row < t.rows(); ++row) {
        if (IsBlankCell(t.cell(row, keyColumn)))
            break;
        ++count;
    }
    return count;
}

} // namespace survey
