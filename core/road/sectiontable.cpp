/*
 * Turns the rows of a text table into cross-section templates for the two sides of the road, and
 * builds the table's header and a filled example. Reading is one pass downwards: a row with a
 * station or a side opens a template, and a row without them adds its part to the template opened
 * last, so the order of the rows carries meaning. Stations are converted through the station
 * equations as they are read, so the ranges come out as internal stations. A cell that is refused
 * ends the whole read with an exception.
 */
#include "core/road/sectiontable.h"
#include "core/base/calcerror.h"
#include "core/files/texttable.h"
#include "core/road/roadcells.h"
#include "core/stations/stationequations.h"

namespace survey {

QStringList SectionTableHeader()
{
    // The order must match SectionColumn, whose values are used as column indices and to pick the
    // header text of a cell.
    return {QStringLiteral("起点里程"), QStringLiteral("终点里程"), QStringLiteral("侧别"), QStringLiteral("部位"),
            QStringLiteral("宽度"),     QStringLiteral("横坡(%)"),  QStringLiteral("结构层厚度"),
            QStringLiteral("设计线")};
}

std::unique_ptr<TextTable> MakeExampleSectionTemplateTable()
{
    const QList<QStringList> rows = {
        {"0", "100000", "左", "行车道", "3.5", "-2", "0.04/0.06/0.08/0.2/0.2", ""},
        {"", "", "", "硬路肩", "0.75", "-2", "0.04/0.06/0.2", ""},
        {"", "", "", "土路肩", "0.75", "-3", "", ""},
        {"0", "100000", "右", "行车道", "3.5", "-2", "0.04/0.06/0.08/0.2/0.2", ""},
        {"", "", "", "硬路肩", "0.75", "-2", "0.04/0.06/0.2", ""},
        {"", "", "", "土路肩", "0.75", "-3", "", ""},
    };
    auto table = std::make_unique<TextTable>(SectionColumn::Count, 1 + static_cast<int>(rows.size()));
    table->setRowTexts(0, SectionTableHeader());
    for (int i = 0; i < rows.size(); ++i)
        table->setRowTexts(i + 1, rows[i]);
    return table;
}

std::vector<SectionTemplate> ReadSectionTemplates(const TextTable &table, const StationEquations &equations)
{
    const RoadCells cells(table, QStringLiteral("标准横断面表"), SectionTableHeader());
    const int n = cells.rowCount(SectionColumn::Part);
    const std::vector<QStringList> yesNo = {{QStringLiteral("否")}, {QStringLiteral("是")}};

    std::vector<SectionTemplate> templates;
    for (int row = 1; row <= n; ++row) {
        // One filled cell of the three is enough to open a template; the other two are then read
        // from this row, not inherited from the row above.
        const bool continues = cells.blank(row, SectionColumn::From) && cells.blank(row, SectionColumn::To) &&
                               cells.blank(row, SectionColumn::Side);
        if (!continues) {
            SectionTemplate t;
            t.row = row;
            t.from = cells.station(row, SectionColumn::From, equations);
            t.to = cells.station(row, SectionColumn::To, equations);
            // Both values are internal stations here, so the test follows the line even where
            // displayed stations repeat. Equal stations pass.
            if (t.to < t.from)
                cells.refuse(row, SectionColumn::To, QStringLiteral("终点里程在起点里程之前"));
            t.side = cells.side(row, SectionColumn::Side) == 0 ? RoadSide::Left : RoadSide::Right;
            templates.push_back(t);
        } else if (templates.empty()) {
            // This has to throw: with no template opened yet, templates.back() below would be
            // undefined.
            cells.refuse(row, SectionColumn::From, QStringLiteral("第一行须写明起点里程、终点里程和侧别"));
        }
        SectionPart part;
        part.row = row;
        part.name = cells.text(row, SectionColumn::Part);
        part.width = cells.number(row, SectionColumn::Width, 0, MaxPartWidth);
        part.crossFall = cells.number(row, SectionColumn::CrossFall, -MaxCrossFall, MaxCrossFall);
        part.layers = cells.numberList(row, SectionColumn::Layers, MaxLayerThickness);
        part.designLine = cells.choice(row, SectionColumn::DesignLine, yesNo, 0) == 1;
        SectionTemplate &t = templates.back();
        // The part is not in t.parts yet, so it is not compared with itself. The search stays
        // within this template, so another range or the other side may carry its own mark.
        if (part.designLine)
            for (const SectionPart &p : t.parts)
                if (p.designLine)
                    cells.refuse(row, SectionColumn::DesignLine,
                                 QStringLiteral("同一侧已有第%1行标为设计线").arg(p.row));
        t.parts.push_back(part);
    }
    return templates;
}

} // namespace survey
