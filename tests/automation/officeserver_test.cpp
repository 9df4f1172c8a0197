// The COM backends against the test office server, through the real
// connector (CLSIDFromProgID, GetActiveObject, CoCreateInstance) and across
// a process boundary, as they reach a spreadsheet or CAD program: the calls
// and the types their arguments arrive with, the answers read back, and the
// failures a program gives.
#include "tests/automation/officeserverfixture.h"

#include "automation/builtinspreadsheet.h"
#include "automation/comoffice.h"
#include "automation/fallbackoffice.h"

using namespace automation;
using namespace automation::com;
using namespace officeservertest;

namespace {

using OfficeServerSpreadsheet = OfficeServerTest;
using OfficeServerCad = OfficeServerTest;

TEST_F(OfficeServerSpreadsheet, WritesTextsAndReadsThemBack)
{
    ComSpreadsheet sheet(ConnectByProgId, {kNotRegistered, kSpreadsheet});
    // Nothing runs yet: an attach that may not start a program fails.
    EXPECT_FALSE(sheet.attach(Attach::RunningOnly));
    EXPECT_EQ(sheet.lastError(),
              QStringLiteral("电子表格程序：没有正在运行的程序（SurveycalcTest.NotRegistered、SurveycalcTest.Spreadsheet）"));

    Object program = start(kSpreadsheet);
    ASSERT_TRUE(sheet.attach(Attach::RunningOnly)) << sheet.lastError().toStdString();
    EXPECT_EQ(sheet.progId(), kSpreadsheet);
    ASSERT_TRUE(sheet.setVisible());
    ASSERT_TRUE(sheet.addWorkbook());
    ASSERT_TRUE(sheet.setCell(1, 1, QStringLiteral("里程")));
    ASSERT_TRUE(sheet.setCell(14, 2, QStringLiteral("404485.53")));
    ASSERT_TRUE(sheet.setCell(14, 7, QStringLiteral("62°19′16.7″")));
    EXPECT_EQ(Lines(calls()), Lines({
                           "Application.Visible put(VT_BOOL true)",
                           "Application.Workbooks get()",
                           "Workbooks.Add call()",
                           "Application.ActiveSheet get()",
                           "Worksheet.Cells get|call(VT_I4 1, VT_I4 1)",
                           QStringLiteral("Range(1,1).Value put(VT_BSTR \"里程\")"),
                           "Application.ActiveSheet get()",
                           "Worksheet.Cells get|call(VT_I4 14, VT_I4 2)",
                           "Range(14,2).Value put(VT_BSTR \"404485.53\")",
                           "Application.ActiveSheet get()",
                           "Worksheet.Cells get|call(VT_I4 14, VT_I4 7)",
                           QStringLiteral("Range(14,7).Value put(VT_BSTR \"62°19′16.7″\")"),
                       }));

    // Texts come back as the cells hold them; an empty cell is VT_EMPTY.
    auto value = sheet.cellValue(14, 2);
    ASSERT_TRUE(value) << sheet.lastError().toStdString();
    EXPECT_EQ(value->kind, CellValue::Kind::Number);
    EXPECT_DOUBLE_EQ(value->number, 404485.53);
    value = sheet.cellValue(14, 7);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->kind, CellValue::Kind::Text);
    EXPECT_EQ(value->text, QStringLiteral("62°19′16.7″"));
    value = sheet.cellValue(3, 3);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->kind, CellValue::Kind::Empty);
    // A number the program holds as VT_R8.
    auto cell = program.object(QStringLiteral("Cells"), {Variant::fromInt(5), Variant::fromInt(1)});
    ASSERT_TRUE(cell && cell->put(QStringLiteral("Value"), Number(282.18)));
    value = sheet.cellValue(5, 1);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->kind, CellValue::Kind::Number);
    EXPECT_DOUBLE_EQ(value->number, 282.18);

    // The active cell, chosen in the program.
    ASSERT_TRUE(program.object(QStringLiteral("Cells"), {Variant::fromInt(12), Variant::fromInt(4)})
                    ->call(QStringLiteral("Select")));
    EXPECT_EQ(sheet.activeCell(), (CellPosition{12, 4}));
    EXPECT_EQ(Lines(calls().mid(calls().size() - 3)),
              Lines({"Application.ActiveCell get()", "Range(12,4).Row get()", "Range(12,4).Column get()"}));
}

