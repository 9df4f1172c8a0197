/*
 * Turns a grid of texts into the JdLine that ComputeJdLine works on, and turns the computed curves
 * back into display texts. A table and a file are both reached through a small cell(row, column)
 * function, so JdRowReader applies the same rules to either. Its constructor finds the range of
 * data rows, and read() then refuses gaps before it converts anything. The first data row is the
 * start point, the last is the end point, and the rows between are the JDs.
 */
#include "core/designdata/jdtable.h"
#include "core/base/calcerror.h"
#include "core/line/elementtable.h"
#include "core/files/gridfile.h"
#include "core/base/kstation.h"
#include "core/base/numberformat.h"
#include "core/files/texttable.h"

#include <cmath>

namespace survey {

QStringList JdTableHeader()
{
    // The reader finds cells by JdColumn and never compares these texts, so their order has to
    // match the JdColumn indices.
    return {QStringLiteral("  交点名"), QStringLiteral("      X"), QStringLiteral("      Y"), QStringLiteral("  半径R"),
            QStringLiteral("  缓和曲线Ls1"), QStringLiteral("  缓和曲线Ls2")};
}

QList<QStringList> ExampleJdRows()
{
    // The first and last rows carry only coordinates, because read() takes nothing but X and Y
    // from them. The last row is therefore the end point although it is named JD5, which leaves
    // four JDs with curves. JD2 has 0 for both transitions: a plain arc.
    return {
        {QStringLiteral("BP"), QStringLiteral("3355206.736"), QStringLiteral("505412.824"), {}, {}, {}},
        {QStringLiteral("JD1"), QStringLiteral("3355419.3625"), QStringLiteral("504799.1127"), QStringLiteral("816.926"),
         QStringLiteral("85"), QStringLiteral("85")},
        {QStringLiteral("JD2"), QStringLiteral("3355594.4553"), QStringLiteral("504541.0977"), QStringLiteral("3329.645"),
         QStringLiteral("0"), QStringLiteral("0")},
        {QStringLiteral("JD3"), QStringLiteral("3355776.6199"), QStringLiteral("504321.7551"), QStringLiteral("255"),
         QStringLiteral("70"), QStringLiteral("70")},
        {QStringLiteral("JD4"), QStringLiteral("3356457.9837"), QStringLiteral("504176.9164"), QStringLiteral("500"),
         QStringLiteral("95"), QStringLiteral("95")},
        {QStringLiteral("JD5"), QStringLiteral("3357055.2748"), QStringLiteral("503607.1512"), {}, {}, {}},
    };
}

namespace {

QString FieldName(int column)
{
    switch (column) {
    case JdColumn::X: return QStringLiteral("X坐标");
    case JdColumn::Y: return QStringLiteral("Y坐标");
    case JdColumn::Radius: return QStringLiteral("半径R");
    case JdColumn::SpiralIn: return QStringLiteral("缓和曲线长Ls1");
    // Stands for SpiralOut; the callers here never pass the name column.
    default: return QStringLiteral("缓和曲线长Ls2");
    }
}

bool IsEmptyText(const QString &text) { return text.trimmed().isEmpty(); }

// A line of the file holds something other than blanks and commas.
qsizetype CountFilledLines(const QString &text)
{
    qsizetype count = 0;
    bool filled = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // A CR LF pair counts once: CR counts the line and clears the flag, so LF adds 0.
            count += filled ? 1 : 0;
            filled = false;
        } else if (c.unicode() > 32 && c != QLatin1Char(',')) {
            filled = true;
        }
    }
    // The last line may have no line break, so it is added here.
    return count + (filled ? 1 : 0);
}

