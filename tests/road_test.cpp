// The road body: the three road tables, the section at a station against the
// textbook's superelevation and widening formulas, and measured points.
#include "core/base/calcerror.h"
#include "core/files/gridfile.h"
#include "core/files/texttable.h"
#include "core/line/alignment.h"
#include "core/road/crosssection.h"
#include "core/road/edgestakes.h"
#include "core/road/roaddesign.h"
#include "core/road/roadlayer.h"
#include "core/road/roadtilt.h"
#include "core/road/roadpoint.h"
#include "core/stations/equationtable.h"
#include "roadfixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace survey;

namespace {

using roadfixture::FailureOf;
using roadfixture::kNoEquations;
using roadfixture::Table;

// The table as its file holds it, read back.
std::unique_ptr<TextTable> RoundTrip(const TextTable &t)
{
    // Only the column count is copied from the original. The new table starts with a single row,
    // so the further rows and their texts have to come out of the decoded bytes.
    auto back = std::make_unique<TextTable>(t.columns(), 1);
    ApplyGridLines(*back, DecodeGridFile(EncodeGridFile(t)));
    return back;
}

} // namespace

TEST(RoadTables, RoundTripThroughTheirFiles)
{
    // Four rows make two templates. A row with blank station and side cells adds a part to the
    // template above it, so the left template has three parts and the right one has one. Stations
    // are written both as K0+500 and as 500, and one part name holds a comma and a blank that the
    // file format must not split.
    const auto section = Table(SectionTableHeader(),
                               {{"K0+000", "K0+500", "左", "中央分隔带", "1", "0", "", ""},
                                {"", "", "", "行车道", "7.5", "-2", "0.04/0.06/0.2", "否"},
                                {"", "", "", "土路肩, 外", "0.75", "-3", "", "是"},
                                {"0", "500", "右", "行车道", "7.5", "-2.5", "0.04", ""}});
    // The second row has equal second and third stations, a full stretch of no length, which is
    // accepted. Its last four cells are blank to bring out the defaults checked below, and its
    // signs are the reverse of the first row's.
    const auto super = Table(SuperelevationTableHeader(),
                             {{"JD1", "100", "150", "250", "300", "6", "-6", "绕内边旋转", "两段", "行车道/硬路肩", "8"},
                              {"JD2", "K0+400", "420", "420", "440", "-3", "3", "", "", "", ""}});
    // The blanks are spread over the two rows: the first leaves out the part to widen, the second
    // the form of the transition.
    const auto widening = Table(WideningTableHeader(),
                                {{"JD1", "100", "150", "250", "300", "右", "0.8", "高次", ""},
                                 {"JD2", "400", "420", "420", "440", "左", "0.4", "", "硬路肩"}});
    // The same tables are read twice, directly and after the file round trip. Equal texts parse to
    // equal doubles, so the comparisons below can be exact and need no tolerance.
    const RoadDesign a = ReadRoadDesign(*section, *super, *widening, kNoEquations);
    const RoadDesign b = ReadRoadDesign(*RoundTrip(*section), *RoundTrip(*super), *RoundTrip(*widening), kNoEquations);

    // The size checks are ASSERTs because the loops index both designs; going on after a mismatch
    // would read past the end of a vector.
    ASSERT_EQ(b.templates.size(), 2u);
    for (size_t t = 0; t < 2; ++t) {
        EXPECT_EQ(b.templates[t].from, a.templates[t].from);
        EXPECT_EQ(b.templates[t].to, a.templates[t].to);
        EXPECT_EQ(b.templates[t].side, a.templates[t].side);
        ASSERT_EQ(b.templates[t].parts.size(), a.templates[t].parts.size());
        for (size_t k = 0; k < a.templates[t].parts.size(); ++k) {
            const SectionPart &p = a.templates[t].parts[k];
            const SectionPart &q = b.templates[t].parts[k];
            EXPECT_EQ(q.name, p.name);
            EXPECT_EQ(q.width, p.width);
            EXPECT_EQ(q.crossFall, p.crossFall);
            EXPECT_EQ(q.layers, p.layers);
            EXPECT_EQ(q.designLine, p.designLine);
        }
    }
    // Comparing a with b would not notice a fault that hits both readings alike, so a few values
    // are also held against the cell texts. The list "0.04/0.06/0.2" becomes three thicknesses in
    // the order written.
    EXPECT_EQ(a.templates[0].parts[2].name, QStringLiteral("土路肩, 外"));
    EXPECT_TRUE(a.templates[0].parts[2].designLine);
    EXPECT_EQ(a.templates[0].parts[1].layers, (std::vector<double>{0.04, 0.06, 0.2}));

    ASSERT_EQ(b.superelevation.size(), 2u);
    for (size_t r = 0; r < 2; ++r) {
        const SuperelevationRow &p = a.superelevation[r];
        const SuperelevationRow &q = b.superelevation[r];
        EXPECT_EQ(q.stations.runIn, p.stations.runIn);
        EXPECT_EQ(q.stations.runOut, p.stations.runOut);
        EXPECT_EQ(q.leftFull, p.leftFull);
        EXPECT_EQ(q.axis, p.axis);
        EXPECT_EQ(q.form, p.form);
        EXPECT_EQ(q.rotatingParts, p.rotatingParts);
        EXPECT_EQ(q.rolloverLimit, p.rolloverLimit);
    }
    // The cell says 绕内边旋转, longer than the 绕内边 used elsewhere in these tests; both are read as the
    // inner edge.
    EXPECT_EQ(a.superelevation[0].axis, RotationAxis::InnerEdge);
    EXPECT_EQ(a.superelevation[0].form, RunoffForm::TwoStage);
    EXPECT_EQ(a.superelevation[0].rotatingParts, (QStringList{"行车道", "硬路肩"}));
    EXPECT_EQ(a.superelevation[1].axis, RotationAxis::Centre); // blank: the centre line
    // A blank limit stays absent and does not become 0, so "no limit" remains distinct from a
    // limit of nought.
    EXPECT_FALSE(a.superelevation[1].rolloverLimit.has_value());

    ASSERT_EQ(b.widening.size(), 2u);
    for (size_t r = 0; r < 2; ++r) {
        EXPECT_EQ(b.widening[r].side, a.widening[r].side);
        EXPECT_EQ(b.widening[r].full, a.widening[r].full);
        EXPECT_EQ(b.widening[r].form, a.widening[r].form);
        EXPECT_EQ(b.widening[r].part, a.widening[r].part);
    }
    // A blank part cell means that the carriageway is widened, and a blank form cell means the
    // linear transition.
    EXPECT_EQ(a.widening[0].part, CarriagewayPart);
    EXPECT_EQ(a.widening[1].form, WideningForm::Linear);
}