TEST_F(OfficeServerSpreadsheet, RefusedCallsGiveTheProgramsReason)
{
    Object program = start(kSpreadsheet);
    ComSpreadsheet sheet(ConnectByProgId, {kSpreadsheet});
    ASSERT_TRUE(sheet.attach(Attach::RunningOnly));

    // No workbook open: the program answers Nothing for the active sheet.
    EXPECT_FALSE(sheet.setCell(1, 1, QStringLiteral("x")));
    EXPECT_EQ(sheet.lastError(), QStringLiteral("电子表格程序：ActiveSheet：程序没有给出对象"));

    ASSERT_TRUE(sheet.addWorkbook());
    // DISP_E_EXCEPTION with the program's description, then without one.
    ASSERT_TRUE(program.call(QStringLiteral("TestFailNext"), {Text("Value"), Text(QStringLiteral("单元格受保护"))}));
    EXPECT_FALSE(sheet.setCell(2, 1, QStringLiteral("x")));
    EXPECT_EQ(sheet.lastError(), QStringLiteral("电子表格程序：Value：单元格受保护"));
    EXPECT_TRUE(sheet.setCell(2, 1, QStringLiteral("x"))); // one call failed, not the program
    ASSERT_TRUE(program.call(QStringLiteral("TestFailNext"), {Text("Add"), Text(QString())}));
    EXPECT_FALSE(sheet.addWorkbook());
    EXPECT_EQ(sheet.lastError(), QStringLiteral("电子表格程序：Add：程序报告了错误（错误代码 0x80004005）"));
    // A cell outside the sheet, refused by the program itself.
    EXPECT_FALSE(sheet.setCell(0, 1, QStringLiteral("x")));
    EXPECT_EQ(sheet.lastError(), QStringLiteral("电子表格程序：Cells：应用程序定义或对象定义的错误"));

    // Once the program has quit, an attach finds none.
    ASSERT_TRUE(program.call(QStringLiteral("Quit")));
    EXPECT_FALSE(sheet.attach(Attach::RunningOnly));
    EXPECT_EQ(sheet.lastError(), QStringLiteral("电子表格程序：没有正在运行的程序（SurveycalcTest.Spreadsheet）"));
}

// The choice the program makes at each attach: the spreadsheet program when
// one is registered and answers, else the built-in workbook, announced once.
TEST_F(OfficeServerSpreadsheet, BuiltInWorkbookStandsInForAnUnregisteredProgram)
{
    WorkbookCollection workbooks;
    BuiltInSpreadsheet builtIn(workbooks);
    ComSpreadsheet missing(ConnectByProgId, {kNotRegistered});
    QList<bool> announced;
    FallbackSpreadsheet sheet(missing, builtIn, [&](bool standIn) { announced.append(standIn); });
    ASSERT_TRUE(sheet.attach(Attach::RunningOrStart));
    EXPECT_TRUE(sheet.usesStandIn());
    EXPECT_EQ(missing.lastError(), QStringLiteral("电子表格程序：没有安装可以连接的程序（SurveycalcTest.NotRegistered）"));
    ASSERT_TRUE(sheet.addWorkbook());
    ASSERT_TRUE(sheet.setCell(2, 1, QStringLiteral("120")));
    EXPECT_EQ(sheet.cellValue(2, 1)->toText(), QStringLiteral("120"));

    ComSpreadsheet registered(ConnectByProgId, {kSpreadsheet});
    FallbackSpreadsheet reaching(registered, builtIn, [&](bool standIn) { announced.append(standIn); });
    ASSERT_TRUE(reaching.attach(Attach::RunningOrStart)); // starts the program
    EXPECT_FALSE(reaching.usesStandIn());
    EXPECT_EQ(announced, QList<bool>({true, false}));
}

