// The tunnel's section assignment table and its outlines.
#include "core/base/calcerror.h"
#include "core/checks/assignmentcheck.h"
#include "core/files/gridfile.h"
#include "core/files/texttable.h"
#include "core/stations/stationequations.h"
#include "core/tunnel/sectionlibrary.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace survey;

namespace {

// A long chain at internal 1100: displayed 1100 is also 1050 of the next
// segment, so 1060..1100 runs twice ("1060(2)" the second time).
StationEquations LongChain()
{
    StationEquation e;
    // An internal station past 1100 is 50 more than the displayed one. Displayed 1050 to 1100
    // therefore names two places and needs a pass number: "1060(1)" is internal 1060, "1060(2)" is
    // 1060 + 50 = 1110.
    e.back = 1100;
    e.ahead = 1050;
    e.row = 1;
    return StationEquations({e});
}

std::unique_ptr<TextTable> Assignment(const QList<QStringList> &rows)
{
    auto t = MakeSectionAssignmentTable();
    for (const QStringList &r : rows) {
        t->addRow();
        // The texts fill the row from the left, so a list may stop early: seven texts leave the
        // axis offset and origin height unset, and these read as 0.
        t->setRowTexts(t->rows() - 1, r);
    }
    return t;
}

// A half circle of radius 5 about (Xn 0, Yn 0), right foot to left foot.
QList<QStringList> HalfCircle()
{
    // The first list is the header, the second the only element. It starts at the right foot (0,
    // 5) heading up and turns left about (0, 0); its end station is the arc length, 5 × pi =
    // 15.707963.
    return {{"曲线说明", "起点桩号", "终点桩号", "起点X", "起点Y", "切线角", "转向", "起点半径", "终点半径"},
            {"拱", "0", "15.707963", "0", "5", "0", "左", "5", "5"}};
}

} // namespace

TEST(SectionAssignment, ReadsDisplayedStationsAndLayers)
{
    // The first row ends on the first pass over 1060 and the second starts on the second pass, so
    // internal 1060 to 1110 stays unassigned. K1+120 lies beyond the repeated stretch and needs no
    // pass number: 1120 + 50 = 1170.
    const auto t = Assignment({{"K1+000", "1060(1)", "Ⅴ.log", "Ⅴa", "0.45", "0.25", "0.1"},
                               {"1060(2)", "K1+120", "Ⅳ.log", "Ⅳ级", "0.4", "0.2", "0.05", "-3.25", "0.5"}});
    const std::vector<SectionRange> r = ReadSectionAssignment(*t, LongChain());
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].from, 1000);
    EXPECT_EQ(r[0].to, 1060);
    EXPECT_EQ(r[1].from, 1110); // the second pass over 1060
    EXPECT_EQ(r[1].to, 1170);
    EXPECT_EQ(r[1].outline, "Ⅳ.log");
    EXPECT_EQ(r[1].supportClass, "Ⅳ级");
    EXPECT_DOUBLE_EQ(r[0].layers.lining, 0.45);
    EXPECT_DOUBLE_EQ(r[0].layers.support, 0.25);
    EXPECT_DOUBLE_EQ(r[0].layers.reserve, 0.1);
    EXPECT_EQ(r[0].axisOffset, 0); // left out
    EXPECT_EQ(r[0].originHeight, 0);
    EXPECT_EQ(r[1].axisOffset, -3.25);
    EXPECT_EQ(r[1].originHeight, 0.5);
}