// Each case plants its fault in one table and expects a message that leads to the cell: table
// name, data row counted from 1, column heading, then the reason.
TEST(RoadTables, RefusalsNameTableRowAndColumn)
{
    // A valid section row. Cases about the other two tables need it so that the section table is
    // accepted first, and the negative width case uses it as the row that its second row
    // continues.
    const QStringList part = {"0", "100", "左", "行车道", "3.5", "-2", "", ""};
    // An empty list gives a table with nothing but its header. The last member is only the
    // beginning of the message, which lets the station text case stop after the colon and leave
    // the wording of the reason open.
    struct Case {
        const char *name;
        QList<QStringList> section;
        QList<QStringList> super;
        QList<QStringList> widening;
        const char *expected;
    } cases[] = {
        {"width not a number", {{"0", "100", "左", "行车道", "3,5", "-2", "", ""}}, {}, {},
         "标准横断面表第1行“宽度”：'3,5' 不是数字"},
        {"negative width", {part, {"", "", "", "土路肩", "-0.75", "-3", "", ""}}, {}, {},
         "标准横断面表第2行“宽度”：-0.75 超出 0 至 1000 的范围"},
        {"side", {{"0", "100", "中", "行车道", "3.5", "-2", "", ""}}, {}, {},
         "标准横断面表第1行“侧别”：'中' 不是 左、右 之一"},
        {"end before start", {{"100", "0", "左", "行车道", "3.5", "-2", "", ""}}, {}, {},
         "标准横断面表第1行“终点里程”：终点里程在起点里程之前"},
        {"station text", {{"K0+1000", "100", "左", "行车道", "3.5", "-2", "", ""}}, {}, {},
         "标准横断面表第1行“起点里程”："},
        {"first row continues nothing", {{"", "", "", "行车道", "3.5", "-2", "", ""}}, {}, {},
         "标准横断面表第1行“起点里程”：第一行须写明"},
        {"layer thickness", {{"0", "100", "左", "行车道", "3.5", "-2", "0.04/0/0.2", ""}}, {}, {},
         "标准横断面表第1行“结构层厚度”：厚度 0 须大于0"},
        {"two design lines", {{"0", "100", "左", "行车道", "3.5", "-2", "", "是"}, {"", "", "", "土路肩", "1", "-3", "", "是"}}, {}, {},
         "标准横断面表第2行“设计线”：同一侧已有第1行标为设计线"},
        {"stations out of order", {part}, {{"JD1", "100", "150", "140", "300", "6", "-6", "", "", "", ""}}, {},
         "超高表第1行“全超高终点里程”：里程在前一列之前"},
        {"axis word", {part}, {{"JD1", "100", "150", "250", "300", "6", "-6", "绕边", "", "", ""}}, {},
         "超高表第1行“旋转轴”：'绕边' 不是 绕中线、绕内边、绕外边 之一"},
        {"no inner side", {part}, {{"JD1", "100", "150", "250", "300", "2", "2", "绕内边", "", "", ""}}, {},
         "超高表第1行“右侧超高横坡(%)”：左右超高横坡相同"},
        {"superelevation too steep", {part}, {{"JD1", "100", "150", "250", "300", "25", "-6", "", "", "", ""}}, {},
         "超高表第1行“左侧超高横坡(%)”：25 超出 -20 至 20 的范围"},
        {"widening form", {part}, {}, {{"JD1", "100", "150", "250", "300", "左", "0.8", "三次", ""}},
         "加宽表第1行“渐变方式”：'三次' 不是 线性、高次 之一"},
        {"widening side blank", {part}, {}, {{"JD1", "100", "150", "250", "300", "", "0.8", "", ""}},
         "加宽表第1行“加宽侧”：为空"},
    };
    for (const Case &c : cases) {
        const auto section = Table(SectionTableHeader(), c.section);
        const auto super = Table(SuperelevationTableHeader(), c.super);
        const auto widening = Table(WideningTableHeader(), c.widening);
        // The design itself is dropped; only the message counts. If nothing is thrown, the text
        // "(no failure)" fails the prefix check and is printed with the name of the case.
        const QString why = FailureOf([&] { ReadRoadDesign(*section, *super, *widening, kNoEquations); });
        EXPECT_TRUE(why.startsWith(QString::fromUtf8(c.expected))) << c.name << ": " << why.toStdString();
    }
}

// Stations in the tables are displayed ones: behind a short chain of 100 m at
// K1+000 = K1+100, the displayed K1+150 is internal station 1050.
TEST(RoadTables, StationsAreDisplayedStations)
{
    const auto eqTable = MakeEquationTable();
    // Two rows: the header and the one equation filled in below.
    eqTable->setRowCount(2);
    eqTable->setRowTexts(1, {"K1+000", "K1+100", "", ""});
    const StationEquations eq = ReadStationEquations(*eqTable);
    const auto section = Table(SectionTableHeader(), {{"0", "K2+000", "左", "行车道", "3.5", "-2", "", ""},
                                                      {"0", "K2+000", "右", "行车道", "3.5", "-2", "", ""}});
    const auto super = Table(SuperelevationTableHeader(), {{"JD1", "K1+150", "K1+200", "K1+300", "K1+350", "4", "-4", "", "", "", ""}});
    const RoadDesign road = ReadRoadDesign(*section, *super, *MakeWideningTable(), eq);
    // Past the equation the displayed station runs 100 m ahead of the internal one, so K2+000 is
    // 2000 - 100 = 1900. In the same way K1+150 becomes 1050 and K1+350 becomes 1250.
    EXPECT_DOUBLE_EQ(road.templates[0].to, 1900);
    EXPECT_DOUBLE_EQ(road.superelevation[0].stations.runIn, 1050);
    EXPECT_DOUBLE_EQ(road.superelevation[0].stations.runOut, 1250);
    // Row numbers count from 1 and 0 means that no superelevation row applies. Station 1049 lies
    // one metre before the run-in at 1050, station 1075 inside the transition.
    EXPECT_EQ(SectionAt(road, 100, 1049).superelevationRow, 0);
    EXPECT_EQ(SectionAt(road, 100, 1075).superelevationRow, 1);
    // A message names the displayed station.
    const QString why = FailureOf([&] { SectionAt(road, 100, 1950); });
    // Internal station 1950 is past the template end at 1900 and is reported as 1950 + 100 = 2050.
    // Both sides end there; the message names the left one.
    EXPECT_EQ(why, QStringLiteral("里程2050不在标准横断面表左侧的范围内"));
}

