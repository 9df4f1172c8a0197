// Batch stake-out of the main window and the batch of elevations of the
// whole-line elevation window, written into a scripted spreadsheet.
#include "tests/gui/windowsfixture.h"
#include "app/mainwindow.h"
#include "profile/profilewindow.h"

#include "core/line/elementtable.h"
#include "core/designdata/exampletables.h"
#include "core/base/numberformat.h"
#include "core/files/texttable.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

using BatchStakeOutTest = WindowsTest;
using ElevationBatchTest = WindowsTest;

// The main window's failure text. The elevation window's, "输入数据错误", has the same words in another
// order, so the two are not interchangeable in the expectations below.
const QString kInputError = QStringLiteral("数据输入错误");
const QString kDone = QStringLiteral("坐标计算完成");

// Data rows written, counted from row 2 on while column 1 holds a station.
int DataRows(const FakeSpreadsheet &s)
{
    // The count ends at the first blank station, so a row whose station was not written would hide
    // those below it. With 36 rows r stops at 38.
    int r = 2;
    while (!s.cell(r, 1).isEmpty())
        ++r;
    return r - 2;
}

// With start Y and angle both 0, X grows by one per metre of station. Choosing x equal to the
// start station makes X equal to the station, so a row shows at once which element it was computed
// on.
QStringList Straight(const QString &from, const QString &to, const QString &x)
{
    return {QStringLiteral("直线"), from, to, x, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("无"),
            QStringLiteral("0"), QStringLiteral("0")};
}

void SetElements(const QList<QStringList> &rows)
{
    // setTexts replaces the header along with the data, so the header goes in first and element n
    // lands in row n.
    QList<QStringList> all{survey::ElementTableHeader()};
    all.append(rows);
    Form1->ElementTable().setTexts(all);
}

TEST_F(BatchStakeOutTest, DefaultsWriteStationsZeroTo350)
{
    Form1->Button2->click();

    EXPECT_EQ(dialogs.texts(), QStringList{kDone});
    EXPECT_EQ(spreadsheet.workbooksAdded, 1);
    EXPECT_TRUE(spreadsheet.visible);
    const QStringList header{"里程", "0m左边桩X坐标", "0m左边桩Y坐标", "0m右边桩X坐标", "0m右边桩Y坐标",
                             "线切角(度)", "线切角(度分秒)", "里程", "高程"};
    for (int c = 1; c <= 9; ++c)
        EXPECT_EQ(spreadsheet.cell(1, c), header[c - 1]) << c;
    // Stations 0 to 350 at the default interval of 10 are 350 / 10 + 1 = 36 rows, sheet rows 2 to
    // 37.
    EXPECT_EQ(DataRows(spreadsheet), 36);
    EXPECT_EQ(spreadsheet.cell(2, 1), QStringLiteral("0"));
    EXPECT_EQ(spreadsheet.cell(37, 1), QStringLiteral("350"));
    EXPECT_EQ(spreadsheet.cell(37, 8), QStringLiteral("350"));
    // Nine header cells and nine in each data row, 333 writes in all: no cell is written twice.
    EXPECT_EQ(spreadsheet.puts().size(), 9 + 36 * 9);

    // Row 14 holds station (14 - 2) * 10 = 120. Both offsets are 0 by default, so the left and
    // right stakes coincide on the line.
    EXPECT_EQ(spreadsheet.cell(14, 1), QStringLiteral("120"));
    EXPECT_EQ(spreadsheet.cell(14, 8), QStringLiteral("120"));
    EXPECT_EQ(spreadsheet.cell(14, 2), QStringLiteral("404485.53"));
    EXPECT_EQ(spreadsheet.cell(14, 4), QStringLiteral("404485.53"));
    EXPECT_EQ(spreadsheet.cell(14, 3), QStringLiteral("598090.754"));
    EXPECT_EQ(spreadsheet.cell(14, 5), QStringLiteral("598090.754"));
    // The two angle columns must agree: 62 + 19 / 60 + 16.7 / 3600 is about 62.3213 degrees.
    EXPECT_EQ(spreadsheet.cell(14, 7), QStringLiteral("62°19′16.7″"));
    EXPECT_TRUE(spreadsheet.cell(14, 6).startsWith(QStringLiteral("62.32"))) << spreadsheet.cell(14, 6).toStdString();
    // The elevation column agrees with the elevation window's answer.
    EXPECT_EQ(spreadsheet.cell(14, 9), survey::FormatGeneral(Form4->ElevationAtStation(120)));

    // The gauge ran over 0 .. 35 and is back at 0, hidden.
    EXPECT_EQ(Form1->Gauge1->minimum(), 0);
    // The maximum is the index of the last station, one less than the number of rows.
    EXPECT_EQ(Form1->Gauge1->maximum(), 35);
    EXPECT_EQ(Form1->Gauge1->value(), 0);
    EXPECT_TRUE(Form1->Gauge1->isHidden());
}