TEST(SectionAssignment, RefusesCellsNamingRowAndColumn)
{
    // Both stations lie below 1050, where the long chain repeats nothing, so they read without a
    // pass number. The two blank cells at the end are allowed.
    const QStringList good = {"1000", "1040", "a.log", "Ⅴ", "0.45", "0.25", "0.1", "", ""};
    const struct { int column; const char *text; const char *says; } cases[] = {
        {AssignmentColumn::From, "K1+0x0", "断面分配表第2行“起点里程”"},
        {AssignmentColumn::To, "1080", "断面分配表第2行“终点里程”"},          // a bare station the long chain repeats
        {AssignmentColumn::To, "900", "终点里程在起点里程之前"},
        {AssignmentColumn::Outline, " ", "断面分配表第2行“断面轮廓”为空"},
        {AssignmentColumn::Lining, "0.4x", "断面分配表第2行“二衬厚度(m)”"},
        {AssignmentColumn::Support, "-0.1", "初支厚度(m)”：厚度不能为负"},
        {AssignmentColumn::Reserve, "10", "预留变形量(m)”：10 m 超过2 m"}, // centimetres typed
        {AssignmentColumn::AxisOffset, "-60", "轴线偏距(m)”：-60 m 超过50 m"},
        {AssignmentColumn::OriginHeight, "0,3", "断面分配表第2行“原点高差(m)”"},
    };
    for (const auto &c : cases) {
        // Each case spoils one cell of a copy, so the error can only come from that cell. The
        // columns serve as list indexes, so the texts must stay in the table's column order.
        QStringList bad = good;
        bad[c.column] = QString::fromUtf8(c.text);
        // The sound row goes first, which is why the messages must name row 2: rows are counted
        // from 1, without the header.
        const auto t = Assignment({good, bad});
        try {
            ReadSectionAssignment(*t, LongChain());
            // Reached only if nothing was thrown. It records the failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << c.text << " was read";
        } catch (const CalcError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << e.message().toStdString();
        }
    }
}

TEST(SectionAssignment, LaterRowWinsAtAJointAndGapsHoldNothing)
{
    const auto t = Assignment({{"1000", "1030", "a", "", "0", "0", "0"},
                               {"1030", "1060", "b", "", "0", "0", "0"},
                               {"1070", "1090", "c", "", "0", "0", "0"}});
    // Without station equations displayed and internal stations are the same, so the numbers below
    // can be compared directly.
    const SectionAssignment a(ReadSectionAssignment(*t, StationEquations()));
    // Both ends belong to a range: 1060 still finds row 1 because no later row starts there, while
    // 1030 goes to the row that begins at it. -1 means no range.
    const struct { double station; int range; } cases[] = {
        {999.999, -1}, {1000, 0}, {1029.999, 0}, {1030, 1}, {1060, 1}, {1060.001, -1}, {1070, 2}, {1090, 2}, {1090.5, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(a.find(c.station), c.range) << c.station;
    const std::vector<AssignmentGap> gaps = UncoveredStretches(a);
    // Only the stretch between ranges counts as a gap; the line before 1000 and after 1090 is not
    // reported.
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_EQ(gaps[0].from, 1060);
    EXPECT_EQ(gaps[0].to, 1070);
}

TEST(SectionLibrary, LoadsTheOutlinesBesideTheAssignmentFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("断面分配.txt");
    // The three rows join without a gap at internal 1000, 1060, 1110 and 1170. The middle one runs
    // from the first pass over 1060 to the second, 50 m.
    const auto t = Assignment({{"K1+000", "K1+060(1)", "Ⅴ.log", "Ⅴa", "0.45", "0.25", "0.1"},
                               {"K1+060(1)", "1060(2)", "Ⅳ.log", "Ⅳ级", "0.4", "0.2", "0.05"},
                               {"1060(2)", "K1+120", "Ⅴ.log", "Ⅴa", "0.45", "0.25", "0.1"}});
    SaveGridFile(*t, file);
    TextTable outline(9, 0);
    ApplyGridLines(outline, HalfCircle());
    SaveGridFile(outline, dir.filePath("Ⅴ.log"));

    // One outline missing: the row that names it says so.
    try {
        // This must run before Ⅳ.log is saved below, since the missing file is what makes the load
        // throw.
        LoadTunnelSections(file, LongChain());
        ADD_FAILURE() << "a missing outline file was accepted";
    } catch (const CalcError &e) {
        EXPECT_TRUE(e.message().contains("断面分配表第2行“断面轮廓”")) << e.message().toStdString();
    }
    SaveGridFile(outline, dir.filePath("Ⅳ.log"));
    const TunnelSections s = LoadTunnelSections(file, LongChain());
    // Three rows but two outlines: the first and third name the same file, which is held once.
    EXPECT_EQ(s.library.size(), 2);
    ASSERT_EQ(s.assignment.ranges().size(), 3u);
    EXPECT_EQ(s.assignment.ranges()[1].to, 1110);
    EXPECT_EQ(s.assignment.find(1060), 1);
    EXPECT_EQ(s.assignment.find(1110), 2);
    EXPECT_EQ(s.outline(1).count(), 1);

    // What is written reads back the same, range for range (an empty cell
    // comes back as the file format's one blank).
    TextTable again(AssignmentColumn::Count, 0);
    LoadGridFile(again, file);
    const std::vector<SectionRange> before = ReadSectionAssignment(*t, LongChain());
    const std::vector<SectionRange> after = ReadSectionAssignment(again, LongChain());
    ASSERT_EQ(after.size(), before.size());
    // Ranges are compared, not cell texts, because a blank cell may change in the file yet must
    // mean the same. The size check above has to be fatal, as the loop indexes both lists.
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].from, before[i].from);
        EXPECT_EQ(after[i].to, before[i].to);
        EXPECT_EQ(after[i].fromText, before[i].fromText);
        EXPECT_EQ(after[i].outline, before[i].outline);
        EXPECT_EQ(after[i].supportClass, before[i].supportClass);
        EXPECT_EQ(after[i].layers.lining, before[i].layers.lining);
        EXPECT_EQ(after[i].layers.reserve, before[i].layers.reserve);
        EXPECT_EQ(after[i].axisOffset, before[i].axisOffset);
    }

    // An outline whose cell does not read is named before any point meets it.
    TextTable broken(9, 0);
    QList<QStringList> lines = HalfCircle();
    // Row 0 is the header, so this is the arc's start radius. The message still calls it row 1, as
    // the header is not counted.
    lines[1][7] = "5m";
    ApplyGridLines(broken, lines);
    SaveGridFile(broken, dir.filePath("Ⅳ.log"));
    try {
        LoadTunnelSections(file, LongChain());
        ADD_FAILURE() << "a broken outline was accepted";
    } catch (const CalcError &e) {
        EXPECT_TRUE(e.message().contains("断面轮廓“Ⅳ.log”第1行")) << e.message().toStdString();
    }
}

