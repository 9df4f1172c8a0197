/*
 * Turns the text cells of a road table into checked numbers, internal stations, choices and lists.
 * The readers work on the trimmed text, and a cell they cannot accept goes to refuse, which throws
 * CalcError with the table, row and column ahead of the reason. No state changes between calls, so
 * cells may be read in any order, but the table is held by reference and must outlive the reader.
 */
#include "core/road/roadcells.h"
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/files/texttable.h"
#include "core/stations/stationequations.h"

namespace survey {

QString RoadCells::place(int row, int column) const
{
    // A column beyond the header list gives an empty name here, so building a message cannot
    // itself fail on the index.
    return QStringLiteral("%1第%2行“%3”").arg(m_tableName).arg(row).arg(m_header.value(column));
}

int RoadCells::rowCount(int keyColumn) const
{
    const int n = CountRowsUntilBlank(m_table, keyColumn);
    if (n > MaxRoadTableRows)
        throw CalcError(QStringLiteral("%1有%2行，超过%3行的上限").arg(m_tableName).arg(n).arg(MaxRoadTableRows));
    return n;
}

int RoadCells::side(int row, int column) const
{
    static const std::vector<QStringList> sides = {{QStringLiteral("左"), QStringLiteral("左侧")},
                                                   {QStringLiteral("右"), QStringLiteral("右侧")}};
    return choice(row, column, sides);
}

QString RoadCells::text(int row, int column) const
{
    return m_table.cell(row, column).trimmed();
}

bool RoadCells::blank(int row, int column) const
{
    return text(row, column).isEmpty();
}

void RoadCells::refuse(int row, int column, const QString &why) const
{
    throw CalcError(place(row, column) + QStringLiteral("：") + why);
}

double RoadCells::number(int row, int column, double low, double high) const
{
    const QString t = text(row, column);
    if (t.isEmpty())
        refuse(row, column, QStringLiteral("为空"));
    double v = 0;
    if (!TryParseNumber(t, v))
        refuse(row, column, QStringLiteral("'%1' 不是数字").arg(t));
    // Both bounds are themselves accepted.
    if (v < low || v > high)
        refuse(row, column, QStringLiteral("%1 超出 %2 至 %3 的范围").arg(t, FormatGeneral(low), FormatGeneral(high)));
    return v;
}

double RoadCells::station(int row, int column, const StationEquations &equations) const
{
    const QString t = text(row, column);
    if (t.isEmpty())
        refuse(row, column, QStringLiteral("为空"));
    // A CalcError from the equations is thrown again through refuse, so that its message gains the
    // place of the cell.
    try {
        return equations.toInternal(equations.read(t));
    } catch (const CalcError &e) {
        refuse(row, column, e.message());
    }
}

int RoadCells::choice(int row, int column, const std::vector<QStringList> &words, int blankChoice) const
{
    const QString t = text(row, column);
    if (t.isEmpty()) {
        if (blankChoice >= 0)
            return blankChoice;
        refuse(row, column, QStringLiteral("为空"));
    }
    QStringList written;
    for (size_t i = 0; i < words.size(); ++i) {
        // The match is exact and the position in `words` is the result, so callers depend on the
        // order of the entries: in side, 右侧 is in the second entry and gives 1.
        if (words[i].contains(t))
            return static_cast<int>(i);
        written << words[i].first();
    }
    refuse(row, column, QStringLiteral("'%1' 不是 %2 之一").arg(t, written.join(QStringLiteral("、"))));
}

std::vector<double> RoadCells::numberList(int row, int column, double high) const
{
    std::vector<double> values;
    const QString t = text(row, column);
    if (t.isEmpty())
        return values;
    // Empty parts are kept, unlike in nameList, so a doubled slash reaches the number check
    // instead of being dropped.
    for (const QString &part : t.split(QLatin1Char('/'))) {
        double v = 0;
        if (!TryParseNumber(part.trimmed(), v))
            refuse(row, column, QStringLiteral("'%1' 不是数字（厚度以“/”分隔，如 0.04/0.06/0.2）").arg(part));
        // Written as a negation so that a NaN is refused too; `v <= 0` would let it through.
        if (!(v > 0) || v > high)
            refuse(row, column, QStringLiteral("厚度 %1 须大于0且不超过%2米").arg(part.trimmed(), FormatGeneral(high)));
        values.push_back(v);
    }
    return values;
}

QStringList RoadCells::nameList(int row, int column) const
{
    QStringList names;
    // Skipping empty parts does not catch a part of blanks only, hence the second test after
    // trimming: "a/ /b" gives two names. Repeated names are kept.
    for (const QString &part : text(row, column).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (const QString name = part.trimmed(); !name.isEmpty())
            names << name;
    return names;
}

} // namespace survey