TEST_F(BatchStakeOutTest, CellsOfARowGoInTheirOrder)
{
    Form1->Edit1->setText(QStringLiteral("5"));
    Form1->Edit2->setText(QStringLiteral("7.50"));
    Form1->Button2->click();
    const QStringList puts = spreadsheet.puts();
    ASSERT_GE(puts.size(), 27);
    QStringList where;
    // Each recorded write starts with "row,column" and a space; the part before the space is
    // enough to compare the order.
    for (const QString &p : puts.mid(0, 27))
        where.append(p.section(QLatin1Char(' '), 0, 0));
    // A data row gets its angles first, then the right stake, the left stake, and only then the
    // station, its repeat in column 8 and the elevation.
    EXPECT_EQ(where, (QStringList{"1,1", "1,2", "1,3", "1,4", "1,5", "1,6", "1,7", "1,8", "1,9",
                                  "2,6", "2,7", "2,4", "2,5", "2,2", "2,3", "2,1", "2,8", "2,9",
                                  "3,6", "3,7", "3,4", "3,5", "3,2", "3,3", "3,1", "3,8", "3,9"}));
    // The headings take the distances as typed, so "7.50" keeps its last zero.
    EXPECT_EQ(spreadsheet.cell(1, 2), QStringLiteral("5m左边桩X坐标"));
    EXPECT_EQ(spreadsheet.cell(1, 5), QStringLiteral("7.50m右边桩Y坐标"));
}