// An independent reference: a two-lane crowned road (lanes of half-width
// B/2 falling iG %, earth shoulders of bJ falling iJ %) on a curve with
// superelevation ih % and inner widening b, written the textbook's way: the
// critical section x0 of the two-stage transition (2 iG / (iG + ih) Lc about
// the centre line, iG / ih Lc about an edge), the cross-fall of each stage,
// the axis kept at its normal height, the widening b_x = k b or
// (4k^3 - 3k^4) b. Heights are closed forms over the point's distance.
namespace {

struct Textbook {
    // Lengths are in metres and falls in percent, written as positive numbers that fall outwards.
    // The tables want the signed form, so design() negates them. The profile grade is a plain
    // ratio, 0.01 for 1 %.
    double halfB = 3.5, iG = 2, bJ = 0.75, iJ = 3, ih = 6, Lc = 60, b = 0, profileGrade = 0.01;
    RotationAxis axis = RotationAxis::Centre;
    RunoffForm form = RunoffForm::TwoStage;
    WideningForm widening = WideningForm::Linear;
    bool curveRight = true;
    bool shouldersRotate = false; // textbook style: shoulders brought to iG and turned with the lanes
    bool designAtEdge = false;    // the profile's height at the road-bed edge
    double rollover = 0;          // %, 0: none
    // With the defaults the four stations are 200, 260, 320 and 380: run-in, start and end of the
    // full stretch, run-out. Both transitions have the same length Lc.
    double runIn = 200, full = 60;

    double fullFrom() const { return runIn + Lc; }
    double fullTo() const { return fullFrom() + full; }
    double runOut() const { return fullTo() + Lc; }
    // The fall of the shoulder on the normal section. Shoulders that turn with the lanes must
    // start from the lane's fall, so iJ is not used for them.
    double shoulderFall() const { return shouldersRotate ? iG : iJ; }
    double profile(double x) const { return 100 + profileGrade * x; }

    // The distance into the transition, Lc on the full stretch; -1 outside.
    double into(double x) const
    {
        // Both end stations count as inside and give 0, not -1. The run-out is measured back from
        // its end, so one set of formulas serves both transitions: with the defaults, stations 230
        // and 350 both give 30.
        if (x < runIn || x > runOut())
            return -1;
        if (x < fullFrom())
            return x - runIn;
        if (x > fullTo())
            return runOut() - x;
        return Lc;
    }

    // Signed (rising outwards) falls of the outer and inner lane.
    std::pair<double, double> laneFalls(double xx) const
    {
        // Outside the curve both lanes have the normal crown. The pair holds the outer lane first
        // and the inner lane second.
        if (xx < 0)
            return {-iG, -iG};
        // Both lanes turn steadily over the whole length. With iG 2, ih 6 and half of Lc passed,
        // the outer lane is at -2 + 8 / 2 = 2 and the inner one at -2 - 4 / 2 = -4; at Lc they
        // reach 6 and -6.
        if (form == RunoffForm::Linear)
            return {-iG + (ih + iG) * xx / Lc, -iG - (ih - iG) * xx / Lc};
        // With the defaults x0 is 4 / 8 * 60 = 30 about the centre line and 2 / 6 * 60 = 20 about
        // an edge. The superelevation ih has to exceed iG, or x0 would not fall before Lc and the
        // second stage would have no length.
        const double x0 = axis == RotationAxis::Centre ? 2 * iG / (iG + ih) * Lc : iG / ih * Lc;
        // First stage: only the outer lane turns, from -iG through level at x0 / 2 to +iG at x0,
        // while the inner lane keeps its crown.
        if (xx <= x0)
            return {-iG + 2 * iG * xx / x0, -iG};
        // Second stage: the lanes turn together as one plane. Both formulas give iG at x0, so the
        // stages join without a step, and ih at Lc. At 45 m with the defaults they differ: 4 %
        // about the centre line, 4.5 % about an edge.
        const double ix = axis == RotationAxis::Centre ? iG + (ih - iG) * (xx - x0) / (Lc - x0) : ih * xx / Lc;
        return {ix, -ix};
    }

    double wideningAt(double xx) const
    {
        if (xx < 0)
            return 0;
        const double k = xx / Lc;
        // Both forms run from 0 to b. The high-order one starts more gently: halfway it has 0.125
        // * 2.5 = 0.3125 of b where the linear one has 0.5.
        return widening == WideningForm::Linear ? k * b : k * k * k * (4 - 3 * k) * b;
    }

