// The program's commands against the test office server, through the
// backends the program itself makes at start-up (COM first, the built-in
// windows standing in) and the ProgIDs it is told to try: the batch
// stake-out writing its workbook, the bearing tool picking points and the
// drawing assistant drawing, each checked in the calls the server received.
#include "tests/automation/officeserverfixture.h"
#include "tests/gui/fakedialogservice.h"

#include "app/mainwindow.h"
#include "app/windowregistry.h"
#include "office/builtinoffice.h"
#include "tools/drawingassistant.h"
#include "tools/fansuan.h"
#include "tools/spinedit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <memory>

using namespace automation;
using namespace automation::com;
using namespace officeservertest;

namespace {

const QString kDone = QStringLiteral("坐标计算完成");

class OfficeServerWindows : public OfficeServerTest {
protected:
    void TearDown() override
    {
        if (m_office) {
            DestroyWindows();
            m_office.reset();
        }
        qunsetenv("SURVEYCALC_SPREADSHEET_PROGIDS");
        qunsetenv("SURVEYCALC_CAD_PROGIDS");
        OfficeServerTest::TearDown();
    }

    // The windows as at start-up, with the program told which ProgIDs to try.
    void createWindows(const QString &spreadsheet, const QString &cad)
    {
        qputenv("SURVEYCALC_SPREADSHEET_PROGIDS", spreadsheet.toUtf8());
        qputenv("SURVEYCALC_CAD_PROGIDS", cad.toUtf8());
        m_office = CreateOfficeBackends(dialogs);
        m_office->setAnnouncer([this](const QString &line) { announced.append(line); });
        CreateWindows(dialogs, m_office->spreadsheet(), m_office->cad());
    }

    BuiltInOffice &office() { return *m_office; }

    FakeDialogService dialogs;
    QStringList announced; // the status bar's lines

private:
    std::unique_ptr<BuiltInOffice> m_office;
};

// The cells a log's Value puts wrote, as "row,column" in the order written.
QStringList CellsWritten(const QStringList &log, int row)
{
    QStringList cells;
    const QRegularExpression put(QStringLiteral("^Range\\((%1),(\\d+)\\)\\.Value put").arg(row));
    for (const QString &line : log) {
        const auto match = put.match(line);
        if (match.hasMatch())
            cells.append(match.captured(2));
    }
    return cells;
}

QString CellText(Object &program, int row, int column)
{
    auto cell = program.object(QStringLiteral("Cells"), {Variant::fromInt(row), Variant::fromInt(column)});
    if (!cell)
        return QStringLiteral("(no cell)");
    const auto value = cell->get(QStringLiteral("Value"));
    return value && value->type() != VT_EMPTY ? value->toText().value_or(QString()) : QString();
}

TEST_F(OfficeServerWindows, BatchStakeOutWritesItsWorkbookIntoTheSpreadsheetProgram)
{
    Object program = start(kSpreadsheet);
    createWindows(kSpreadsheet, kCad);
    Form1->Button2->click();

    EXPECT_EQ(dialogs.texts(), QStringList{kDone});
    EXPECT_EQ(announced, QStringList{QStringLiteral("表格写入电子表格程序（SurveycalcTest.Spreadsheet）")});
    const QStringList log = calls();
    EXPECT_EQ(Lines(log.mid(0, 3)),
              Lines({"Application.Visible put(VT_BOOL true)", "Application.Workbooks get()", "Workbooks.Add call()"}));
    // The header and 36 stations (0 to 350) of nine cells, each a BSTR.
    const QStringList puts = log.filter(QStringLiteral(".Value put("));
    EXPECT_EQ(puts.size(), 9 + 36 * 9);
    EXPECT_EQ(puts.filter(QStringLiteral(".Value put(VT_BSTR \"")).size(), puts.size());
    EXPECT_EQ(CellsWritten(log, 1), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    // Station 120's row, in the order the command writes a row.
    EXPECT_EQ(CellsWritten(log, 14), QStringList({"6", "7", "4", "5", "2", "3", "1", "8", "9"}));
    EXPECT_TRUE(log.contains(QStringLiteral("Range(14,7).Value put(VT_BSTR \"62°19′16.7″\")")));
    // What the program now holds.
    EXPECT_EQ(CellText(program, 1, 2), QStringLiteral("0m左边桩X坐标"));
    EXPECT_EQ(CellText(program, 14, 1), QStringLiteral("120"));
    EXPECT_EQ(CellText(program, 14, 2), QStringLiteral("404485.53"));
    EXPECT_EQ(CellText(program, 14, 3), QStringLiteral("598090.754"));
    EXPECT_EQ(CellText(program, 37, 8), QStringLiteral("350"));
    EXPECT_EQ(CellText(program, 38, 1), QString());
}

TEST_F(OfficeServerWindows, UnregisteredSpreadsheetLeavesTheBatchToTheBuiltInWorkbook)
{
    createWindows(kNotRegistered, kCad);
    Form1->Button2->click();

    EXPECT_EQ(dialogs.texts(), QStringList{kDone});
    EXPECT_EQ(announced, QStringList{QStringLiteral("未找到电子表格程序，表格写入程序自带的工作簿窗口")});
    const auto value = office().spreadsheet().cellValue(14, 2);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->toText(), QStringLiteral("404485.53"));
}

TEST_F(OfficeServerWindows, RefusedCellIsReportedAndTheBatchGoesOn)
{
    Object program = start(kSpreadsheet);
    ASSERT_TRUE(program.call(QStringLiteral("TestFailNext"), {Text("Value"), Text(QStringLiteral("单元格受保护"))}));
    createWindows(kSpreadsheet, kCad);
    Form1->Button2->click();

    EXPECT_EQ(dialogs.texts(), QStringList({QStringLiteral("错误--写入Excel数据出错"), kDone}));
    EXPECT_EQ(CellText(program, 1, 1), QString()); // the refused cell
    EXPECT_EQ(CellText(program, 1, 2), QStringLiteral("0m左边桩X坐标"));
    EXPECT_EQ(CellText(program, 37, 1), QStringLiteral("350"));
}

TEST_F(OfficeServerWindows, RefusedWorkbookEndsTheBatchBeforeAnyCell)
{
    Object program = start(kSpreadsheet);
    ASSERT_TRUE(program.call(QStringLiteral("TestFailNext"), {Text("Add"), Text(QStringLiteral("内存不足"))}));
    createWindows(kSpreadsheet, kCad);
    Form1->Button2->click();

    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("数据输入错误")});
    EXPECT_EQ(office().spreadsheet().lastError(), QStringLiteral("电子表格程序：Add：内存不足"));
    EXPECT_TRUE(calls().filter(QStringLiteral(".Value put(")).isEmpty());
}

