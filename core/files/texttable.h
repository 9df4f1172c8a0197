#pragma once
// A parameter table: a grid of text cells whose row 0 is the header.
//
// The three parameter tables of the program (curve elements, vertical profile,
// tunnel section) are each one TextTable. It is the only copy of the data:
// every computation reads the texts as they stand. revision() changes with
// every change, so a parsed view of the rows can tell when it is stale; it is
// drawn from one counter for all tables, so no two states of any two tables of
// a run share a revision (a view cached by revision alone cannot mistake a new
// table at a freed address for the old one).
#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace survey {

class TextTable : public QAbstractTableModel {
    Q_OBJECT
public:
    TextTable(int columns, int rows, QObject *parent = nullptr);

    int rows() const { return static_cast<int>(m_cells.size()); }
    int columns() const { return m_columns; }
    // The text of a cell; the empty text outside the grid.
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    // Fills one row from column 0 rightwards; texts beyond the last column are dropped.
    void setRowTexts(int row, const QStringList &texts);

    // Grows or shrinks the grid; new rows are empty.
    void setRowCount(int rows);
    // "增加一行": one more, empty, row at the bottom.
    void addRow();
    // "清空": empties every row below the header; header and row count stay.
    void clearData();

    // All rows as texts, and their wholesale replacement (row count included).
    QList<QStringList> texts() const { return m_cells; }
    void setTexts(const QList<QStringList> &rows);

    // Rows shown as fixed header rows: 1, or 0 once a file of at most one line was loaded.
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int fixed);

    quint64 revision() const { return m_revision; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QStringList emptyRow() const;
    void touch();

    int m_columns;
    int m_fixedRows = 1;
    QList<QStringList> m_cells;
    quint64 m_revision;
};

// True when the text is the one a blank key cell holds.
inline bool IsBlankCell(const QString &text) { return text.isEmpty() || text == QLatin1String(" "); }

// Rows in use of a parameter table: counted from row 1 up to the first row
// whose cell in `keyColumn` is blank. Rows after it are never counted.
int CountRowsUntilBlank(const TextTable &table, int keyColumn);

} // namespace survey