    // The design height at a signed offset (left negative).
    double height(double x, double offset) const
    {
        const double xx = into(x);
        const auto [outerFall, innerFall] = laneFalls(xx);
        // Normal section: centre height from the design line.
        const double normalCentre = profile(x) + (designAtEdge ? (halfB * iG + bJ * shoulderFall()) / 100 : 0);
        // The shoulders: turned with the lanes, or their own fall, no flatter
        // than the inner lane, within the rollover of the outer one.
        double outerShoulder = shouldersRotate ? outerFall : -iJ;
        double innerShoulder = shouldersRotate ? innerFall : -iJ;
        // These bounds apply only within the curve and only to shoulders with a fall of their own.
        // Turned shoulders have already taken over the fall of their lane.
        if (!shouldersRotate && xx >= 0) {
            // The smaller signed value is the steeper fall: against an inner lane at -6 % a
            // shoulder of -3 % is taken down to -6 %.
            innerShoulder = std::min(innerShoulder, innerFall);
            // The rollover is the difference between the falls of lane and shoulder. An outer lane
            // at +6 % with a limit of 7 lifts the shoulder from -3 % to -1 %.
            if (rollover > 0)
                outerShoulder = std::max(outerShoulder, outerFall - rollover);
            if (outerFall < 0)
                outerShoulder = std::min(outerShoulder, outerFall);
        }
        // Rotation about the centre line leaves this height as it is. About an edge, that edge of
        // the unwidened lane stays at its normal height and the centre follows from the turned
        // fall. With iG 2, ih 6 and a half-width of 3.5 the centre rises 0.14 m about the inner
        // edge and sinks 0.28 m about the outer edge.
        double centre = normalCentre;
        if (xx >= 0 && axis == RotationAxis::InnerEdge)
            centre = (normalCentre - halfB * iG / 100) - halfB * innerFall / 100;
        if (xx >= 0 && axis == RotationAxis::OuterEdge)
            centre = (normalCentre - halfB * iG / 100) - halfB * outerFall / 100;
        // Offsets to the right are positive, so the inner side is the right one in a right-hand
        // curve and the left one otherwise. On the centre line the choice does not matter, since
        // the distance is 0 and the centre height results either way.
        const bool onInner = (offset > 0) == curveRight && offset != 0;
        const double d = std::fabs(offset);
        const double lane = onInner ? halfB + wideningAt(xx) : halfB;
        const double laneFall = onInner ? innerFall : outerFall;
        const double shoulder = onInner ? innerShoulder : outerShoulder;
        if (d <= lane)
            return centre + d * laneFall / 100;
        // The shoulder starts at the height of the lane's edge, which on the inner side is the
        // widened edge. Widening therefore extends the plane of the lane before the shoulder's own
        // fall begins.
        return centre + lane * laneFall / 100 + (d - lane) * shoulder / 100;
    }

    // Outside the curve into() gives -1, for which the widening is 0, so the normal half-width
    // comes out there too.
    double halfWidth(double x, bool inner) const { return halfB + bJ + (inner ? wideningAt(into(x)) : 0); }

    // Writes the parameters as table texts and reads them back, so the tests also go through the
    // table reader. QString::number keeps six significant digits by default; a parameter with more
    // would differ between the road and the formulas above.
    RoadDesign design() const
    {
        const QString sf = QString::number(-shoulderFall());
        const QString mark = designAtEdge ? QStringLiteral("是") : QString();
        QList<QStringList> sectionRows;
        // Each side gets a carriageway row that opens the template and a shoulder row that
        // continues it, with the falls negated for the table.
        for (const char *side : {"左", "右"}) {
            sectionRows << QStringList{"0", "1000", side, "行车道", QString::number(halfB), QString::number(-iG), "", ""};
            sectionRows << QStringList{"", "", "", "土路肩", QString::number(bJ), sf, "", mark};
            if (QString::fromUtf8(side) == QStringLiteral("右"))
                sectionRows.back()[7] = QString(); // one design line, on the left
        }
        const QString inner = curveRight ? QStringLiteral("右") : QStringLiteral("左");
        // The outer side rises outwards and the inner side falls, so a right-hand curve has +ih on
        // the left and -ih on the right, and a left-hand one the reverse.
        const QString left = QString::number(curveRight ? ih : -ih);
        const QString right = QString::number(curveRight ? -ih : ih);
        const QString axisText = axis == RotationAxis::Centre ? QStringLiteral("绕中线")
                                 : axis == RotationAxis::InnerEdge ? QStringLiteral("绕内边")
                                                                  : QStringLiteral("绕外边");
        // The superelevation and widening rows share these stations, because the formulas above
        // measure both transitions with the same into().
        const QStringList stations = {QString::number(runIn), QString::number(fullFrom()), QString::number(fullTo()),
                                      QString::number(runOut())};
        const auto super = Table(SuperelevationTableHeader(),
                                 {QStringList{"JD1"} + stations +
                                  QStringList{left, right, axisText, form == RunoffForm::Linear ? "线性" : "两段",
                                              shouldersRotate ? "行车道/土路肩" : "行车道",
                                              rollover > 0 ? QString::number(rollover) : QString()}});
        // The blank part cell selects the carriageway, the part that the formulas widen.
        const auto widen = Table(WideningTableHeader(),
                                 {QStringList{"JD1"} + stations +
                                  QStringList{inner, QString::number(b),
                                              widening == WideningForm::Linear ? "线性" : "高次", ""}});
        return ReadRoadDesign(*Table(SectionTableHeader(), sectionRows), *super, *widen, kNoEquations);
    }
};

} // namespace

TEST(RoadSection, MatchesTheTextbookFormulasWithinAMillimetre)
{
    // Counts the compared points, so that the last check can tell a real comparison from loops
    // that hardly ran.
    int checked = 0;
    for (RotationAxis axis : {RotationAxis::Centre, RotationAxis::InnerEdge, RotationAxis::OuterEdge})
        for (RunoffForm form : {RunoffForm::TwoStage, RunoffForm::Linear})
            for (int variant = 0; variant < 6; ++variant) {
                Textbook t;
                t.axis = axis;
                t.form = form;
                // The options follow different patterns over the six variants so that they mix:
                // the curve side alternates, the shoulders turn in variants 0 and 3, and the
                // design line moves to the edge from variant 3 on.
                t.curveRight = variant % 2 == 0;
                t.shouldersRotate = variant % 3 == 0;
                t.designAtEdge = variant >= 3;
                // Even the smallest value stays above the 2 % crown, which the two-stage formulas
                // need.
                t.ih = 3 + variant;           // 3 % (barely above the crown) to 8 %
                t.halfB = variant < 2 ? 3.5 : 3.75;
                t.Lc = 40 + 10 * variant;
                // Variant 0 has no widening at all, which keeps the plain case in the run.
                t.b = 0.3 * variant;
                t.widening = variant % 2 ? WideningForm::HighOrder : WideningForm::Linear;
                // Variant 4 has shoulders that keep their own fall, so the limit takes effect. At
                // its full 7 % the outer shoulder may fall no lower than 7 - 7 = 0 %.
                t.rollover = variant == 4 ? 7 : 0;
                const RoadDesign road = t.design();
                const std::string label = "axis " + std::to_string(int(axis)) + " form " + std::to_string(int(form)) +
                                          " variant " + std::to_string(variant);
                // Starts and ends 10 m outside the curve to take in the normal section, both
                // transitions and the full stretch.
                for (double x = t.runIn - 10; x <= t.runOut() + 10; x += 1.7) {
                    const RoadSectionAt s = SectionAt(road, t.profile(x), x);
                    for (RoadSide side : {RoadSide::Left, RoadSide::Right}) {
                        const bool inner = (side == RoadSide::Right) == t.curveRight;
                        // An ASSERT, because one wrong rule would otherwise be reported again at
                        // thousands of points.
                        ASSERT_NEAR(s.side(side).halfWidth(), t.halfWidth(x, inner), 1e-9) << label << " x " << x;
                        const double sign = side == RoadSide::Left ? -1 : 1;
                        // The distance stays within the half-width, since a point beyond the
                        // road-bed edge is refused and has no height.
                        for (double d = 0.2; d <= t.halfWidth(x, inner); d += 0.37) {
                            const RoadPoint p = RoadPointOf(s, sign * d, road);
                            ASSERT_NEAR(p.designHeight, t.height(x, sign * d), 0.001)
                                << label << " x " << x << " offset " << sign * d;
                            ++checked;
                        }
                    }
                }
            }
    EXPECT_GT(checked, 10000);
}