TEST_F(OfficeServerCad, PicksTranslatesAndDrawsWithPointsAsArraysOfDoubles)
{
    ComCad cad(ConnectByProgId, {kCad});
    EXPECT_FALSE(cad.attach(Attach::RunningOnly));
    EXPECT_EQ(cad.lastError(), QStringLiteral("CAD 程序：没有正在运行的程序（SurveycalcTest.Cad）"));

    Object program = start(kCad);
    ASSERT_TRUE(program.call(QStringLiteral("TestSetUcs"), {Number(100), Number(200), Number(0)}));
    ASSERT_TRUE(program.call(QStringLiteral("TestQueuePoint"), {Number(404485.53), Number(598090.754), Number(0)}));
    ASSERT_TRUE(cad.attach(Attach::RunningOnly));
    ASSERT_TRUE(cad.setVisible());
    ASSERT_TRUE(cad.hasActiveDocument());
    const auto picked = cad.getPoint(QStringLiteral("选择点"));
    ASSERT_TRUE(picked) << cad.lastError().toStdString();
    EXPECT_EQ(*picked, (CadPoint{404485.53, 598090.754, 0}));
    // World to user: less the user system's origin.
    const auto user = cad.translateCoordinates(*picked, CoordinateSystem::World, CoordinateSystem::User);
    ASSERT_TRUE(user) << cad.lastError().toStdString();
    EXPECT_DOUBLE_EQ(user->x, 404485.53 - 100);
    EXPECT_DOUBLE_EQ(user->y, 598090.754 - 200);
    ASSERT_TRUE(cad.addLine({1, 2, 0}, {3.5, 4, 0}));
    ASSERT_TRUE(cad.addText(QStringLiteral("JD1"), {5, 6, 0}, 3));
    ASSERT_TRUE(cad.update());
    ASSERT_TRUE(cad.zoomExtents());
    EXPECT_EQ(Lines(calls()), Lines({
                           "Application.Visible put(VT_BOOL true)",
                           "Application.Documents get()",
                           "Documents.Count get()",
                           "Application.ActiveDocument get()",
                           "Document.Utility get()",
                           QStringLiteral("Utility.GetPoint call(VT_ERROR missing, VT_BSTR \"选择点\")"),
                           "Application.ActiveDocument get()",
                           "Document.Utility get()",
                           "Utility.TranslateCoordinates call(VT_ARRAY|VT_R8 [404485.53 598090.754 0], VT_I4 0, "
                           "VT_I4 1, VT_BOOL false)",
                           "Application.ActiveDocument get()",
                           "Document.ModelSpace get()",
                           "ModelSpace.AddLine call(VT_ARRAY|VT_R8 [1 2 0], VT_ARRAY|VT_R8 [3.5 4 0])",
                           "Application.ActiveDocument get()",
                           "Document.ModelSpace get()",
                           "ModelSpace.AddText call(VT_BSTR \"JD1\", VT_ARRAY|VT_R8 [5 6 0], VT_R8 3)",
                           "Application.Update call()",
                           "Application.ZoomExtents call()",
                       }));
    // The program took both as entities of the drawing.
    const auto count = program.object(QStringLiteral("ActiveDocument"))
                           ->object(QStringLiteral("ModelSpace"))
                           ->get(QStringLiteral("Count"));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->toInt(), 2);
}

TEST_F(OfficeServerCad, EscapeClosedDrawingsAndRefusedCallsFailWithTheirReason)
{
    Object program = start(kCad);
    ComCad cad(ConnectByProgId, {kCad});
    ASSERT_TRUE(cad.attach(Attach::RunningOnly));
    // No point queued: the pick ends as Escape ends it.
    EXPECT_FALSE(cad.getPoint(QStringLiteral("选择点")));
    EXPECT_EQ(cad.lastError(), QStringLiteral("CAD 程序：GetPoint：用户取消了输入"));
    // A call the program refuses fails once, with its description.
    ASSERT_TRUE(program.call(QStringLiteral("TestFailNext"), {Text("AddLine"), Text(QStringLiteral("图层已锁定"))}));
    EXPECT_FALSE(cad.addLine({1, 2, 0}, {3, 4, 0}));
    EXPECT_EQ(cad.lastError(), QStringLiteral("CAD 程序：AddLine：图层已锁定"));
    EXPECT_TRUE(cad.addLine({1, 2, 0}, {3, 4, 0}));

    ASSERT_TRUE(program.call(QStringLiteral("TestSetDocuments"), {Variant::fromInt(0)}));
    EXPECT_FALSE(cad.hasActiveDocument());
    EXPECT_EQ(cad.lastError(), QStringLiteral("CAD 程序：没有打开的图形"));
    EXPECT_FALSE(cad.addText(QStringLiteral("JD1"), {5, 6, 0}, 3));
    EXPECT_EQ(cad.lastError(), QStringLiteral("CAD 程序：没有打开的图形"));
}

// The argument types the programs insist on: the server refuses what a
// spreadsheet or CAD program refuses, so the checks above would see a type
// the backend got wrong.
TEST_F(OfficeServerCad, ServerRefusesPointsThatAreNoArraysOfThreeDoubles)
{
    Object program = start(kCad);
    auto utility = program.object(QStringLiteral("ActiveDocument"))->object(QStringLiteral("Utility"));
    ASSERT_TRUE(utility);
    const Variant notAPoint = Text(QStringLiteral("1,2,0"));
    EXPECT_FALSE(utility->call(QStringLiteral("TranslateCoordinates"),
                               {notAPoint, Variant::fromInt(0), Variant::fromInt(1), Variant::fromBool(false)}));
    EXPECT_EQ(utility->lastError(), QStringLiteral("TranslateCoordinates：参数类型不对"));
    auto space = program.object(QStringLiteral("ActiveDocument"))->object(QStringLiteral("ModelSpace"));
    ASSERT_TRUE(space);
    EXPECT_FALSE(space->call(QStringLiteral("AddText"), {Variant::fromInt(7), Variant::fromPoint(0, 0, 0), Number(3)}));
    EXPECT_EQ(space->lastError(), QStringLiteral("AddText：参数类型不对"));
    EXPECT_TRUE(space->call(QStringLiteral("AddLine"), {Variant::fromPoint(0, 0, 0), Variant::fromPoint(1, 1, 0)}));
}

} // namespace
