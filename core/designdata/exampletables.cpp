/*
 * Holds sample texts for three tables and builds filled TextTable objects from them. Each
 * MakeExample function creates a table with the column count of its kind, passes it to FillTable
 * with a header and rows, and hands ownership to the caller. Elements and section arcs share one
 * nine-column layout, and therefore one header. The numbers are kept as texts, since that is what
 * setTexts takes.
 */
#include "core/designdata/exampletables.h"
#include "core/line/elementtable.h"
#include "core/profile/profile.h"
#include "core/files/texttable.h"

namespace survey {

QStringList ElementTableHeader()
{
    return {QStringLiteral("   曲线说明"),   QStringLiteral("   起点桩号"), QStringLiteral("   终点桩号"),
            QStringLiteral("       起点X"), QStringLiteral("       起点Y"), QStringLiteral("   切线角(度)"),
            QStringLiteral("     转向"),    QStringLiteral("  起点半径"),  QStringLiteral("  终点半径")};
}

QList<QStringList> ExampleElementRows()
{
    // Each row starts at the station where the one before it ends, and its tangent angle follows
    // from that row: the transition turns 50.866 / (2 · 260) rad = 5.6046°, so the arc opens at
    // 59.0296° + 5.6046° = 64.6342°. Radius 0 marks an end that is straight.
    return {
        {QStringLiteral("1示例直线"), "0", "81.018", "404424.426", "597987.49", "59.029611", QStringLiteral("无"), "0", "0"},
        {QStringLiteral("2示例缓和1"), "81.018", "131.884", "404466.117", "598056.957", "59.029611", QStringLiteral("右"), "0", "260"},
        {QStringLiteral("3示例圆"), "131.884", "203.755", "404490.846", "598101.382", "64.634194", QStringLiteral("右"), "260", "260"},
        {QStringLiteral("4示例缓和2"), "203.755", "259.14", "404512.326", "598169.73", "80.472444", QStringLiteral("右"), "260", "0"},
        {QStringLiteral("5示例缓和1"), "259.14", "357.14", "404517.593", "598224.835", "86.5749444", QStringLiteral("左"), "0", "200"},
    };
}

QStringList ProfileTableHeader()
{
    return {QStringLiteral("   竖曲线要素说明"), QStringLiteral("     前坡坡度"), QStringLiteral("     后坡坡度"),
            QStringLiteral("   曲线半径R"),     QStringLiteral("   变坡点里程"), QStringLiteral("   变坡点高程")};
}

QList<QStringList> ExampleProfileRows()
{
    // Neighbouring rows must agree: the second grade of one is the first grade of the next, and
    // the height follows from it, 427.68 - 0.04 · (3830 - 3030) = 395.68.
    return {
        {QStringLiteral("竖曲线要素1"), "0.05", "-0.04", "2000", "3030", "427.68"},
        {QStringLiteral("竖曲线要素2"), "-0.04", "0.03", "1800", "3830", "395.68"},
        {QStringLiteral("竖曲线要素3"), "0.03", "-0.025", "3000", "4830", "425.68"},
    };
}

QList<QStringList> ExampleSectionRows()
{
    const QString &left = LeftTurnText;
    // Turning left makes the angle fall along the chain: 57.86° less 1.1859 / 1.6995 rad (39.98°)
    // gives the 17.88° of the second arc.
    return {
        {QStringLiteral("1断面圆弧"), "0", "1.1859", "-1.7613", "4.7809", "57.859571", left, "1.6995", "1.6995"},
        {QStringLiteral("2断面圆弧"), "1.1859", "8.3861", "-0.8440", "5.4942", "17.877500", left, "6.5610", "6.5610"},
        {QStringLiteral("3断面圆弧"), "8.3861", "17.026", "5.8095", "3.8893", "315.000000", left, "5.5003", "5.5003"},
        {QStringLiteral("4断面圆弧"), "17.026", "24.2262", "5.8095", "-3.8893", "225.000007", left, "6.5610", "6.5610"},
        {QStringLiteral("5断面圆弧"), "24.2262", "25.4121", "-0.8588", "-5.4893", "162.122500", left, "1.6995", "1.6995"},
    };
}

void FillTable(TextTable &table, const QStringList &header, const QList<QStringList> &rows, int extraRows)
{
    QList<QStringList> all;
    // The header becomes row 0, so the data starts at row 1.
    all.append(header);
    all.append(rows);
    // An empty list stands for a blank row: the profile table ends up with 1 + 3 + 3 = 7 rows.
    for (int i = 0; i < extraRows; ++i)
        all.append(QStringList());
    table.setTexts(all);
}

std::unique_ptr<TextTable> MakeExampleElementTable()
{
    auto t = std::make_unique<TextTable>(ElementColumn::Count, 0);
    FillTable(*t, ElementTableHeader(), ExampleElementRows());
    return t;
}

std::unique_ptr<TextTable> MakeExampleProfileTable()
{
    auto t = std::make_unique<TextTable>(ProfileColumn::Count, 0);
    FillTable(*t, ProfileTableHeader(), ExampleProfileRows(), 3);
    return t;
}

std::unique_ptr<TextTable> MakeExampleSectionTable()
{
    auto t = std::make_unique<TextTable>(ElementColumn::Count, 0);
    FillTable(*t, ElementTableHeader(), ExampleSectionRows());
    return t;
}

} // namespace survey