// The full section of the textbook's rotation about the inner edge, the
// design line at the road-bed edge before widening: outer edge
// bJ iJ + (bJ + B) ih, centre bJ iJ + B/2 ih, inner edge bJ iJ - (bJ + b) ih
// above the design height (the shoulders turned with the lanes, iJ = iG).
TEST(RoadSection, TextbookFullSectionAboutTheInnerEdge)
{
    Textbook t;
    t.axis = RotationAxis::InnerEdge;
    t.shouldersRotate = true;
    t.designAtEdge = true;
    t.b = 0.8;
    // A level profile matches the fixed design height of 100 passed below.
    t.profileGrade = 0;
    const RoadDesign road = t.design();
    const double x = t.fullFrom() + 10;
    const RoadSectionAt s = SectionAt(road, 100, x);
    // The shoulders are turned with the lanes, so iJ takes the value of iG. Percentages become
    // ratios here. The expected heights are 100.48 at the outer edge, 100.225 at the centre and
    // 99.922 at the widened inner edge.
    const double B = 2 * t.halfB, bJ = t.bJ, iJ = t.iG / 100, ih = t.ih / 100;
    EXPECT_NEAR(s.left.parts.back().outerHeight, 100 + bJ * iJ + (bJ + B) * ih, 1e-9);
    EXPECT_NEAR(s.left.centreHeight, 100 + bJ * iJ + B / 2 * ih, 1e-9);
    EXPECT_NEAR(s.right.parts.back().outerHeight, 100 + bJ * iJ - (bJ + t.b) * ih, 1e-9);
}

// In a two-stage transition the outer lane passes level halfway through the
// first stage: at iG / (iG + ih) Lc about the centre line, iG / (2 ih) Lc
// about an edge, and is one plane with the inner lane at x0.
TEST(RoadSection, TwoStageCriticalStations)
{
    for (RotationAxis axis : {RotationAxis::Centre, RotationAxis::InnerEdge, RotationAxis::OuterEdge}) {
        Textbook t;
        t.axis = axis;
        // With 8 % the first stage ends at 24 m about the centre line and at 15 m about an edge,
        // so the outer lane is level at stations 212 and 207.5.
        t.ih = 8;
        const RoadDesign road = t.design();
        const double x0 = axis == RotationAxis::Centre ? 2 * t.iG / (t.iG + t.ih) * t.Lc : t.iG / t.ih * t.Lc;
        const double level = t.runIn + x0 / 2;
        const RoadSectionAt atLevel = SectionAt(road, 100, level);
        // The default curve turns right, so the left lane is the outer one. The right lane must
        // still have its normal crown at this station.
        EXPECT_NEAR(atLevel.left.parts[0].crossFall, 0, 1e-9) << int(axis);
        EXPECT_NEAR(atLevel.right.parts[0].crossFall, -t.iG, 1e-9) << int(axis);
        const RoadSectionAt atPlane = SectionAt(road, 100, t.runIn + x0);
        EXPECT_NEAR(atPlane.left.parts[0].crossFall, t.iG, 1e-9) << int(axis);
        const SideFalls normal{-t.iG, -t.iG}, edges{t.halfB, t.halfB};
        const TwoStagePoints turn = TwoStageTurn(road.superelevation[0], normal, edges);
        // The turn points come back as fractions of the transition length: 0.4 and 0.2 about the
        // centre line, 0.25 and 0.125 about an edge.
        EXPECT_NEAR(turn.plane * t.Lc, x0, 1e-9);
        EXPECT_NEAR(turn.level * t.Lc, x0 / 2, 1e-9);
    }
}

TEST(RoadSection, WideningTransitions)
{
    // b_x = k b and (4k^3 - 3k^4) b: at k = 0.25, 0.5, 0.75 of a 40 m transition.
    const auto widen = Table(WideningTableHeader(), {{"JD1", "100", "140", "200", "240", "右", "1.2", "高次", ""},
                                                     {"JD2", "300", "340", "400", "440", "左", "1.2", "线性", ""}});
    const RoadDesign road = ReadRoadDesign(*MakeExampleSectionTemplateTable(), *MakeSuperelevationTable(), *widen, kNoEquations);
    for (double k : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        const double high = 1.2 * (4 * std::pow(k, 3) - 3 * std::pow(k, 4));
        EXPECT_NEAR(SectionAt(road, 0, 100 + 40 * k).right.parts[0].widening, high, 1e-12) << k;
        // The run-out mirrors the run-in: k is measured back from station 240, and k = 0 and k = 1
        // fall exactly on the ends of each transition.
        EXPECT_NEAR(SectionAt(road, 0, 240 - 40 * k).right.parts[0].widening, high, 1e-12) << k;
        EXPECT_NEAR(SectionAt(road, 0, 300 + 40 * k).left.parts[0].widening, 1.2 * k, 1e-12) << k;
        // Only the left side is widened by the second row, and the first one ended at 240, so the
        // right side must be exactly 0.
        EXPECT_EQ(SectionAt(road, 0, 300 + 40 * k).right.parts[0].widening, 0);
    }
    // The parts beyond move out with it.
    const RoadSectionAt s = SectionAt(road, 0, 150);
    // Station 150 has the full widening. The two shoulders of 0.75 m keep their widths, and the
    // total becomes 6.2 m.
    EXPECT_DOUBLE_EQ(s.right.halfWidth(), 3.5 + 1.2 + 0.75 + 0.75);
}

