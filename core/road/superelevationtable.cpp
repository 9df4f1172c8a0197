/*
 * Reads one superelevation record from each counted row, and builds the empty table such rows are
 * typed into. A row is read and checked without regard to the others; overlaps between rows are
 * left as they are. The four transition stations go through ReadRunoffStations, which takes its
 * first column as a parameter so that the widening table can use it too. Words for the axis and
 * the form become enum values by their position in a list.
 */
#include "core/road/superelevationtable.h"
#include "core/base/calcerror.h"
#include "core/files/texttable.h"
#include "core/road/roadcells.h"

namespace survey {

QStringList SuperelevationTableHeader()
{
    return {QStringLiteral("名称"),          QStringLiteral("渐变起点里程"),   QStringLiteral("全超高起点里程"),
            QStringLiteral("全超高终点里程"), QStringLiteral("渐变终点里程"),   QStringLiteral("左侧超高横坡(%)"),
            QStringLiteral("右侧超高横坡(%)"), QStringLiteral("旋转轴"),       QStringLiteral("渐变方式"),
            QStringLiteral("旋转部位"),      QStringLiteral("路肩翻转限值(%)")};
}

std::unique_ptr<TextTable> MakeSuperelevationTable()
{
    auto table = std::make_unique<TextTable>(SuperelevationColumn::Count, 1);
    table->setRowTexts(0, SuperelevationTableHeader());
    return table;
}

RunoffStations ReadRunoffStations(const RoadCells &cells, int row, int firstColumn, const StationEquations &equations)
{
    RunoffStations s;
    // The pointers stand in column order, so one loop can fill each member and compare it with its
    // left neighbour.
    double *values[] = {&s.runIn, &s.fullFrom, &s.fullTo, &s.runOut};
    for (int i = 0; i < 4; ++i) {
        *values[i] = cells.station(row, firstColumn + i, equations);
        // Equal neighbours pass, which allows a curve without a transition: 100, 100, 200, 200 is
        // read, while 100, 90 is refused at the second column.
        if (i > 0 && *values[i] < *values[i - 1])
            cells.refuse(row, firstColumn + i, QStringLiteral("里程在前一列之前，四个里程须依次不减"));
    }
    return s;
}

std::vector<SuperelevationRow> ReadSuperelevationRows(const TextTable &table, const StationEquations &equations)
{
    const RoadCells cells(table, QStringLiteral("超高表"), SuperelevationTableHeader());
    const int n = cells.rowCount(SuperelevationColumn::RunIn);
    // The outer index is cast to RotationAxis below, so the groups must keep the enum's order: 0
    // Centre, 1 InnerEdge, 2 OuterEdge. The words inside a group are synonyms. The list of forms
    // is tied to RunoffForm in the same way.
    const std::vector<QStringList> axes = {
        {QStringLiteral("绕中线"), QStringLiteral("绕中线旋转"), QStringLiteral("中线")},
        {QStringLiteral("绕内边"), QStringLiteral("绕内边旋转"), QStringLiteral("内边"), QStringLiteral("绕内边线旋转")},
        {QStringLiteral("绕外边"), QStringLiteral("绕外边旋转"), QStringLiteral("外边"), QStringLiteral("绕外边线旋转")}};
    const std::vector<QStringList> forms = {{QStringLiteral("线性")}, {QStringLiteral("两段")}};

    std::vector<SuperelevationRow> rows;
    for (int row = 1; row <= n; ++row) {
        SuperelevationRow r;
        r.row = row;
        r.name = cells.text(row, SuperelevationColumn::Name);
        r.stations = ReadRunoffStations(cells, row, SuperelevationColumn::RunIn, equations);
        r.leftFull = cells.number(row, SuperelevationColumn::LeftFull, -MaxSuperelevation, MaxSuperelevation);
        r.rightFull = cells.number(row, SuperelevationColumn::RightFull, -MaxSuperelevation, MaxSuperelevation);
        r.axis = static_cast<RotationAxis>(cells.choice(row, SuperelevationColumn::Axis, axes, 0));
        r.form = static_cast<RunoffForm>(cells.choice(row, SuperelevationColumn::Form, forms, 0));
        r.rotatingParts = cells.nameList(row, SuperelevationColumn::Parts);
        // A blank cell leaves the optional unset, meaning no limit; a typed 0 is a limit that
        // permits no difference.
        if (!cells.blank(row, SuperelevationColumn::Rollover))
            r.rolloverLimit = cells.number(row, SuperelevationColumn::Rollover, 0, MaxCrossFallDifference);
        // The inner and outer sides can be told apart only by unequal full cross-falls. With -2 on
        // both sides, an edge axis or the two-stage form is refused, but a linear turn about the
        // centre is accepted because it treats each side alone.
        const bool sided = r.axis != RotationAxis::Centre || r.form == RunoffForm::TwoStage;
        if (sided && r.leftFull == r.rightFull)
            cells.refuse(row, SuperelevationColumn::RightFull,
                         QStringLiteral("左右超高横坡相同，分不出内侧和外侧（绕边旋转和两段渐变都要分内外侧）"));
        // Rows stay in table order, because the later of two overlapping rows is the one that
        // counts.
        rows.push_back(r);
    }
    return rows;
}

} // namespace survey
