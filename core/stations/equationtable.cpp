/*
 * Reads station equations from a text table. ReadEquationRows counts rows up to the first blank
 * back station, makes sure no station is typed from there on, and then turns the counted rows into
 * StationEquation values one by one. ReadStationEquations hands these to the StationEquations
 * constructor, which checks them against one another and the line. Failures are thrown as
 * CalcError, with cell errors naming row and column through CellPlace.
 */
#include "core/stations/equationtable.h"
#include "core/base/calcerror.h"
#include "core/base/kstation.h"
#include "core/files/texttable.h"

#include <QRegularExpression>

namespace survey {
namespace {

QString CellPlace(int row, int column)
{
    return QStringLiteral("断链表第%1行“%2”").arg(row).arg(EquationTableHeader().value(column));
}

// A station cell: metres or a K-text, no pass (an equation names one place).
StationText ReadStationCell(const TextTable &table, int row, int column)
{
    const QString text = table.cell(row, column);
    if (IsBlankCell(text))
        throw CalcError(CellPlace(row, column) + QStringLiteral("为空"));
    StationText station;
    QString why;
    if (!TryParseStationText(text, station, &why))
        throw CalcError(CellPlace(row, column) + QStringLiteral("：") + why);
    if (station.pass > 0)
        throw CalcError(CellPlace(row, column) + QStringLiteral("：'%1' 不能带第几次经过的括号").arg(text));
    return station;
}

// The prefixes a K-text reads back: K, or one letter and K.
bool IsPrefix(const QString &prefix)
{
    // Anchored at both ends: "K" and "AK" match, "A" and "ABK" do not. Being static, the pattern
    // is built once.
    static const QRegularExpression re(QStringLiteral("^[A-Z]?K$"));
    return re.match(prefix).hasMatch();
}

} // namespace

QStringList EquationTableHeader()
{
    return {QStringLiteral("断链前里程"), QStringLiteral("断链后里程"), QStringLiteral("冠号"), QStringLiteral("备注")};
}

std::unique_ptr<TextTable> MakeEquationTable()
{
    auto table = std::make_unique<TextTable>(EquationColumn::Count, 1);
    table->setRowTexts(0, EquationTableHeader());
    return table;
}

StationEquation ReadEquationRow(const TextTable &table, int row)
{
    StationEquation e;
    // Kept so that later checks across equations can still name the table row.
    e.row = row;
    // Only the number is taken from the back station; the prefix before a break follows from the
    // rows above.
    e.back = ReadStationCell(table, row, EquationColumn::Back).value;
    const StationText ahead = ReadStationCell(table, row, EquationColumn::Ahead);
    e.ahead = ahead.value;
    // Trimmed and upper-cased first, so "ak" counts as "AK" and a cell of spaces as no prefix.
    const QString typed = table.cell(row, EquationColumn::Prefix).trimmed().toUpper();
    if (!typed.isEmpty()) {
        if (!IsPrefix(typed))
            throw CalcError(CellPlace(row, EquationColumn::Prefix) +
                            QStringLiteral("：'%1' 不是冠号，冠号须是K或一个字母加K（如 AK、DK）")
                                .arg(table.cell(row, EquationColumn::Prefix)));
        // A plain K says no prefix; a lettered one must agree.
        if (!ahead.prefix.isEmpty() && ahead.prefix != QLatin1String("K") && ahead.prefix != typed)
            throw CalcError(CellPlace(row, EquationColumn::Prefix) +
                            QStringLiteral("：冠号 %1 与断链后里程的冠号 %2 不同").arg(typed, ahead.prefix));
    }
    // The prefix cell wins over the ahead station's own. If both are empty, the prefix stays empty
    // and StationEquations carries the previous segment's on.
    e.prefix = typed.isEmpty() ? ahead.prefix : typed;
    e.remark = table.cell(row, EquationColumn::Remark).trimmed();
    return e;
}

void CheckEquationTableEnd(const TextTable &table, int counted)
{
    // A station typed in the row that ends the table, or below it, would be
    // an equation dropped in silence.
    const int blank = counted + 1;
    for (int row = blank; row < table.rows(); ++row) {
        // A row holding just a prefix or a remark is passed over; only stations count as an
        // equation.
        if (IsBlankCell(table.cell(row, EquationColumn::Back)) && IsBlankCell(table.cell(row, EquationColumn::Ahead)))
            continue;
        // The back cell of this row is the blank that ended the count, so it is the ahead station
        // that was typed.
        if (row == blank)
            throw CalcError(CellPlace(blank, EquationColumn::Back) + QStringLiteral("为空"));
        // With rows 1 and 2 filled, 3 blank and 5 filled, the message names the blank cell in row
        // 3 and the stray row 5.
        throw CalcError(CellPlace(blank, EquationColumn::Back) +
                        QStringLiteral("为空，而第%1行还有断链；断链须逐行连续填写").arg(row));
    }
}

std::vector<StationEquation> ReadEquationRows(const TextTable &table)
{
    std::vector<StationEquation> equations;
    const int n = CountRowsUntilBlank(table, EquationColumn::Back);
    if (n > MaxEquations)
        throw CalcError(QStringLiteral("断链表有%1行，超过%2行的上限").arg(n).arg(MaxEquations));
    // Done before reading the rows, so a gap in the table is reported ahead of a bad cell in a
    // counted row.
    CheckEquationTableEnd(table, n);
    for (int row = 1; row <= n; ++row)
        equations.push_back(ReadEquationRow(table, row));
    return equations;
}

StationEquations ReadStationEquations(const TextTable &table, std::optional<LineExtent> line)
{
    return StationEquations(ReadEquationRows(table), line);
}

} // namespace survey
