// The slope staking window over the example line and tables: a measured point
// gives the catch point the command-line tool gives (surveycalc-cli slope
// --point 404486.856,598122.382,280), a second shot at the station is kept for
// the ground's slope, and a ground section with a cut on the left and a fill
// on the right goes into the table, the workbook and a DXF file.
#include "tests/gui/windowsfixture.h"
#include "app/mainwindow.h"
#include "road/slopesectionplot.h"
#include "road/slopestakewindow.h"

#include "automation/dxffile.h"
#include "core/files/texttable.h"
#include "core/road/slopetable.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

using SlopeWindowTest = WindowsTest;

void Shoot(const QString &x, const QString &y, const QString &h)
{
    slopeStakeWindow->ShotXEdit->setText(x);
    slopeStakeWindow->ShotYEdit->setText(y);
    slopeStakeWindow->ShotHEdit->setText(h);
    slopeStakeWindow->ComputeClick();
}

// Opens ground sections written as HDM text into the window's batch.
void OpenGround(FakeDialogService &dialogs, const QTemporaryDir &dir, const QByteArray &hdm)
{
    const QString ground = dir.filePath(QStringLiteral("ground.txt"));
    QFile f(ground);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(hdm);
    f.close();
    dialogs.files = {ground};
    slopeStakeWindow->OpenGroundClick();
}

// The texts of the message boxes shown, file dialogs left out.
QStringList Boxes(const FakeDialogService &dialogs)
{
    QStringList texts;
    for (const FakeDialogService::Shown &s : dialogs.shown)
        if (s.kind == QLatin1String("box"))
            texts << s.text;
    return texts;
}

} // namespace

TEST_F(SlopeWindowTest, MeasuredPointThenASecondShot)
{
    Form1->SlopeStake1->trigger();
    EXPECT_TRUE(slopeStakeWindow->isVisible());
    slopeStakeWindow->GuardEdit->setText(QStringLiteral("1"));
    Shoot("404486.856", "598122.382", "280");
    ASSERT_TRUE(Boxes(dialogs).isEmpty()) << Boxes(dialogs).join('\n').toStdString();
    EXPECT_EQ(slopeStakeWindow->FoundStationEdit->text(), QStringLiteral("150"));
    EXPECT_EQ(slopeStakeWindow->KindEdit->text(), QStringLiteral("右侧 填方 坡脚在第1级"));
    EXPECT_EQ(slopeStakeWindow->CatchOffsetEdit->text(), QStringLiteral("10.359"));
    EXPECT_EQ(slopeStakeWindow->CatchXEdit->text(), QStringLiteral("404488.384"));
    EXPECT_EQ(slopeStakeWindow->CatchYEdit->text(), QStringLiteral("598121.784"));
    EXPECT_EQ(slopeStakeWindow->MoveEdit->text(), QStringLiteral("向内1.641"));
    EXPECT_EQ(slopeStakeWindow->TrialsEdit->text(), QStringLiteral("2次，已收敛"));
    EXPECT_TRUE(slopeStakeWindow->ReportText->toPlainText().contains(QStringLiteral("护桩：坡脚外 1 米")));
    EXPECT_TRUE(slopeStakeWindow->PointPlot->hasSection());
    EXPECT_EQ(slopeStakeWindow->ShotsLabel->text(), QStringLiteral("前次测点：1个"));

    // A second shot 9 m out at the same station, 1 m higher: the ground
    // through both shots falls 1:3 outwards and meets the 1:1.5 fill from the
    // edge (283.5725, 5 m out) at 5 + (283.5725 - 281 - 4/3) / (1/1.5 - 1/3) = 8.7175.
    Shoot("404489.649", "598121.289", "281");
    EXPECT_EQ(slopeStakeWindow->ShotsLabel->text(), QStringLiteral("前次测点：2个"));
    EXPECT_EQ(slopeStakeWindow->CatchOffsetEdit->text(), QStringLiteral("8.717"));
    EXPECT_TRUE(slopeStakeWindow->TrialsEdit->text().endsWith(QStringLiteral("已收敛")));
    // A shot on the other side starts afresh.
    Shoot("404508.274", "598114", "286");
    EXPECT_EQ(slopeStakeWindow->ShotsLabel->text(), QStringLiteral("前次测点：1个"));
    EXPECT_EQ(slopeStakeWindow->KindEdit->text(), QStringLiteral("左侧 挖方 坡口在第1级"));
    slopeStakeWindow->ClearShotsClick();
    EXPECT_EQ(slopeStakeWindow->ShotsLabel->text(), QStringLiteral("前次测点：无"));

    // On the road itself: refused, nothing computed.
    Shoot("404498.03", "598118.008", "283");
    ASSERT_EQ(Boxes(dialogs).size(), 1);
    EXPECT_TRUE(Boxes(dialogs)[0].contains(QStringLiteral("实测点在路基范围内"))) << Boxes(dialogs)[0].toStdString();
    // The shot before left no result behind to be read as this one's.
    for (const QLineEdit *field :
         {slopeStakeWindow->FoundStationEdit, slopeStakeWindow->KindEdit, slopeStakeWindow->CatchOffsetEdit,
          slopeStakeWindow->CatchHeightEdit, slopeStakeWindow->CatchXEdit, slopeStakeWindow->CatchYEdit,
          slopeStakeWindow->MoveEdit, slopeStakeWindow->CutFillEdit, slopeStakeWindow->TrialsEdit})
        EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString() << ": " << field->text().toStdString();
    EXPECT_TRUE(slopeStakeWindow->ReportText->toPlainText().isEmpty());
    EXPECT_FALSE(slopeStakeWindow->PointPlot->hasSection());
}