// A superelevation row gives each side its full cross-fall: a side where no
// part is named to rotate is refused rather than left at its normal crown,
// in every form and about every axis (a name typed wrong, "车道" for 行车道).
TEST(RoadSection, ARowThatRotatesNoPartOfASideIsRefused)
{
    for (const char *axis : {"绕中线", "绕内边", "绕外边"}) {
        for (const char *form : {"线性", "两段"}) {
            const auto super = Table(SuperelevationTableHeader(),
                                     {{"JD1", "100", "140", "200", "240", "6", "-6", axis, form, "车道", ""}});
            const RoadDesign road =
                ReadRoadDesign(*MakeExampleSectionTemplateTable(), *super, *MakeWideningTable(), kNoEquations);
            EXPECT_EQ(FailureOf([&] { SectionAt(road, 100, 150); }),
                      QStringLiteral("超高表第1行：里程150处左侧没有旋转部位"))
                << axis << form;
            EXPECT_NO_THROW(SectionAt(road, 100, 250)) << axis << form; // outside the row
        }
    }
    // One side named its carriageway otherwise: the right is refused.
    const auto section = Table(SectionTableHeader(), {{"0", "1000", "左", "行车道", "3.5", "-2", "", ""},
                                                      {"0", "1000", "右", "车行道", "3.5", "-2", "", ""}});
    const auto super = Table(SuperelevationTableHeader(),
                             {{"JD1", "100", "140", "200", "240", "6", "-6", "", "", "行车道", ""}});
    const RoadDesign road = ReadRoadDesign(*section, *super, *MakeWideningTable(), kNoEquations);
    EXPECT_EQ(FailureOf([&] { SectionAt(road, 100, 120); }), QStringLiteral("超高表第1行：里程120处右侧没有旋转部位"));
}

TEST(RoadSection, LinearTransitionBetweenTemplatesAndLayers)
{
    const auto section = Table(SectionTableHeader(), {{"0", "100", "左", "行车道", "3.5", "-2", "0.04/0.2", ""},
                                                      {"150", "300", "左", "行车道", "3.75", "-1", "", ""},
                                                      {"", "", "", "土路肩", "1", "-3", "", ""},
                                                      {"0", "300", "右", "行车道", "3.5", "-2", "", ""}});
    const RoadDesign road = ReadRoadDesign(*section, *MakeSuperelevationTable(), *MakeWideningTable(), kNoEquations);
    const RoadSectionAt s = SectionAt(road, 50, 125);
    ASSERT_EQ(s.left.parts.size(), 2u);
    // Station 125 is midway between the left templates, which end at 100 and begin at 150. Width
    // and fall are the means: (3.5 + 3.75) / 2 = 3.625 and (-2 - 1) / 2 = -1.5.
    EXPECT_DOUBLE_EQ(s.left.parts[0].width, 3.625);
    EXPECT_DOUBLE_EQ(s.left.parts[0].crossFall, -1.5);
    EXPECT_DOUBLE_EQ(s.left.parts[1].width, 0.5); // grows from nothing
    // A part with no counterpart in the earlier template grows in width only; its fall is its own
    // from the start.
    EXPECT_DOUBLE_EQ(s.left.parts[1].crossFall, -3);
    // Layer tops at a point of the left lane, 2 m out at station 50.
    const RoadPoint p = RoadPointOf(SectionAt(road, 50, 50), -2, road);
    EXPECT_EQ(p.partName, QStringLiteral("行车道"));
    // Two layers give three heights: the surface and the underside of each layer. The surface is
    // 50 - 2 * 0.02 = 49.96, and 0.04 and 0.2 are taken off in turn.
    ASSERT_EQ(p.layerTops.size(), 3u);
    EXPECT_NEAR(p.layerTops[0], 49.96, 1e-12);
    EXPECT_NEAR(p.layerTops[1], 49.92, 1e-12);
    EXPECT_NEAR(p.layerTops[2], 49.72, 1e-12);
    // Beyond the edge.
    EXPECT_EQ(FailureOf([&] { RoadPointOf(SectionAt(road, 50, 50), 3.6, road); }),
              QStringLiteral("里程50处距中线3.6米，超出右侧路基边缘（半宽3.5米）"));
}

// A measured point: station and offset from the inverse search, the design
// height there, and fill where it lies below the design.
TEST(RoadPoint, MeasuredPointCutAndFill)
{
    auto elements = std::make_unique<TextTable>(9, 2);
    elements->setRowTexts(1, {"直线", "0", "1000", "1000", "2000", "0", "无", "0", "0"}); // due north
    auto profile = std::make_unique<TextTable>(6, 2);
    profile->setRowTexts(1, {"变坡点", "0.01", "0.01", "0", "500", "105"}); // 100 at station 0, rising 1 %
    const Alignment line(*elements);
    const RoadDesign road = ReadRoadDesign(*MakeExampleSectionTemplateTable(), *MakeSuperelevationTable(),
                                           *MakeWideningTable(), kNoEquations);
    struct Case {
        double x, y, h;
        double station, offset, design;
        const char *part;
        const char *text;
    } cases[] = {
        // 3 m left of station 50: 100.5 - 0.06 = 100.44.
        {1050, 1997, 100.4, 50, -3, 100.44, "行车道", "填0.04"},
        // 4 m right of station 200, on the hard shoulder: 102 - 4 * 0.02 = 101.92.
        {1200, 2004, 101.95, 200, 4, 101.92, "硬路肩", "挖0.03"},
        // On the centre line.
        {1300, 2000, 103, 300, 0, 103, "行车道", "0"},
    };
    for (const Case &c : cases) {
        const MeasuredRoadPoint m = MeasureRoadPoint(line, *profile, road, c.x, c.y, c.h);
        EXPECT_NEAR(m.inverse.station, c.station, 1e-3);
        EXPECT_NEAR(m.point.offset, c.offset, 1e-3);
        EXPECT_NEAR(m.point.designHeight, c.design, 1e-3);
        EXPECT_EQ(m.point.partName, QString::fromUtf8(c.part));
        EXPECT_EQ(CutFillText(m.fill), QString::fromUtf8(c.text));
    }
    // Station and offset to the point, and back.
    const RoadStationPoint r = RoadPointAt(line, *profile, road, 120, -4.5);
    EXPECT_NEAR(r.x, 1120, 1e-9);
    EXPECT_NEAR(r.y, 1995.5, 1e-9);
    EXPECT_EQ(r.point.partName, QStringLiteral("土路肩"));
    EXPECT_EQ(FailureOf([&] { MeasureRoadPoint(line, *profile, road, 1500, 2020, 0); }),
              QStringLiteral("里程500处距中线20米，超出右侧路基边缘（半宽5米）"));
    EXPECT_EQ(FailureOf([&] { MeasureRoadPoint(line, *profile, road, 900, 2003, 0); }), OutsideLineText);
    // A height beyond any site is refused, not judged "挖1E308".
    for (double h : {1e308, -1e15})
        EXPECT_TRUE(FailureOf([&] { MeasureRoadPoint(line, *profile, road, 1050, 1997, h); })
                        .startsWith(QStringLiteral("实测高程 ")))
            << h;
}