// The continuity of an assignment and its outlines: a gap, an overlap, a
// row that does not read, an outline file missing, an outline whose arcs do
// not meet, and feet off the road surface, each on the row to fix.
TEST(SectionAssignmentCheck, GapsOverlapsAndOutlinesOnTheRowsToFix)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The half circle's feet lie at Xn 0: on the road when the origin is.
    TextTable outline(9, 0);
    ApplyGridLines(outline, HalfCircle());
    SaveGridFile(outline, dir.filePath("半圆.log"));
    // Raised by 0.3: its feet 300 mm above a road at the origin.
    QList<QStringList> raised = HalfCircle();
    raised[1][3] = "0.3";
    ApplyGridLines(outline, raised);
    SaveGridFile(outline, dir.filePath("高.log"));
    // Two quarter arcs that miss each other by 50 mm at the crown.
    QList<QStringList> open = HalfCircle();
    open[1] = {"右", "0", "7.853982", "0", "5", "0", "左", "5", "5"};
    open.append({"左", "7.853982", "15.707963", "5.05", "0", "270", "左", "5", "5"});
    ApplyGridLines(outline, open);
    SaveGridFile(outline, dir.filePath("开口.log"));

    const auto t = Assignment({{"K1+000", "K1+050", "半圆.log", "Ⅴa", "0.45", "0.25", "0.1"},
                               {"K1+060", "K1+100", "半圆.log", "Ⅴa", "0.45", "0.25", "0.1"},  // 10 m gap
                               {"K1+090", "K1+120", "高.log", "Ⅳa", "0.4", "0.2", "0.05"},     // 10 m overlap
                               {"K1+120", "K1+130", "开口.log", "Ⅳa", "0.4", "0.2", "0.05"},
                               {"K1+130", "K1+140", "无.log", "Ⅳa", "0.4", "0.2", "0.05"},
                               {"K1+140", "K1+135", "半圆.log", "Ⅳa", "0.4", "0.2", "0.05"},   // runs backwards
                               {"K1+140", "K1+150", "半圆.log", "Ⅳa", "0.4", "0.2", "0.05", "", "0.3"}});
    const AssignmentFindings found = CheckSectionAssignment(*t, StationEquations(), dir.path());
    const ContinuityFindings &a = found.assignment;
    const struct { FindingKind kind; int row; int column; double amount; } expected[] = {
        {FindingKind::AssignmentGap, 2, AssignmentColumn::From, 10},
        {FindingKind::AssignmentOverlap, 3, AssignmentColumn::From, 10},
        {FindingKind::FootOffRoad, 3, AssignmentColumn::OriginHeight, 300}, // 高.log: both feet
        {FindingKind::FootOffRoad, 3, AssignmentColumn::OriginHeight, 300},
        {FindingKind::FootOffRoad, 4, AssignmentColumn::OriginHeight, 50},  // 开口.log's left foot ends 50 mm up
        {FindingKind::OutlineUnreadable, 5, AssignmentColumn::Outline, 0},
        {FindingKind::AssignmentUnreadable, 6, AssignmentColumn::To, 0},
        {FindingKind::FootOffRoad, 7, AssignmentColumn::OriginHeight, 300}, // the origin 0.3 m above the road
        {FindingKind::FootOffRoad, 7, AssignmentColumn::OriginHeight, 300},
    };
    ASSERT_EQ(a.size(), static_cast<qsizetype>(std::size(expected)));
    for (size_t k = 0; k < std::size(expected); ++k) {
        const ContinuityFinding &f = a[static_cast<qsizetype>(k)];
        EXPECT_EQ(f.kind, expected[k].kind) << k;
        EXPECT_EQ(f.row, expected[k].row) << k;
        EXPECT_EQ(f.column, expected[k].column) << k;
        EXPECT_NEAR(f.amount, expected[k].amount, 0.5) << k;
    }
    EXPECT_EQ(a[0].otherRow, 1);
    EXPECT_EQ(a[0].low, 1050);
    EXPECT_EQ(a[0].high, 1060);
    EXPECT_EQ(a[1].otherRow, 2);
    EXPECT_NE(a[2].high > 0, a[3].high > 0); // one foot each side
    EXPECT_LT(a[4].high, 0);                 // the left foot
    ASSERT_EQ(found.outlines.size(), 3u);
    EXPECT_EQ(found.outlines[0].name, QStringLiteral("半圆.log"));
    EXPECT_TRUE(found.outlines[0].findings.isEmpty());
    EXPECT_EQ(found.outlines[2].name, QStringLiteral("开口.log"));
    ASSERT_FALSE(found.outlines[2].findings.isEmpty());
    EXPECT_EQ(found.outlines[2].findings[0].kind, FindingKind::PositionGap);
    EXPECT_NEAR(found.outlines[2].findings[0].amount, 50, 0.5);
}