TEST_F(BatchStakeOutTest, CountRule)
{
    struct Case {
        const char *name;
        QString end;
        QString interval;
        int rows;
        QString last;
    };
    // The count is the whole part of length / interval, plus one: 95 / 10 gives 9 + 1 = 10 rows,
    // ending at 90. The double nearest 0.1 lies just above it, so the exact quotient 1 / 0.1 falls
    // short of 10 and gives 10 rows. Plain double division would round it to 10 and add an
    // eleventh.
    const Case cases[] = {
        {"whole number of steps includes the end", "100", "10", 11, "100"},
        {"0.1 steps over 1 stop at 0.9", "1", "0.1", 10, "0.9"},
        {"end off the grid is left out", "95", "10", 10, "90"},
        {"one station when the interval passes the end", "5", "10", 1, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetElements({Straight("0", c.end, "0")});
        Form1->Edit4->setText(c.interval);
        dialogs.clear();
        Form1->Button2->click();
        EXPECT_EQ(dialogs.texts(), QStringList{kDone});
        // The spreadsheet is not reset between cases, so 10 rows after 11 also shows that each run
        // starts on an empty sheet.
        EXPECT_EQ(DataRows(spreadsheet), c.rows);
        EXPECT_EQ(spreadsheet.cell(c.rows + 1, 1), c.last);
    }
    // Each station from its index, not by adding steps: the fourth reads 0.3.
    SetElements({Straight("0", "1", "0")});
    Form1->Edit4->setText(QStringLiteral("0.1"));
    Form1->Button2->click();
    EXPECT_EQ(spreadsheet.cell(5, 1), QStringLiteral("0.3"));
    EXPECT_EQ(spreadsheet.cell(5, 8), QStringLiteral("0.3"));
}

TEST_F(BatchStakeOutTest, FailuresEndWithTheMessageAndKeepWhatWasWritten)
{
    struct Case {
        const char *name;
        std::function<void(FakeSpreadsheet &)> setUp;
        int workbooks;  // workbooks opened
        int puts;       // cells written
        bool gaugeShown;
    };
    // The edit is only prepared here and runs later, through setUp, because the loop below builds
    // new windows for each case and an edit made now would be lost.
    auto cell = [](int row, int column, const char *text) {
        return [=](FakeSpreadsheet &) { Form1->ElementTable().setCell(row, column, QString::fromUtf8(text)); };
    };
    // Faults found before the run starts open no workbook and leave the gauge hidden. Later ones
    // leave the workbook, the cells written so far and the gauge on view. An interval of 1e-8 over
    // 350 m asks for 3.5e10 rows, beyond 2147483647; 0.0001 asks for 3.5 million, beyond a sheet's
    // 1048576. Element 3 stops the run before its first row, although station 0 lies on element 1.
    const Case cases[] = {
        {"interval not a number", [](FakeSpreadsheet &) { Form1->Edit4->setText("abc"); }, 0, 0, false},
        {"interval 0", [](FakeSpreadsheet &) { Form1->Edit4->setText("0"); }, 0, 0, false},
        {"left distance not a number", [](FakeSpreadsheet &) { Form1->Edit1->setText("x"); }, 0, 0, false},
        {"angle not a number", [](FakeSpreadsheet &) { Form1->Edit3->setText(""); }, 0, 0, false},
        {"empty element table", [](FakeSpreadsheet &) { Form1->Button4Click(); }, 0, 0, false},
        {"element 1 unreadable", cell(1, survey::ElementColumn::StartX, "4o4"), 0, 0, false},
        {"last element unreadable", cell(5, survey::ElementColumn::EndStation, "a"), 0, 0, false},
        {"count beyond 32 bits", [](FakeSpreadsheet &) { Form1->Edit4->setText("1e-8"); }, 0, 0, false},
        {"more rows than a sheet holds", [](FakeSpreadsheet &) { Form1->Edit4->setText("0.0001"); }, 0, 0, false},
        {"no spreadsheet program",
         [](FakeSpreadsheet &s) {
             s.running = false;
             s.cannotStart = true;
         },
         0, 0, false},
        {"other element unreadable: header only", cell(3, survey::ElementColumn::StartY, "?"), 1, 9, true},
        {"negative interval: header only", [](FakeSpreadsheet &) { Form1->Edit4->setText("-10"); }, 1, 9, true},
        {"zero-length element part-way: earlier rows stay",
         [](FakeSpreadsheet &) {
             // At the default interval the stations are 0, 10 and 20. The first two are written;
             // station 20, where both elements meet, is computed on the zero-length one and fails
             // before any of its cells is written.
             SetElements({Straight("0", "20", "0"),
                          {"缓和", "20", "20", "20", "0", "0", "右", "0", "260"}});
         },
         1, 9 + 2 * 9, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: the old windows go before the spreadsheet is replaced, and setUp runs
        // after SetUp because it edits the new Form1. The fixture's own TearDown then pairs with
        // the last SetUp.
        TearDown();
        spreadsheet = FakeSpreadsheet();
        dialogs.clear();
        SetUp();
        c.setUp(spreadsheet);
        Form1->Button2->click();
        EXPECT_EQ(dialogs.texts(), QStringList{kInputError});
        EXPECT_EQ(spreadsheet.workbooksAdded, c.workbooks);
        EXPECT_EQ(spreadsheet.puts().size(), c.puts);
        // isVisibleTo asks for the gauge's own state, whether or not the main window itself is on
        // screen.
        EXPECT_EQ(Form1->Gauge1->isVisibleTo(Form1), c.gaugeShown);
    }
}

TEST_F(BatchStakeOutTest, RejectedCellIsReportedAndTheRunGoesOn)
{
    // Pairs are row and column. Neither is in column 1, so DataRows still counts all 36 rows.
    spreadsheet.rejectedCells = {{5, 2}, {9, 9}};
    Form1->Button2->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"错误--写入Excel数据出错", "错误--写入Excel数据出错", kDone}));
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("message"));
    EXPECT_EQ(DataRows(spreadsheet), 36);
    EXPECT_TRUE(spreadsheet.cell(5, 2).isEmpty());
    EXPECT_FALSE(spreadsheet.cell(5, 3).isEmpty());
}