TEST_F(OfficeServerWindows, BearingToolPicksItsPointsInTheCadProgram)
{
    Object program = start(kCad);
    ASSERT_TRUE(program.call(QStringLiteral("TestSetUcs"), {Number(10), Number(0), Number(0)}));
    ASSERT_TRUE(program.call(QStringLiteral("TestQueuePoint"), {Number(22.3456), Number(7), Number(0)}));
    createWindows(kSpreadsheet, kCad);

    Formfansuan->Button1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("拾取第一点成功")});
    EXPECT_EQ(announced, QStringList{QStringLiteral("绘图使用 CAD 程序（SurveycalcTest.Cad）")});
    // The user-system point: world less the origin (10, 0).
    EXPECT_EQ(Formfansuan->Edit1->text(), QStringLiteral("12.346"));
    EXPECT_EQ(Formfansuan->Edit2->text(), QStringLiteral("7"));
    const QStringList log = calls();
    EXPECT_TRUE(log.contains(QStringLiteral("Utility.GetPoint call(VT_ERROR missing, VT_BSTR \"Quorvel请你拾取第一点:\")")))
        << Lines(log);
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Utility.TranslateCoordinates call(VT_ARRAY|VT_R8 [22.3456 7 0], VT_I4 0, VT_I4 1, VT_BOOL false)")))
        << Lines(log);

    // Nothing more to pick: the program ends the pick as Escape does.
    Formfansuan->Button2Click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("拾取第二点失败,请检查是否打开AutoCAD"));
}

TEST_F(OfficeServerWindows, DrawingAssistantDrawsWorkbookCellsIntoTheCadProgram)
{
    Object spreadsheet = start(kSpreadsheet);
    Object cad = start(kCad);
    ASSERT_TRUE(cad.call(QStringLiteral("TestSetUcs"), {Number(100), Number(0), Number(0)}));
    createWindows(kSpreadsheet, kCad);
    Spreadsheet &excel = office().spreadsheet();
    ASSERT_TRUE(excel.attach(Attach::RunningOrStart));
    ASSERT_TRUE(excel.addWorkbook());
    excel.setCell(2, 1, QStringLiteral("15.5"));
    excel.setCell(2, 2, QStringLiteral("26.5"));
    excel.setCell(3, 1, QStringLiteral("20"));
    excel.setCell(3, 2, QStringLiteral("30"));
    Form8->SpinEdit1->setValue(10);
    Form8->SpinEdit2->setValue(20);

    Form8->Button1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("绘图完毕")});
    const QStringList log = calls();
    // Each point built in the user system and passed to world coordinates
    // (origin 100, 0) before it is drawn.
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Utility.TranslateCoordinates call(VT_ARRAY|VT_R8 [5.5 6.5 0], VT_I4 1, VT_I4 0, VT_BOOL false)")))
        << Lines(log);
    EXPECT_EQ(Lines(log.filter(QStringLiteral("ModelSpace.Add"))),
              Lines({"ModelSpace.AddLine call(VT_ARRAY|VT_R8 [105.5 6.5 0], VT_ARRAY|VT_R8 [110 10 0])"}));
    EXPECT_EQ(log.filter(QStringLiteral("Application.ZoomExtents call()")).size(), 1);

    // A line the CAD program refuses ends the command with its message.
    ASSERT_TRUE(cad.call(QStringLiteral("TestFailNext"), {Text("AddLine"), Text(QStringLiteral("图层已锁定"))}));
    Form8->Button1Click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("意外错误:请将AutoCAD设置为画图状态，请重新操作"));
    EXPECT_EQ(office().cad().lastError(), QStringLiteral("CAD 程序：AddLine：图层已锁定"));
}

} // namespace
