/*
 * Turns the rows of the slope table into rules and finds the rule for a side, kind and station; it
 * also supplies the table's header and an example. Reading is one pass in which a row either opens
 * a new rule or continues the last one, and in both cases adds one stage to it. Whether a stage
 * was the last is known only when the next rule opens or the rows end, so that check runs at both
 * places. Refused cells end the reading with an exception.
 */
#include "core/road/slopetable.h"
#include "core/base/calcerror.h"
#include "core/files/texttable.h"
#include "core/road/roadcells.h"
#include "core/stations/stationequations.h"

namespace survey {

QStringList SlopeTableHeader()
{
    // The order must match the SlopeColumn enum, since cells are read by those indices and the
    // reader is given these same titles.
    return {QStringLiteral("起点里程"),   QStringLiteral("终点里程"),   QStringLiteral("侧别"),
            QStringLiteral("填挖"),       QStringLiteral("坡率"),       QStringLiteral("坡高"),
            QStringLiteral("平台宽"),     QStringLiteral("平台横坡(%)"), QStringLiteral("边沟底宽"),
            QStringLiteral("边沟深"),     QStringLiteral("边沟内坡率"), QStringLiteral("边沟外坡率"),
            QStringLiteral("铰点偏距"),   QStringLiteral("铰点高差")};
}

std::unique_ptr<TextTable> MakeExampleSlopeTable()
{
    QList<QStringList> rows;
    for (const char *side : {"左", "右"}) {
        // The second row of each pair leaves the first four cells blank, so it reads as the next
        // stage, and has no height because it is the last. Two sides with two pairs each make 8
        // rows below the header.
        rows << QStringList{"0", "100000", side, "填", "1.5", "8", "2", "0"} << QStringList{"", "", "", "", "1.75"};
        rows << QStringList{"0", "100000", side, "挖", "0.75", "8", "2", "0", "0.6", "0.6", "1", "1"}
             << QStringList{"", "", "", "", "1"};
    }
    auto table = std::make_unique<TextTable>(SlopeColumn::Count, 1 + static_cast<int>(rows.size()));
    table->setRowTexts(0, SlopeTableHeader());
    for (int i = 0; i < rows.size(); ++i)
        table->setRowTexts(i + 1, rows[i]);
    return table;
}

namespace {

bool AnyFilled(const RoadCells &cells, int row, std::initializer_list<int> columns)
{
    for (int c : columns)
        if (!cells.blank(row, c))
            return true;
    return false;
}

// The ditch and hinge cells of a range's first row.
void ReadRangeCells(const RoadCells &cells, int row, SlopeRule &rule)
{
    using namespace SlopeColumn;
    // One filled cell is enough to make a ditch, and all four are then read.
    if (AnyFilled(cells, row, {DitchWidth, DitchDepth, DitchInnerRatio, DitchOuterRatio})) {
        if (rule.kind == SlopeKind::Fill)
            cells.refuse(row, DitchWidth, QStringLiteral("填方不设边沟"));
        SlopeDitch d;
        d.bottomWidth = cells.number(row, DitchWidth, 0, MaxDitchSize);
        d.depth = cells.number(row, DitchDepth, 0, MaxDitchSize);
        // A ditch side may have ratio 0, an upright wall, unlike a stage, whose ratio must be
        // above 0.
        d.innerRatio = cells.number(row, DitchInnerRatio, 0, MaxSlopeRatio);
        d.outerRatio = cells.number(row, DitchOuterRatio, 0, MaxSlopeRatio);
        rule.ditch = d;
    }
    if (AnyFilled(cells, row, {HingeOffset, HingeHeight})) {
        GivenHinge h;
        h.offset = cells.number(row, HingeOffset, 0, MaxHingeOffset);
        // May be negative: the hinge then lies below the profile.
        h.height = cells.number(row, HingeHeight, -MaxHingeHeight, MaxHingeHeight);
        rule.hinge = h;
    }
}

// A berm after the last stage leads nowhere.
void CheckLastStage(const RoadCells &cells, const SlopeRule &rule)
{
    // There is a last stage to look at because the row that opens a rule also adds its first
    // stage.
    const SlopeStage &last = rule.stages.back();
    if (last.bermWidth > 0)
        cells.refuse(last.row, SlopeColumn::BermWidth, QStringLiteral("最后一级之后不设平台"));
}

} // namespace

SlopeDesign ReadSlopeDesign(const TextTable &table, const StationEquations &equations)
{
    using namespace SlopeColumn;
    const RoadCells cells(table, QStringLiteral("边坡表"), SlopeTableHeader());
    const int n = cells.rowCount(Ratio);
    const std::vector<QStringList> kinds = {{QStringLiteral("填"), QStringLiteral("填方")},
                                            {QStringLiteral("挖"), QStringLiteral("挖方")}};
    SlopeDesign design;
    for (int row = 1; row <= n; ++row) {
        // A single filled cell among the four makes the row a new range, so a half-written range
        // is not taken for another stage of the one above.
        const bool continues = !AnyFilled(cells, row, {From, To, Side, Kind});
        if (!continues) {
            if (!design.rules.empty())
                CheckLastStage(cells, design.rules.back());
            SlopeRule rule;
            rule.row = row;
            rule.from = cells.station(row, From, equations);
            rule.to = cells.station(row, To, equations);
            if (rule.to < rule.from)
                cells.refuse(row, To, QStringLiteral("终点里程在起点里程之前"));
            rule.side = cells.side(row, Side) == 0 ? RoadSide::Left : RoadSide::Right;
            rule.kind = cells.choice(row, Kind, kinds) == 0 ? SlopeKind::Fill : SlopeKind::Cut;
            ReadRangeCells(cells, row, rule);
            design.rules.push_back(rule);
        } else {
            // Must come before the stages of the last rule are looked at below, as there is no
            // rule yet.
            if (design.rules.empty())
                cells.refuse(row, From, QStringLiteral("第一行须写明起点里程、终点里程、侧别和填挖"));
            if (AnyFilled(cells, row, {DitchWidth, DitchDepth, DitchInnerRatio, DitchOuterRatio, HingeOffset, HingeHeight}))
                cells.refuse(row, DitchWidth, QStringLiteral("边沟和铰点只写在一段的第一行"));
            const SlopeStage &before = design.rules.back().stages.back();
            // A stage without height runs on without end, so no further stage can start from it.
            // The refusal names the earlier row, where the height is missing.
            if (!before.height)
                cells.refuse(before.row, Height, QStringLiteral("为空，只有最后一级可不填坡高"));
        }
        SlopeStage stage;
        stage.row = row;
        stage.ratio = cells.number(row, Ratio, 0, MaxSlopeRatio);
        // The range given to the read above lets 0 through, so it is refused separately; the
        // height below is treated the same way.
        if (!(stage.ratio > 0))
            cells.refuse(row, Ratio, QStringLiteral("坡率须大于0"));
        if (!cells.blank(row, Height)) {
            stage.height = cells.number(row, Height, 0, MaxStageHeight);
            if (!(*stage.height > 0))
                cells.refuse(row, Height, QStringLiteral("坡高须大于0"));
        }
        // A cross-fall alone still has the width read, while a width alone gets a level berm.
        if (!cells.blank(row, BermWidth) || !cells.blank(row, BermFall)) {
            stage.bermWidth = cells.number(row, BermWidth, 0, MaxBermWidth);
            stage.bermFall = cells.blank(row, BermFall) ? 0 : cells.number(row, BermFall, -MaxBermFall, MaxBermFall);
        }
        design.rules.back().stages.push_back(stage);
    }
    if (!design.rules.empty())
        CheckLastStage(cells, design.rules.back());
    return design;
}

const SlopeRule *SlopeRuleAt(const SlopeDesign &design, RoadSide side, SlopeKind kind, double station)
{
    const SlopeRule *found = nullptr;
    // Both ends belong to a range, so with ranges 0 to 100 and 100 to 200 station 100 gets the one
    // listed later. The result points into the design and holds only while its rules are left
    // unchanged.
    for (const SlopeRule &r : design.rules)
        if (r.side == side && r.kind == kind && r.from <= station && station <= r.to)
            found = &r; // the later range wins
    return found;
}

} // namespace survey
