#pragma once
// One sheet of a workbook: a grid of text cells, rows and columns 1-based.
//
// A cell holds the text written into it; whether it is a number is decided
// when it is read (CellValue::fromCellText) or saved (.xlsx). Rows are kept
// in one array of rows, so appending row after row costs amortised constant
// time. As a table model the sheet shows more rows and columns than it uses,
// the way a spreadsheet does, and grows that view by doubling: a batch that
// writes 35,000 rows announces new rows to its views about ten times, not
// 35,000 times.
#include "automation/spreadsheet.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace automation {

// "A", "B", … "Z", "AA", … for a 1-based column.
QString ColumnName(int column);
// "B3" for row 3, column 2.
QString CellAddress(int row, int column);
// Reads "B3" (letters case-insensitive, "$" ignored); nothing for anything else.
std::optional<CellPosition> ParseCellAddress(QStringView address);

class Worksheet : public QAbstractTableModel {
    Q_OBJECT
public:
    // The limits of an .xlsx sheet; a cell beyond them cannot be written.
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 16384;
    static constexpr int MaxTextLength = 32767;
    // The least the grid shows of an empty sheet.
    static constexpr int ShownRowsAtLeast = 100;
    static constexpr int ShownColumnsAtLeast = 26;

    explicit Worksheet(const QString &name, QObject *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    // The text of a cell; the empty text for a cell never written or outside the sheet.
    QString cell(int row, int column) const;
    // Writes a cell. False, and nothing written, for a cell outside the sheet's
    // limits or a text longer than MaxTextLength.
    bool setCell(int row, int column, const QString &text);
    // Empties every cell; the sheet keeps its name and active cell.
    void clear();

    // Columns whose cells are saved as strings whatever they read as (a column
    // of point names such as "001" or "1e3"); the cells of every other column
    // are typed when saved. None at first: a sheet filled through the
    // automation calls types its cells the way the spreadsheet does.
    void setTextColumns(const QList<int> &columns) { m_textColumns = columns; }
    bool isTextColumn(int column) const { return m_textColumns.contains(column); }

    // The last row and column that hold a written cell (0 for an empty sheet).
    int usedRows() const { return static_cast<int>(m_rows.size()); }
    int usedColumns() const { return m_usedColumns; }
    // The texts of one used row, from column 1 to the row's last written cell.
    const QStringList &rowTexts(int row) const { return m_rows.at(row - 1); }

    // The selected cell of the sheet; A1 at first.
    CellPosition activeCell() const { return m_activeCell; }
    void setActiveCell(CellPosition position);

    // Table model: model row r is sheet row r + 1.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    void activeCellChanged(int row, int column);
    // A cell was written (by a command or by the user).
    void edited();

private:
    void showAtLeast(int rows, int columns);

    QString m_name;
    QList<QStringList> m_rows;
    int m_usedColumns = 0;
    QList<int> m_textColumns;
    int m_shownRows = ShownRowsAtLeast;
    int m_shownColumns = ShownColumnsAtLeast;
    CellPosition m_activeCell;
};

} // namespace automation