// The edge stakes of the road (逐桩边桩) and the layer a measured point is
// judged against. The edges are checked against closed forms written here:
// on a circular arc the edge lies on the radius through the centre-line
// point, R - d from the centre on the inside, R + d outside; heights are the
// profile's plus each part's width times its cross-fall.
namespace {

// A circular arc of radius 200 from (1000, 2000) heading north, turning right:
// its centre is at (1000, 2200); the profile rises 1 % from 100 at station 0.
struct ArcRoad {
    static constexpr double R = 200;
    static constexpr double cx = 1000;
    static constexpr double cy = 2200;
    std::unique_ptr<TextTable> elements = Table(
        {"name", "s0", "s1", "x", "y", "az", "turn", "r0", "r1"}, {{"圆曲线", "0", "300", "1000", "2000", "0", "右", "200", "200"}});
    std::unique_ptr<TextTable> profile = Table({"n", "i1", "i2", "r", "s", "h"}, {{"变坡点", "0.01", "0.01", "0", "500", "105"}});
    Alignment line{*elements};

    // The plane point d metres from the centre of the curve on the radius
    // through station s.
    static void OnRadius(double s, double d, double &x, double &y)
    {
        const double t = s / R;
        x = cx + d * std::sin(t);
        y = cy - d * std::cos(t);
    }
};

} // namespace

// Full superelevation 6 % about the centre line over the whole arc, every
// part rotating, and 0.5 m of widening on the inner (right) lane: the left
// edges rise 6 % from the centre, the right ones fall 6 %, the right lane is
// 4 m wide; each edge lies on the radius.
TEST(RoadEdges, EdgesOnAnArcAgainstTheRadius)
{
    ArcRoad arc;
    const auto super = Table(SuperelevationTableHeader(), {{"JD1", "-100", "-50", "400", "450", "6", "-6", "", "", "", ""}});
    const auto widening = Table(WideningTableHeader(), {{"JD1", "-100", "-50", "400", "450", "右", "0.5", "", ""}});
    const RoadDesign road = ReadRoadDesign(*MakeExampleSectionTemplateTable(), *super, *widening, kNoEquations);
    const EdgeStakeLayout layout = EdgeStakeLayoutOf(road);
    ASSERT_EQ(layout.left, (QStringList{"行车道", "硬路肩", "土路肩"}));
    ASSERT_EQ(layout.right, layout.left);

    // Distances of the outer edges from the centre line, each side.
    const double left[] = {3.5, 4.25, 5};
    const double right[] = {4, 4.75, 5.5};
    for (double s : {0.0, 37.5, 150.0, 299.0}) {
        const EdgeStakeRow row = EdgeStakesAt(arc.line, *arc.profile, road, layout, s);
        const double h = 100 + 0.01 * s;
        double x = 0, y = 0;
        ArcRoad::OnRadius(s, ArcRoad::R, x, y);
        EXPECT_NEAR(row.centre.x, x, 1e-4) << s;
        EXPECT_NEAR(row.centre.y, y, 1e-4) << s;
        EXPECT_NEAR(row.centre.height, h, 1e-9) << s;
        for (int k = 0; k < 3; ++k) {
            const EdgeStake &l = row.left[static_cast<size_t>(k)];
            const EdgeStake &r = row.right[static_cast<size_t>(k)];
            ASSERT_TRUE(l.present && r.present);
            EXPECT_NEAR(l.offset, -left[k], 1e-12);
            EXPECT_NEAR(r.offset, right[k], 1e-12);
            ArcRoad::OnRadius(s, ArcRoad::R + left[k], x, y); // outside the curve
            EXPECT_NEAR(l.x, x, 1e-4) << s << " left " << k;
            EXPECT_NEAR(l.y, y, 1e-4) << s << " left " << k;
            ArcRoad::OnRadius(s, ArcRoad::R - right[k], x, y); // inside
            EXPECT_NEAR(r.x, x, 1e-4) << s << " right " << k;
            EXPECT_NEAR(r.y, y, 1e-4) << s << " right " << k;
            EXPECT_NEAR(l.height, h + 0.06 * left[k], 1e-9) << s;
            EXPECT_NEAR(r.height, h - 0.06 * right[k], 1e-9) << s;
        }
    }
    // The texts: left edge first, millimetres.
    const QStringList texts = EdgeStakeTexts(EdgeStakesAt(arc.line, *arc.profile, road, layout, 150));
    const QStringList header = EdgeStakeHeader(layout);
    ASSERT_EQ(texts.size(), header.size());
    ASSERT_EQ(header.size(), 3 * 4 * 2 + 3);
    EXPECT_EQ(header[0], QStringLiteral("左土路肩外边偏距"));
    EXPECT_EQ(header[3], QStringLiteral("左土路肩外边高程"));
    EXPECT_EQ(header[12], QStringLiteral("中桩X"));
    EXPECT_EQ(header.last(), QStringLiteral("右土路肩外边高程"));
    EXPECT_EQ(texts[0], QStringLiteral("-5"));
    EXPECT_EQ(texts[3], QStringLiteral("101.8")); // 101.5 + 5 * 0.06
    EXPECT_EQ(texts[14], QStringLiteral("101.5"));
    EXPECT_EQ(texts.last(), QStringLiteral("101.17")); // 101.5 - 5.5 * 0.06

    EXPECT_EQ(FailureOf([&] { EdgeStakesAt(arc.line, *arc.profile, road, layout, 301); }), StationOutsideLineText);
}

