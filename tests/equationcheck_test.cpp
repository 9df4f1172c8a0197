// The equation table checked against its line: each finding from a small
// table on a straight of stations 0 to 1000.
#include "core/checks/equationcheck.h"
#include "core/designdata/exampletables.h"
#include "core/files/texttable.h"
#include "core/line/elementtable.h"
#include "core/stations/equationtable.h"

#include <gtest/gtest.h>

using namespace survey;

namespace {

std::unique_ptr<TextTable> Equations(const QList<QStringList> &rows)
{
    auto t = MakeEquationTable();
    FillTable(*t, EquationTableHeader(), rows);
    return t;
}

std::unique_ptr<TextTable> Straight()
{
    auto t = std::make_unique<TextTable>(ElementColumn::Count, 1);
    FillTable(*t, ElementTableHeader(), {{"1直线", "0", "1000", "0", "0", "0", "无", "0", "0"}});
    return t;
}

} // namespace

TEST(EquationCheck, EachFaultIsAFindingOnItsRow)
{
    const auto line = Straight();
    using K = FindingKind;
    const struct {
        const char *what;
        QList<QStringList> rows;
        K kind;
        int row, column, otherRow;
        double amount, low, high;
    } cases[] = {
        {"a cell that is no station", {{"300", "35O", "", ""}}, K::EquationUnreadable, 1, EquationColumn::Ahead, 0, 0, 0, 0},
        {"a prefix that is none", {{"300", "350", "K1", ""}}, K::EquationUnreadable, 1, EquationColumn::Prefix, 0, 0, 0, 0},
        // The blank back station of row 2 ends the table; row 3 would be dropped.
        {"an equation below a blank row", {{"300", "350", "", ""}, {"", "", "", ""}, {"600", "550", "", ""}},
         K::EquationUnreadable, 2, EquationColumn::Back, 0, 0, 0, 0},
        {"back equal to ahead", {{"300", "300", "", ""}}, K::EquationNoChain, 1, EquationColumn::Ahead, 0, 300, 0, 0},
        // The second back station lies 40 m behind the first ahead station.
        {"back stations out of order", {{"300", "350", "", ""}, {"310", "400", "", ""}}, K::EquationOutOfOrder, 2,
         EquationColumn::Back, 1, 40, 0, 0},
        // 300 -> 350, then 1060 -> 1100: the second break lies at internal
        // 300 + (1060 - 350) = 1010, beyond the line's end.
        {"a break beyond the end", {{"300", "350", "", ""}, {"1060", "1100", "", ""}}, K::EquationOffLine, 2,
         EquationColumn::Back, 0, 1060, 0, 1000},
        {"a break at the start", {{"0", "50", "", ""}}, K::EquationOffLine, 1, EquationColumn::Back, 0, 0, 0, 1000},
        // 500 -> 400 repeats 400..500; 480 -> 420 runs back past 400..480
        // again: 420..480 is passed three times.
        {"a stretch passed three times", {{"500", "400", "", ""}, {"480", "420", "", ""}}, K::RepeatedRange, 2,
         EquationColumn::Ahead, 0, 3, 420, 480},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ContinuityFindings found = CheckEquationTable(*Equations(c.rows), line.get());
        ASSERT_EQ(found.size(), 1) << (found.isEmpty() ? std::string() : found[0].text.toStdString());
        const ContinuityFinding &f = found[0];
        EXPECT_EQ(f.kind, c.kind);
        EXPECT_EQ(f.row, c.row);
        EXPECT_EQ(f.column, c.column);
        EXPECT_EQ(f.otherRow, c.otherRow);
        if (c.kind != K::EquationUnreadable) {
            EXPECT_DOUBLE_EQ(f.amount, c.amount);
        }
        if (c.kind == K::EquationOffLine || c.kind == K::RepeatedRange) {
            EXPECT_DOUBLE_EQ(f.low, c.low);
            EXPECT_DOUBLE_EQ(f.high, c.high);
        }
    }
    EXPECT_TRUE(CheckEquationTable(*Equations({{"300", "35O", "", ""}}), line.get())[0].text.startsWith(
        QStringLiteral("断链表第1行“断链后里程”：'35O' 不是有效的里程")));
}

TEST(EquationCheck, TablesTheCommandsTakeHaveNoFinding)
{
    const auto line = Straight();
    const QList<QList<QStringList>> clean = {
        {},
        // A short and a long chain.
        {{"300", "350", "", ""}, {"650", "600", "", ""}},
        // Two long chains whose repeats do not meet, and a long chain whose
        // second pass a short chain cuts: every stretch is passed twice at most.
        {{"200", "150", "", ""}, {"500", "450", "", ""}},
        {{"500", "100", "", ""}, {"300", "400", "", ""}},
        // Three passes, told apart by their prefixes.
        {{"500", "400", "AK", ""}, {"480", "420", "BK", ""}},
    };
    for (const auto &rows : clean) {
        const ContinuityFindings found = CheckEquationTable(*Equations(rows), line.get());
        EXPECT_TRUE(found.isEmpty()) << rows.size() << " rows: kind " << (found.isEmpty() ? -1 : static_cast<int>(found[0].kind));
    }
    // Without the line, its ends are not judged.
    EXPECT_TRUE(CheckEquationTable(*Equations({{"0", "50", "", ""}}), nullptr).isEmpty());
}
