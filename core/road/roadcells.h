#pragma once
// Reading the cells of the road tables (standard cross-section, superelevation,
// widening): each failure names the table, the row and the column header,
// "超高表第3行“旋转轴”：…", like the equation table's.
//
// Station cells hold displayed stations (metres or K-texts, with a pass
// "(2)" where a long chain repeats a stretch); they are turned into the
// internal stations the element and profile tables use here, in one place.
#include <QString>
#include <QStringList>
#include <vector>

namespace survey {

class StationEquations;
class TextTable;

// The cells of one table, with its name and header for messages.
class RoadCells {
public:
    RoadCells(const TextTable &table, QString tableName, QStringList header)
        : m_table(table), m_tableName(std::move(tableName)), m_header(std::move(header)) {}

    // The rows above the first blank `keyColumn` cell; a table longer than
    // MaxRoadTableRows is refused.
    int rowCount(int keyColumn) const;
    // "超高表第3行“旋转轴”"
    QString place(int row, int column) const;
    QString text(int row, int column) const; // the cell as typed, blanks trimmed
    bool blank(int row, int column) const;

    // A number; refused when blank, not a number, or outside [low, high].
    double number(int row, int column, double low, double high) const;
    // A displayed station, as an internal station.
    double station(int row, int column, const StationEquations &equations) const;
    // The index of the cell's word among `words` (each entry lists the spellings
    // of one choice, the first the one written); blank gives `blankChoice`
    // (-1: a blank cell is refused).
    int choice(int row, int column, const std::vector<QStringList> &words, int blankChoice = -1) const;
    // "0.04/0.06/0.2": thicknesses, each above 0 and at most `high`; blank: none.
    std::vector<double> numberList(int row, int column, double high) const;
    // "行车道/硬路肩": names; blank: none.
    QStringList nameList(int row, int column) const;

    // 左 or 右 in a side column: 0 for the left, 1 for the right.
    int side(int row, int column) const;

    [[noreturn]] void refuse(int row, int column, const QString &why) const;

private:
    const TextTable &m_table;
    QString m_tableName;
    QStringList m_header;
};

// The most rows a road table may hold: a road has a few hundred curves; a
// table of more is a file read by mistake.
constexpr int MaxRoadTableRows = 100000;

} // namespace survey