TEST_F(BatchStakeOutTest, GapStationsKeepTheirStationAndTheMessageComesOnce)
{
    SetElements({Straight("0", "30", "0"), Straight("50", "100", "50")});
    Form1->Edit4->setText(QStringLiteral("5"));
    Form1->Button2->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"所求里程超出曲线起止里程范围", kDone}));
    // Stations in the gap count as rows too: 100 / 5 + 1 = 21.
    EXPECT_EQ(DataRows(spreadsheet), 21);
    // Stations 35, 40 and 45 lie in the gap: rows 9 to 11.
    for (int r = 9; r <= 11; ++r) {
        const QString station = survey::FormatGeneral(5.0 * (r - 2));
        EXPECT_EQ(spreadsheet.cell(r, 1), station);
        EXPECT_EQ(spreadsheet.cell(r, 8), station);
        for (int c : {2, 3, 4, 5, 6, 7, 9})
            EXPECT_TRUE(spreadsheet.cell(r, c).isEmpty()) << r << "," << c;
    }
    // The end station of an element still belongs to it: row 8 is station 5 * (8 - 2) = 30.
    EXPECT_EQ(spreadsheet.cell(8, 2), QStringLiteral("30"));  // station 30 on the first straight
    EXPECT_EQ(spreadsheet.cell(12, 2), QStringLiteral("50")); // station 50 on the second
}

// Unlike a gap in the line, which is reported once per batch, a profile that cannot be read is
// reported for each of the stations 0, 10 and 20. The coordinates do not depend on it and are
// still written.
TEST_F(BatchStakeOutTest, BrokenProfileGivesZeroAndOneMessagePerStation)
{
    SetElements({Straight("0", "20", "0")});
    Form4->Button2Click(); // 清空
    Form1->Button2->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"输入数据错误", "输入数据错误", "输入数据错误", kDone}));
    for (int r = 2; r <= 4; ++r)
        EXPECT_EQ(spreadsheet.cell(r, 9), QStringLiteral("0"));
    EXPECT_EQ(spreadsheet.cell(4, 2), QStringLiteral("20"));
}

TEST_F(ElevationBatchTest, DefaultBatchWrites401RowsEndingAt6000)
{
    Form4->Button4->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"批量计算高程完成"});
    EXPECT_EQ(spreadsheet.cell(1, 1), QStringLiteral("里程"));
    EXPECT_EQ(spreadsheet.cell(1, 2), QStringLiteral("高程"));
    // (6000 - 2000) / 10 + 1 = 401.
    EXPECT_EQ(DataRows(spreadsheet), 401);
    EXPECT_EQ(spreadsheet.cell(2, 1), QStringLiteral("2000"));
    EXPECT_EQ(spreadsheet.cell(402, 1), QStringLiteral("6000"));
    dialogs.clear();
    // Rows 2, 112 and 402 are stations 2000, 3100 and 6000. The comparison is with the window's
    // own single answer, so it proves agreement between the two, not the elevation itself.
    for (int r : {2, 112, 402})
        EXPECT_EQ(spreadsheet.cell(r, 2),
                  survey::FormatGeneral(Form4->ElevationAtStation(spreadsheet.cell(r, 1).toDouble())));
    EXPECT_EQ(Form4->Gauge1->maximum(), 400);
    EXPECT_EQ(Form4->Gauge1->value(), 0);
    EXPECT_TRUE(Form4->Gauge1->isHidden());
}