// Rows of texts, from the window's table or from a file, read by one set of
// rules. cell(row, column) answers the empty text outside the rows.
template <class Cell> class JdRowReader {
public:
    JdRowReader(int rowCount, const Cell &cell, bool fileLines)
        : m_rows(rowCount), m_cell(cell), m_fileLines(fileLines)
    {
        double v = 0;
        // Row 0 is data only if both its X and its Y are numbers; otherwise it is taken as the
        // header and data starts at row 1. The parsed value itself is not used. With no rows at
        // all, m_first and m_end are both 1, and read() reports too few rows.
        m_first = rowCount > 0 && TryParseNumber(cell(0, JdColumn::X), v) && TryParseNumber(cell(0, JdColumn::Y), v)
                      ? 0
                      : 1;
        m_end = m_first;
        // m_end is one past the last data row. An empty X ends the range, so the header and six
        // example rows give m_first = 1 and m_end = 7.
        while (m_end < m_rows && !IsEmptyText(m_cell(m_end, JdColumn::X)))
            ++m_end;
    }

    JdLine read(double startStation) const
    {
        // Must come first: the range stops at the first empty X, and without this check any points
        // below a gap would be dropped silently and an earlier row taken as the end.
        refuseRowsAfterGap();
        const int n = m_end - m_first;
        if (n < 2)
            throw CalcError(QStringLiteral("交点表至少要有起点和终点两行"));
        JdLine line;
        line.startStation = startStation;
        line.startX = number(m_first, JdColumn::X);
        line.startY = number(m_first, JdColumn::Y);
        // Leaves out the start and end rows. With just those two, the loop does not run and the
        // line has no JDs.
        for (int row = m_first + 1; row < m_end - 1; ++row) {
            JdPoint p;
            p.name = label(row);
            p.x = number(row, JdColumn::X);
            p.y = number(row, JdColumn::Y);
            // Unlike the transitions, a radius may not be blank. Signs and ranges are not checked
            // here but in ComputeJdLine.
            p.radius = number(row, JdColumn::Radius);
            p.spiralIn = length(row, JdColumn::SpiralIn);
            p.spiralOut = length(row, JdColumn::SpiralOut);
            line.points.push_back(p);
        }
        line.endX = number(m_end - 1, JdColumn::X);
        line.endY = number(m_end - 1, JdColumn::Y);
        return line;
    }

private:
    // 第3行（JD2）: a file's rows by their line, a table's from the start point.
    QString where(int row) const
    {
        // With a header in row 0, row 3 is reported as 3 for a table (3 - 1 + 1) but as 4 for a
        // file. Rows from m_end on get no label, since they are not points of the line.
        const int number = m_fileLines ? row + 1 : row - m_first + 1;
        const QString at = QStringLiteral("第%1行").arg(number);
        return row < m_end ? at + QStringLiteral("（%1）").arg(label(row)) : at;
    }

    QString label(int row) const
    {
        const QString name = m_cell(row, JdColumn::Name).trimmed();
        if (!name.isEmpty())
            return name;
        if (row == m_first)
            return QStringLiteral("起点");
        if (row == m_end - 1)
            return QStringLiteral("终点");
        // The start point is number 0, so with m_first = 1 an unnamed row 3 becomes JD2.
        return QStringLiteral("JD%1").arg(row - m_first);
    }

    double number(int row, int column) const
    {
        const QString text = m_cell(row, column);
        if (IsEmptyText(text))
            throw CalcError(QStringLiteral("%1：%2为空").arg(where(row), FieldName(column)));
        double v = 0;
        if (!TryParseNumber(text, v))
            throw CalcError(QStringLiteral("%1：%2 '%3' 不是数字").arg(where(row), FieldName(column), text.trimmed()));
        return v;
    }

    double length(int row, int column) const
    {
        // Blank means no transition, while text that is not a number still throws in number().
        return IsEmptyText(m_cell(row, column)) ? 0.0 : number(row, column);
    }

    bool isEmptyRow(int row) const
    {
        for (int c = 0; c < JdColumn::Count; ++c)
            if (!IsEmptyText(m_cell(row, c)))
                return false;
        return true;
    }

    void refuseRowsAfterGap() const
    {
        // The row that ended the range has other cells filled, so only its X is missing: this is
        // reported as an empty field, not as an empty row.
        if (m_end < m_rows && !isEmptyRow(m_end))
            throw CalcError(QStringLiteral("%1：%2为空").arg(where(m_end), FieldName(JdColumn::X)));
        int after = 0;
        int next = -1;
        // Blank rows at the end are accepted; a filled row after a blank one is not. With data in
        // rows 1 to 3 and 5 to 6, m_end is 4, after is 2 and next is 5, and the message names both
        // the gap and the row where data resumes.
        for (int row = m_end; row < m_rows; ++row) {
            if (!isEmptyRow(row)) {
                ++after;
                if (next < 0)
                    next = row;
            }
        }
        if (after > 0)
            throw CalcError(QStringLiteral("%1是空行，其后还有 %2 行（自%3起）；交点表中间不能有空行")
                                .arg(where(m_end))
                                .arg(after)
                                .arg(where(next)));
    }

    int m_rows;
    // Only a reference, so the cell function must outlive the reader. ReadJdRows keeps to this by
    // using the reader as a temporary within one expression.
    const Cell &m_cell;
    bool m_fileLines;
    int m_first = 1;
    int m_end = 1;
};