// A station beyond the line's end fails as a whole: a row for each side, each
// named and saying so (a side used to give its ground's own failure instead).
TEST_F(SlopeWindowTest, AGroundSectionOffTheLineFailsOnBothSides)
{
    QTemporaryDir dir;
    ASSERT_NO_FATAL_FAILURE(OpenGround(dialogs, dir, "BEGIN,400\n-25,288\n-5,287\n5,282\n25,280\n"));
    QTableWidget *table = slopeStakeWindow->ResultTable;
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("左"));
    EXPECT_EQ(table->item(1, 1)->text(), QStringLiteral("右"));
    for (int row : {0, 1})
        EXPECT_EQ(table->item(row, table->columnCount() - 1)->text(), survey::StationOutsideLineText);
}

TEST_F(SlopeWindowTest, GroundSectionsIntoTheWorkbookAndDxf)
{
    QTemporaryDir dir;
    // The road's edges lie 5 m out at about 283.57 (station 150) and 283.67 (160).
    ASSERT_NO_FATAL_FAILURE(OpenGround(
        dialogs, dir, "BEGIN,150\n-25,288\n-5,287\n5,282\n25,280\nBEGIN,160\n-25,288\n-5,287\n5,282\n25,280\n"));
    ASSERT_TRUE(Boxes(dialogs).isEmpty()) << Boxes(dialogs).join('\n').toStdString();
    QTableWidget *table = slopeStakeWindow->ResultTable;
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("150"));
    EXPECT_EQ(table->item(0, 3)->text(), QStringLiteral("坡口"));
    EXPECT_EQ(table->item(1, 3)->text(), QStringLiteral("坡脚"));
    EXPECT_LT(table->item(0, 5)->text().toDouble(), -6.8); // beyond the ditch
    EXPECT_GT(table->item(1, 5)->text().toDouble(), 5);
    EXPECT_TRUE(slopeStakeWindow->BatchPlot->hasSection());
    EXPECT_TRUE(slopeStakeWindow->GroundLabel->text().contains(QStringLiteral("2个断面，4个坡口坡脚")));

    slopeStakeWindow->ExcelClick();
    EXPECT_EQ(spreadsheet.cell(1, 1), QStringLiteral("里程"));
    EXPECT_EQ(spreadsheet.cell(2, 6), table->item(0, 5)->text());
    EXPECT_EQ(spreadsheet.cell(5, 8), table->item(3, 7)->text());

    const QString dxf = dir.filePath(QStringLiteral("slopes.dxf"));
    dialogs.files = {dxf};
    slopeStakeWindow->DxfClick();
    const automation::Drawing d = automation::ReadDxf(dxf);
    ASSERT_EQ(d.polylines.size(), 2); // 坡口线 on the left, 坡脚线 on the right
    EXPECT_EQ(d.points.size(), 4);
    // At (Y, X, H): the first vertex is the left catch point of station 150.
    EXPECT_NEAR(d.polylines[0].vertices[0].x, table->item(0, 7)->text().toDouble(), 1e-3);
    EXPECT_NEAR(d.polylines[0].vertices[0].y, table->item(0, 6)->text().toDouble(), 1e-3);
}