// A table longer than the reader takes is refused wherever it is used; its
// check says so on the first row past the limit, rather than finding nothing.
TEST(SectionAssignmentCheck, ATableTooLongToUseIsAFinding)
{
    auto t = MakeSectionAssignmentTable();
    t->setRowCount(MaxAssignmentRows + 2);
    for (int row = 1; row <= MaxAssignmentRows + 1; ++row)
        t->setRowTexts(row, {QString::number(row - 1), QString::number(row), "a.log", "Ⅴ", "0.45", "0.25", "0.1"});
    QString refusal;
    try {
        ReadSectionAssignment(*t, StationEquations());
        ADD_FAILURE() << "a table of " << MaxAssignmentRows + 1 << " rows was read";
    } catch (const CalcError &e) {
        refusal = e.message();
    }
    const AssignmentFindings found = CheckSectionAssignment(*t, StationEquations(), QString());
    ASSERT_EQ(found.assignment.size(), 1);
    const ContinuityFinding &f = found.assignment[0];
    EXPECT_EQ(f.kind, FindingKind::AssignmentUnreadable);
    EXPECT_EQ(f.row, MaxAssignmentRows + 1);
    EXPECT_EQ(f.column, AssignmentColumn::From);
    EXPECT_EQ(f.text, refusal);
}