// Templates that differ along the road: a place is named by every name it
// carries, and a station whose section lacks it leaves its cells empty. The
// normal crown: heights fall by width times fall from the profile's.
TEST(RoadEdges, PlacesOverTemplatesThatDiffer)
{
    ArcRoad arc;
    const auto section = Table(SectionTableHeader(), {{"0", "100", "左", "行车道", "3.5", "-2", "", ""},
                                                      {"", "", "", "硬路肩", "1", "-2", "", ""},
                                                      {"", "", "", "土路肩", "0.5", "-4", "", ""},
                                                      {"200", "300", "左", "行车道", "3.5", "-2", "", ""},
                                                      {"", "", "", "土路肩", "0.75", "-3", "", ""},
                                                      {"0", "300", "右", "行车道", "3.5", "-1.5", "", ""}});
    const RoadDesign road = ReadRoadDesign(*section, *MakeSuperelevationTable(), *MakeWideningTable(), kNoEquations);
    const EdgeStakeLayout layout = EdgeStakeLayoutOf(road);
    EXPECT_EQ(layout.left, (QStringList{"行车道", "硬路肩/土路肩", "土路肩"}));
    EXPECT_EQ(layout.right, QStringList{"行车道"});

    const EdgeStakeRow near = EdgeStakesAt(arc.line, *arc.profile, road, layout, 50);
    EXPECT_NEAR(near.left[2].height, 100.5 - 0.07 - 0.02 - 0.02, 1e-9);
    EXPECT_NEAR(near.right[0].height, 100.5 - 0.0525, 1e-9);
    // Halfway through the transition the third place has half its width.
    const EdgeStakeRow between = EdgeStakesAt(arc.line, *arc.profile, road, layout, 150);
    ASSERT_TRUE(between.left[2].present);
    EXPECT_NEAR(between.left[2].offset, -(3.5 + 0.875 + 0.25), 1e-12);
    const EdgeStakeRow far = EdgeStakesAt(arc.line, *arc.profile, road, layout, 250);
    EXPECT_TRUE(far.left[1].present);
    EXPECT_FALSE(far.left[2].present);
    const QStringList texts = EdgeStakeTexts(far);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(texts[i].isNull()) << i; // the outermost left place, written first
    EXPECT_EQ(texts[4], QStringLiteral("-4.25"));
    EXPECT_NEAR(far.left[1].height, 102.5 - 0.07 - 0.0225, 1e-9);
}

// The layer of a part a point is judged against: the surface, the top of a
// lower layer, the formation under the last one.
TEST(RoadLayers, LayerTopsAndTheFormation)
{
    RoadPoint lane;
    lane.partName = QStringLiteral("行车道");
    lane.layerTops = {100, 99.96, 99.9, 99.7}; // three layers
    RoadPoint earth;
    earth.partName = QStringLiteral("土路肩");
    earth.layerTops = {99.5};
    struct Case {
        const char *text;
        double lane;
        double earth; // NAN: refused
        const char *name;
    } cases[] = {
        {"1", 100, 99.5, "路面"},
        {"2", 99.96, NAN, "第2层顶"},
        {"3", 99.9, NAN, "第3层顶"},
        {"路床", 99.7, 99.5, "路床顶"},
    };
    for (const Case &c : cases) {
        const RoadLayer layer = ReadRoadLayer(QString::fromUtf8(c.text));
        EXPECT_EQ(RoadLayerText(layer), QString::fromUtf8(c.name));
        EXPECT_DOUBLE_EQ(LayerHeightAt(lane, layer), c.lane) << c.text;
        if (std::isnan(c.earth))
            EXPECT_EQ(FailureOf([&] { LayerHeightAt(earth, layer); }),
                      QStringLiteral("左侧土路肩只有0层结构层，没有") + QString::fromUtf8(c.name));
        else
            EXPECT_DOUBLE_EQ(LayerHeightAt(earth, layer), c.earth) << c.text;
    }
    EXPECT_EQ(FailureOf([&] { LayerHeightAt(lane, ReadRoadLayer(QStringLiteral("4"))); }),
              QStringLiteral("左侧行车道只有3层结构层，没有第4层顶"));
    for (const char *bad : {"0", "101", "路面层", "-1"})
        EXPECT_TRUE(FailureOf([&] { ReadRoadLayer(QString::fromUtf8(bad)); }).contains(QStringLiteral("应为1至100"))) << bad;
}

// The road's tilt for a tunnel section: 0 outside a superelevation row and
// on the crowned normal section, the full superelevation's plane on its full
// stretch (a curve to the right: falling to the right), and along a linear
// runoff about the centre the mean of the two sides' falls: with normal
// falls -2 % both sides and full falls +4 % (left), -4 % (right), the right
// side runs -2 - 2p and the left -2 + 6p, so the tilt is (-8p / 2) % = -4p %.
TEST(RoadTilt, ZeroOnTheCrownThePlaneOnTheFullStretchTheMeanAlongTheRunoff)
{
    const auto section = Table(SectionTableHeader(), {{"0", "1000", "左", "行车道", "3.5", "-2", "", ""},
                                                      {"0", "1000", "右", "行车道", "3.5", "-2", "", ""}});
    const auto super = Table(SuperelevationTableHeader(), {{"JD1", "100", "150", "250", "300", "4", "-4", "", "", "", ""}});
    const RoadDesign road = ReadRoadDesign(*section, *super, *MakeWideningTable(), kNoEquations);
    EXPECT_EQ(RoadTiltAt(road, 50), 0);
    EXPECT_EQ(RoadTiltAt(road, 400), 0);
    EXPECT_NEAR(RoadTiltAt(road, 200), -0.04, 1e-12);
    for (const double p : {0.25, 0.5, 0.75})
        EXPECT_NEAR(RoadTiltAt(road, 100 + 50 * p), -0.04 * p, 1e-12) << p;
}
