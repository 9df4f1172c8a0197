/*
 * Turns the rows of an intersection-point table into a JdLine, and a computed JdCurve into the
 * texts of one result row. ReadJdTable() first counts the rows in use by their X cells, then takes
 * the first and last as the ends of the line and those between as its points. A cell that cannot
 * be parsed ends the reading with an exception, so a caller gets a whole line or none. The heading
 * lists and the text lists are matched by position alone and have to change together.
 */
#include "core/jdtable.h"
#include "core/calcerror.h"
#include "core/elementtable.h"
#include "core/kstation.h"
#include "core/numberformat.h"
#include "core/texttable.h"

#include <cmath>

namespace survey {

QStringList JdTableHeader()
{
    return {QStringLiteral("  交点名"), QStringLiteral("      X"), QStringLiteral("      Y"), QStringLiteral("  半径R"),
            QStringLiteral("  缓和曲线Ls1"), QStringLiteral("  缓和曲线Ls2")};
}

QList<QStringList> ExampleJdRows()
{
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
// IsBlankCell() knows just the empty text and a single space; trimming also catches longer runs of
// blanks, which would otherwise go to ParseNumber().
double LengthCell(const TextTable &t, int row, int column)
{
    const QString text = t.cell(row, column);
    return IsBlankCell(text) || text.trimmed().isEmpty() ? 0.0 : ParseNumber(text);
}
} // namespace

JdLine ReadJdTable(const TextTable &table, double startStation)
{
    // Row 0 being the header, n is both the number of rows in use and the row of the end point:
    // with n = 6, row 1 is the start, rows 2 to 5 are the JDs and row 6 is the end.
    const int n = CountRowsUntilBlank(table, JdColumn::X);
    if (n < 2)
        throw CalcError(QStringLiteral("交点表至少要有起点和终点两行"));
    JdLine line;
    line.startStation = startStation;
    line.startX = ParseNumber(table.cell(1, JdColumn::X));
    line.startY = ParseNumber(table.cell(1, JdColumn::Y));
    for (int row = 2; row < n; ++row) {
        JdPoint p;
        p.name = table.cell(row, JdColumn::Name).trimmed();
        // The substitute name follows the row, not the other names: a nameless row 4 becomes JD3.
        if (p.name.isEmpty())
            p.name = QStringLiteral("JD%1").arg(row - 1);
        p.x = ParseNumber(table.cell(row, JdColumn::X));
        p.y = ParseNumber(table.cell(row, JdColumn::Y));
        p.radius = LengthCell(table, row, JdColumn::Radius);
        p.spiralIn = LengthCell(table, row, JdColumn::SpiralIn);
        p.spiralOut = LengthCell(table, row, JdColumn::SpiralOut);
        line.points.push_back(p);
    }
    line.endX = ParseNumber(table.cell(n, JdColumn::X));
    line.endY = ParseNumber(table.cell(n, JdColumn::Y));
    return line;
}

QStringList JdCurveHeader()
{
    return {QStringLiteral("交点"), QStringLiteral("转角"), QStringLiteral("R"), QStringLiteral("Ls1"),
            QStringLiteral("Ls2"), QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("曲线长L"),
            QStringLiteral("外距E"), QStringLiteral("ZH"), QStringLiteral("HY"), QStringLiteral("QZ"),
            QStringLiteral("YH"), QStringLiteral("HZ")};
}

QStringList JdCurveTexts(const JdCurve &c)
{
    // The side carries the sign, so the angle is formatted from its absolute value; a deflection
    // of exactly 0 reads 左.
    const QString side = c.deflection > 0 ? QStringLiteral("右") : QStringLiteral("左");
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
            FormatKStation(c.zh),
            FormatKStation(c.hy),
            FormatKStation(c.qz),
            FormatKStation(c.yh),
            FormatKStation(c.hz)};
}

} // namespace survey