// The workbook and the DXF file take the catch points of the tables as they
// stand when the button is pressed: the right fill made 1:2 after the ground
// was opened moves its toe at station 150 from 5 + 1.5725 / (1/1.5 - 0.1) =
// 7.775 to 5 + 1.5725 / (1/2 - 0.1) = 8.931 (the hinge 283.5725, the ground
// falling 1:10 from 282 at 5 m), in the table shown too; then 1:1.75 for the DXF.
TEST_F(SlopeWindowTest, TheOutputsFollowTheTablesEditedSince)
{
    QTemporaryDir dir;
    ASSERT_NO_FATAL_FAILURE(OpenGround(dialogs, dir, "BEGIN,150\n-25,288\n-5,287\n5,282\n25,280\n"));
    QTableWidget *table = slopeStakeWindow->ResultTable;
    ASSERT_EQ(table->rowCount(), 2);
    ASSERT_EQ(table->item(1, 5)->text(), QStringLiteral("7.775"));

    survey::TextTable &slopes = slopeStakeWindow->SlopeTable();
    ASSERT_EQ(slopes.cell(5, survey::SlopeColumn::Side), QStringLiteral("右"));
    ASSERT_EQ(slopes.cell(5, survey::SlopeColumn::Kind), QStringLiteral("填"));
    slopes.setCell(5, survey::SlopeColumn::Ratio, QStringLiteral("2"));

    table->setCurrentCell(1, 0);
    slopeStakeWindow->ExcelClick();
    EXPECT_EQ(table->currentRow(), 1); // the row looked at stays
    ASSERT_TRUE(Boxes(dialogs).endsWith(QStringLiteral("输出完成"))) << Boxes(dialogs).join('\n').toStdString();
    EXPECT_EQ(spreadsheet.cell(3, 6), QStringLiteral("8.931"));
    EXPECT_EQ(table->item(1, 5)->text(), QStringLiteral("8.931"));

    // 1:1.75: 5 + 1.5725 / (1/1.75 - 0.1) = 8.336.
    slopes.setCell(5, survey::SlopeColumn::Ratio, QStringLiteral("1.75"));
    const QString dxf = dir.filePath(QStringLiteral("slopes.dxf"));
    dialogs.files = {dxf};
    slopeStakeWindow->DxfClick();
    const automation::Drawing d = automation::ReadDxf(dxf);
    ASSERT_EQ(d.points.size(), 2);
    EXPECT_EQ(table->item(1, 5)->text(), QStringLiteral("8.336"));
    // At (Y, X, H): the second point is the right toe.
    EXPECT_NEAR(d.points[1].x, table->item(1, 7)->text().toDouble(), 1e-3);
    EXPECT_NEAR(d.points[1].y, table->item(1, 6)->text().toDouble(), 1e-3);

    // A table that no longer reads exports nothing, and says why.
    slopes.setCell(5, survey::SlopeColumn::Ratio, QStringLiteral("x"));
    const qsizetype before = spreadsheet.puts().size();
    slopeStakeWindow->ExcelClick();
    EXPECT_TRUE(Boxes(dialogs).last().contains(QStringLiteral("边坡表第5行"))) << Boxes(dialogs).last().toStdString();
    EXPECT_EQ(spreadsheet.puts().size(), before);
}