TEST_F(ElevationBatchTest, StationRuns)
{
    struct Case {
        const char *name;
        QString first, last, interval;
        QStringList stations;
    };
    // The count rule holds for either sign as long as the interval points from first to last:
    // (3100 - 3110) / -5 = 2, so three stations.
    const Case cases[] = {
        {"0 to 1 by 0.1 stops at 0.9", "0", "1", "0.1", {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"}},
        {"first equal to last", "3100", "3100", "10", {"3100"}},
        {"negative interval runs downwards", "3110", "3100", "-5", {"3110", "3105", "3100"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Form4->Edit3->setText(c.first);
        Form4->Edit4->setText(c.last);
        Form4->Edit5->setText(c.interval);
        dialogs.clear();
        Form4->Button4->click();
        EXPECT_EQ(dialogs.texts(), QStringList{"批量计算高程完成"});
        QStringList written;
        for (int r = 2; !spreadsheet.cell(r, 1).isEmpty(); ++r)
            written.append(spreadsheet.cell(r, 1));
        EXPECT_EQ(written, c.stations);
    }
}

TEST_F(ElevationBatchTest, Failures)
{
    struct Case {
        const char *name;
        QString first, last, interval;
        int workbooks;
        int puts;
    };
    // The last case gets as far as the two header cells: (2000 - 6000) / 10 is negative, so there
    // is no station to write and the run ends with the error message.
    const Case cases[] = {
        {"first not a number", "abc", "6000", "10", 0, 0},
        {"interval 0", "2000", "6000", "0", 0, 0},
        {"count beyond 32 bits", "0", "6000", "1e-7", 0, 0},
        {"more rows than a sheet holds", "0", "6000", "0.001", 0, 0},
        {"last before first: header only", "6000", "2000", "10", 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new spreadsheet is enough here, without new windows, because the three fields that
        // differ between cases are all set again.
        spreadsheet = FakeSpreadsheet();
        Form4->Edit3->setText(c.first);
        Form4->Edit4->setText(c.last);
        Form4->Edit5->setText(c.interval);
        dialogs.clear();
        Form4->Button4->click();
        EXPECT_EQ(dialogs.texts(), QStringList{"输入数据错误"});
        EXPECT_EQ(spreadsheet.workbooksAdded, c.workbooks);
        EXPECT_EQ(spreadsheet.puts().size(), c.puts);
        EXPECT_TRUE(Form4->Gauge1->isHidden());
    }
}

TEST_F(ElevationBatchTest, BrokenTableGivesZeroPerStation)
{
    Form4->Button2Click(); // 清空
    Form4->Edit3->setText(QStringLiteral("0"));
    Form4->Edit4->setText(QStringLiteral("20"));
    Form4->Button4->click();
    // The interval keeps its default of 10, giving one message for each of three stations. The
    // batch still runs to its end and says so.
    EXPECT_EQ(dialogs.texts(), (QStringList{"输入数据错误", "输入数据错误", "输入数据错误", "批量计算高程完成"}));
    EXPECT_EQ(spreadsheet.cell(4, 1), QStringLiteral("20"));
    EXPECT_EQ(spreadsheet.cell(4, 2), QStringLiteral("0"));
}

// Esc during a batch stops it after the rows already written.
void PressEscIn(QWidget *window)
{
    // The key press is queued, not handled at once, so it reaches the window when the batch lets
    // events through. Sent directly, it would be over before the click. Qt deletes a posted event,
    // hence the new.
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
}

TEST_F(BatchStakeOutTest, EscStopsTheBatch)
{
    PressEscIn(Form1);
    Form1->Button2->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("计算已取消")});
    // The waiting key is seen before the first row is written, so no station appears.
    EXPECT_EQ(DataRows(spreadsheet), 0);
    EXPECT_TRUE(Form1->Gauge1->isHidden());
    // Outside a batch Esc changes nothing: the next batch runs through.
    dialogs.clear();
    // The earlier cancel must not carry over into this run.
    Form1->Button2->click();
    EXPECT_EQ(dialogs.texts(), QStringList{kDone});
}

TEST_F(ElevationBatchTest, EscStopsTheBatch)
{
    PressEscIn(Form4);
    Form4->Button4->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("计算已取消")});
    EXPECT_EQ(DataRows(spreadsheet), 0);
}

} // namespace
