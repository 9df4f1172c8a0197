/*
 * Stores the cells of a sheet and presents them as a Qt table model. A row is a list of texts that
 * ends with its last written cell, so a missing or short row reads as empty cells. Writes by a
 * command and by a view meet in setCell, which stores the text, grows the shown grid where needed
 * and then announces the change. Sheet positions count from 1 and model indexes from 0; the model
 * methods convert between them.
 */
#include "automation/worksheet.h"

#include "core/base/numberformat.h"

#include <algorithm>

namespace automation {

// Letters come out from the right in base 26 without a zero digit, hence the c - 1. Column 28
// gives "B" and leaves 27 / 26 = 1, which gives "A": "AB". A column below 1 gives an empty name.
QString ColumnName(int column)
{
    QString name;
    for (int c = column; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

QString CellAddress(int row, int column)
{
    return ColumnName(column) + QString::number(row);
}

std::optional<CellPosition> ParseCellAddress(QStringView address)
{
    qsizetype i = 0;
    auto skipDollar = [&] {
        if (i < address.size() && address[i] == u'$')
            ++i;
    };
    skipDollar();
    long long column = 0;
    const qsizetype lettersFrom = i;
    for (; i < address.size() && address[i].isLetter() && address[i].toLatin1() != 0; ++i) {
        const char c = static_cast<char>(address[i].toUpper().toLatin1());
        if (c < 'A' || c > 'Z')
            return std::nullopt;
        column = column * 26 + (c - 'A' + 1);
        // Checked after each letter, so a long run of letters ends here before the sum can
        // overflow. "AB" makes 1 * 26 + 2 = 28.
        if (column > Worksheet::MaxColumns)
            return std::nullopt;
    }
    if (i == lettersFrom)
        return std::nullopt;
    skipDollar();
    const QStringView digits = address.mid(i);
    // toInt alone would accept a sign, so only plain digits go through; "B+3" and "B3x" give
    // nothing.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit() && c.toLatin1() != 0; }))
        return std::nullopt;
    bool ok = false;
    const int row = digits.toInt(&ok);
    if (!ok || row < 1 || row > Worksheet::MaxRows)
        return std::nullopt;
    return CellPosition{row, static_cast<int>(column)};
}

Worksheet::Worksheet(const QString &name, QObject *parent)
    : QAbstractTableModel(parent), m_name(name) {}

QString Worksheet::cell(int row, int column) const
{
    if (row < 1 || row > usedRows() || column < 1)
        return QString();
    const QStringList &cells = m_rows.at(row - 1);
    return column <= cells.size() ? cells.at(column - 1) : QString();
}

bool Worksheet::setCell(int row, int column, const QString &text)
{
    if (row < 1 || row > MaxRows || column < 1 || column > MaxColumns || text.size() > MaxTextLength)
        return false;
    // Emptying an empty cell must not lengthen the rows or mark the sheet as edited.
    if (text.isEmpty() && cell(row, column).isEmpty())
        return true;
    if (row > usedRows())
        m_rows.resize(row);
    QStringList &cells = m_rows[row - 1];
    if (column > cells.size())
        cells.resize(column);
    cells[column - 1] = text;
    m_usedColumns = std::max(m_usedColumns, column);

    // The grid grows first: index() gives an invalid index for a cell beyond the rows and columns
    // shown, and dataChanged would then name no cell.
    showAtLeast(row, column);
    const QModelIndex changed = index(row - 1, column - 1);
    Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
    Q_EMIT edited();
    return true;
}

void Worksheet::clear()
{
    beginResetModel();
    m_rows.clear();
    m_usedColumns = 0;
    m_shownRows = ShownRowsAtLeast;
    m_shownColumns = ShownColumnsAtLeast;
    endResetModel();
    Q_EMIT edited();
}

void Worksheet::setActiveCell(CellPosition position)
{
    position.row = std::clamp(position.row, 1, MaxRows);
    position.column = std::clamp(position.column, 1, MaxColumns);
    if (position == m_activeCell)
        return;
    m_activeCell = position;
    Q_EMIT activeCellChanged(position.row, position.column);
}

void Worksheet::showAtLeast(int rows, int columns)
{
    if (rows > m_shownRows) {
        // With 100 rows shown, a write to row 101 shows 200 (model rows 100 to 199 are inserted),
        // while a write to row 5000 shows 5000 at once.
        const int shown = std::min(MaxRows, std::max(rows, 2 * m_shownRows));
        beginInsertRows(QModelIndex(), m_shownRows, shown - 1);
        m_shownRows = shown;
        endInsertRows();
    }
    if (columns > m_shownColumns) {
        const int shown = std::min(MaxColumns, std::max(columns, 2 * m_shownColumns));
        beginInsertColumns(QModelIndex(), m_shownColumns, shown - 1);
        m_shownColumns = shown;
        endInsertColumns();
    }
}

int Worksheet::rowCount(const QModelIndex &parent) const
{
    // A table has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : m_shownRows;
}

int Worksheet::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shownColumns;
}

QVariant Worksheet::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell(index.row() + 1, index.column() + 1);
    case Qt::TextAlignmentRole: {
        // Numbers to the right, texts to the left, as a spreadsheet shows them.
        const QString text = cell(index.row() + 1, index.column() + 1);
        double value = 0;
        const bool number = !text.isEmpty() && survey::TryParseNumber(text, value);
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    default:
        return QVariant();
    }
}

bool Worksheet::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    return setCell(index.row() + 1, index.column() + 1, value.toString());
}

Qt::ItemFlags Worksheet::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QVariant Worksheet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return orientation == Qt::Horizontal ? ColumnName(section + 1) : QString::number(section + 1);
}

} // namespace automation