template <class Cell> JdLine ReadJdRows(int rowCount, const Cell &cell, bool fileLines, double startStation)
{
    return JdRowReader<Cell>(rowCount, cell, fileLines).read(startStation);
}

} // namespace

JdLine ReadJdTable(const TextTable &table, double startStation)
{
    const auto cell = [&table](int row, int column) { return table.cell(row, column); };
    return ReadJdRows(table.rows(), cell, false, startStation);
}

JdLine ReadJdFile(const QString &fileName, double startStation)
{
    const QString text = ReadGridFileText(fileName);
    // Header, start and end besides the JDs; counted before any row is split.
    constexpr qsizetype kMostLines = MaxJdPoints + 3;
    const qsizetype filled = CountFilledLines(text);
    if (filled > kMostLines)
        throw CalcError(QStringLiteral("文件有 %1 行，交点表最多 %2 个交点（连同表头、起点和终点共 %3 行）")
                            .arg(filled)
                            .arg(MaxJdPoints)
                            .arg(kMostLines));
    QList<QStringList> rows;
    for (const QString &line : SplitGridLines(text))
        rows.append(SplitGridLine(line));
    // QList::value gives an empty value for an index out of range, so a file line with fewer than
    // six fields reads as having blank cells at its end.
    const auto cell = [&rows](int row, int column) { return rows.value(row).value(column); };
    return ReadJdRows(static_cast<int>(rows.size()), cell, true, startStation);
}

QString JdStationPrefix(const QString &startStationText)
{
    if (!IsKStationText(startStationText))
        return QStringLiteral("K");
    QString prefix;
    // Collects the first run of letters in upper case and stops at the next character that is not
    // a letter: a station text starting "ak12" gives "AK". Letters further on are ignored.
    for (const QChar c : startStationText.trimmed()) {
        if (c.isLetter())
            prefix += c.toUpper();
        else if (!prefix.isEmpty())
            break;
    }
    return prefix;
}

QStringList JdCurveHeader()
{
    return {QStringLiteral("交点"), QStringLiteral("转角"), QStringLiteral("R"), QStringLiteral("Ls1"),
            QStringLiteral("Ls2"), QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("曲线长L"),
            QStringLiteral("外距E"), QStringLiteral("ZH"), QStringLiteral("HY"), QStringLiteral("QZ"),
            QStringLiteral("YH"), QStringLiteral("HZ")};
}

QStringList JdCurveTexts(const JdCurve &c, const QString &prefix)
{
    const QString side = TurnText(c.deflection > 0 ? TurnDirection::Right : TurnDirection::Left);
    // Computed lengths are shown to the millimetre, while R, Ls1 and Ls2 appear as they were
    // entered. The cells follow the order of JdCurveHeader, so a change to one needs the same
    // change to the other.
    auto mm = [](double v) { return FormatGeneral(Round3(v)); };
    return {c.name,
            side + DmsSymbolsText(DegreesToDms(std::fabs(c.deflection))),
            FormatGeneral(c.radius),
            FormatGeneral(c.spiralIn),
            FormatGeneral(c.spiralOut),
            mm(c.t1),
            mm(c.t2),
            mm(c.curveLength),
            mm(c.external),
            FormatKStation(c.zh, prefix),
            FormatKStation(c.hy, prefix),
            FormatKStation(c.qz, prefix),
            FormatKStation(c.yh, prefix),
            FormatKStation(c.hz, prefix)};
}

} // namespace survey
