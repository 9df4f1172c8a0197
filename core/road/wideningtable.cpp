/*
 * Reads the widening rows and evaluates the widening of a row at a station. For the latter, the
 * row's stations give the progress into the transition, WideningShare shapes that progress by the
 * chosen form, and the result scales the full width. The order check of the stations is shared
 * with the superelevation table.
 */
#include "core/road/wideningtable.h"
#include "core/base/calcerror.h"
#include "core/files/texttable.h"
#include "core/road/roadcells.h"
#include "core/road/superelevationtable.h"

namespace survey {

double WideningShare(WideningForm form, double k)
{
    if (form == WideningForm::Linear)
        return k;
    // The slope 12k^2(1 - k) is zero at k = 0 and k = 1. Halfway, 4 * 0.125 - 3 * 0.0625 gives
    // 0.3125, so a full widening of 0.8 m has reached 0.25 m, against 0.4 m with the linear form.
    const double k3 = k * k * k;
    return 4 * k3 - 3 * k3 * k;
}

double WideningRow::at(double x) const
{
    return full * WideningShare(form, stations.progress(x));
}

QStringList WideningTableHeader()
{
    return {QStringLiteral("名称"),         QStringLiteral("渐变起点里程"), QStringLiteral("全加宽起点里程"),
            QStringLiteral("全加宽终点里程"), QStringLiteral("渐变终点里程"), QStringLiteral("加宽侧"),
            QStringLiteral("全加宽值"),     QStringLiteral("渐变方式"),     QStringLiteral("加宽部位")};
}

std::unique_ptr<TextTable> MakeWideningTable()
{
    auto table = std::make_unique<TextTable>(WideningColumn::Count, 1);
    table->setRowTexts(0, WideningTableHeader());
    return table;
}

std::vector<WideningRow> ReadWideningRows(const TextTable &table, const StationEquations &equations)
{
    const RoadCells cells(table, QStringLiteral("加宽表"), WideningTableHeader());
    const int n = cells.rowCount(WideningColumn::RunIn);
    const std::vector<QStringList> forms = {{QStringLiteral("线性")}, {QStringLiteral("高次")}};

    std::vector<WideningRow> rows;
    for (int row = 1; row <= n; ++row) {
        WideningRow r;
        r.row = row;
        r.name = cells.text(row, WideningColumn::Name);
        // Reads four adjacent columns from RunIn on, so RunIn, FullFrom, FullTo and RunOut must
        // stay neighbours in the enum.
        r.stations = ReadRunoffStations(cells, row, WideningColumn::RunIn, equations);
        r.side = cells.side(row, WideningColumn::Side) == 0 ? RoadSide::Left : RoadSide::Right;
        r.full = cells.number(row, WideningColumn::Full, 0, MaxWidening);
        r.form = static_cast<WideningForm>(cells.choice(row, WideningColumn::Form, forms, 0));
        // The default is filled in here, so later users of the row need no rule of their own for a
        // blank part.
        r.part = cells.blank(row, WideningColumn::Part) ? CarriagewayPart : cells.text(row, WideningColumn::Part);
        rows.push_back(r);
    }
    return rows;
}

} // namespace survey
