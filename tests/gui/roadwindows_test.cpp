// The road point window over the example line, with a superelevated and
// widened curve typed into the road tables window: the same heights as the
// command-line tool gives (tests/cli/cli_section_test.cpp), a measured point
// back to its station and cut or fill, and a station off the line refused.
#include "tests/gui/windowsfixture.h"
#include "tests/gui/equationchains.h"
#include "app/mainwindow.h"
#include "design/landxmlwindow.h"
#include "road/roadedgewindow.h"
#include "road/roadpointwindow.h"
#include "road/roadsectionplot.h"
#include "road/roadtableswindow.h"

#include "core/files/texttable.h"
#include "core/line/alignment.h"
#include "core/road/sectiontable.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using RoadWindowsTest = WindowsTest;

// Fills row 1, the first below the header, of both tables with the same four stations. Between the
// second and third, 131.884 and 203.755, the full values apply: a crossfall of -4 and a widening
// of 0.6 on the right.
void TypeCurve()
{
    roadTablesWindow->SuperelevationTable().setRowTexts(
        1, {"JD1", "81.018", "131.884", "203.755", "259.14", "4", "-4", "绕内边", "两段", "行车道/硬路肩", ""});
    roadTablesWindow->WideningTable().setRowTexts(
        1, {"JD1", "81.018", "131.884", "203.755", "259.14", "右", "0.6", "高次", ""});
}

TEST_F(RoadWindowsTest, MenuOpensBothWindows)
{
    Form1->RoadPoint1->trigger();
    EXPECT_TRUE(roadPointWindow->isVisible());
    Form1->RoadTables1->trigger();
    EXPECT_TRUE(roadTablesWindow->isVisible());
    Form1->RoadEdges1->trigger();
    EXPECT_TRUE(roadEdgeWindow->isVisible());
    EXPECT_EQ(roadTablesWindow->Tabs->count(), 3);
}

TEST_F(RoadWindowsTest, StationAndOffsetThenTheMeasuredPoint)
{
    // The tables have to be filled before computing. Station 150 lies in the full part of the
    // curve, so no transition enters the expected values.
    TypeCurve();
    roadPointWindow->StationEdit->setText(QStringLiteral("150"));
    roadPointWindow->OffsetEdit->setText(QStringLiteral("4"));
    roadPointWindow->ComputeClick();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(roadPointWindow->PointXEdit->text(), QStringLiteral("404494.306"));
    EXPECT_EQ(roadPointWindow->PointYEdit->text(), QStringLiteral("598119.466"));
    EXPECT_EQ(roadPointWindow->PartEdit->text(), QStringLiteral("右侧行车道"));
    // The design height at the surface. The layer heights below step down from it by 0.04, 0.06,
    // 0.08, 0.2 and 0.2, ending at 283.01.
    EXPECT_EQ(roadPointWindow->HeightEdit->text(), QStringLiteral("283.59"));
    EXPECT_EQ(roadPointWindow->FallEdit->text(), QStringLiteral("-4"));
    EXPECT_EQ(roadPointWindow->LayersEdit->text(), QStringLiteral("283.55/283.49/283.41/283.21/283.01")); // the example lane: five layers
    EXPECT_TRUE(roadPointWindow->SectionText->toPlainText().contains(QStringLiteral("加宽 0.6")));
    EXPECT_TRUE(roadPointWindow->SectionPlot->hasSection());

    // The point just computed is fed back as a measured one, so station 150 and offset 4 must
    // return from the rounded coordinates.
    roadPointWindow->MeasuredXEdit->setText(QStringLiteral("404494.306"));
    roadPointWindow->MeasuredYEdit->setText(QStringLiteral("598119.466"));
    roadPointWindow->MeasuredHEdit->setText(QStringLiteral("283.49"));
    roadPointWindow->MeasureClick();
    EXPECT_EQ(roadPointWindow->FoundStationEdit->text(), QStringLiteral("150"));
    EXPECT_EQ(roadPointWindow->FoundOffsetEdit->text(), QStringLiteral("4"));
    EXPECT_EQ(roadPointWindow->FoundHeightEdit->text(), QStringLiteral("283.59"));
    // The measured height is 283.49 against a design height of 283.59. The ground is 0.1 too low,
    // so the answer is fill.
    EXPECT_EQ(roadPointWindow->CutFillEdit->text(), QStringLiteral("填0.1"));
}

// A measured point judged against a pavement layer (对比层位), as the
// command-line tool's --layer does: the point 4 m right at station 150 (the
// lane, whose five layers' tops LayersEdit lists), measured at 283.40. The
// choice offers the layers as deep as the section table goes, follows the
// table as it is edited, and a part without layers refuses a layer below the
// surface.
TEST_F(RoadWindowsTest, MeasuredPointAgainstAPavementLayer)
{
    TypeCurve();
    roadPointWindow->show();
    QComboBox *layers = roadPointWindow->LayerBox;
    const auto offered = [layers] {
        QStringList items;
        for (int i = 0; i < layers->count(); ++i)
            items << layers->itemText(i);
        return items;
    };
    EXPECT_EQ(offered(), (QStringList{"路面", "第2层", "第3层", "第4层", "第5层", "路床"}));
    EXPECT_EQ(layers->currentText(), QStringLiteral("路面"));

    roadPointWindow->StationEdit->setText(QStringLiteral("150"));
    roadPointWindow->OffsetEdit->setText(QStringLiteral("4"));
    roadPointWindow->ComputeClick();
    // The surface, then the tops of layers 2 to 5 and the bottom of the fifth (the formation).
    const QStringList tops = QStringList{roadPointWindow->HeightEdit->text()} + roadPointWindow->LayersEdit->text().split('/');
    ASSERT_EQ(tops, (QStringList{"283.59", "283.55", "283.49", "283.41", "283.21", "283.01"}));
    roadPointWindow->MeasuredXEdit->setText(roadPointWindow->PointXEdit->text());
    roadPointWindow->MeasuredYEdit->setText(roadPointWindow->PointYEdit->text());
    roadPointWindow->MeasuredHEdit->setText(QStringLiteral("283.40"));
    struct Case {
        const char *layer, *design, *cutFill;
    } cases[] = {
        {"路面", "283.59", "填0.19"},
        {"第3层", "283.49", "填0.09"},
        {"第5层", "283.21", "挖0.19"},
        {"路床", "283.01", "挖0.39"},
    };
    for (const Case &c : cases) {
        layers->setCurrentText(QString::fromUtf8(c.layer));
        roadPointWindow->MeasureClick();
        EXPECT_EQ(roadPointWindow->FoundHeightEdit->text(), QString::fromUtf8(c.design)) << c.layer;
        EXPECT_EQ(roadPointWindow->CutFillEdit->text(), QString::fromUtf8(c.cutFill)) << c.layer;
    }
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // The earth shoulder, 5.5 m right, has no layers.
    roadPointWindow->OffsetEdit->setText(QStringLiteral("5.5"));
    roadPointWindow->ComputeClick();
    roadPointWindow->MeasuredXEdit->setText(roadPointWindow->PointXEdit->text());
    roadPointWindow->MeasuredYEdit->setText(roadPointWindow->PointYEdit->text());
    layers->setCurrentText(QStringLiteral("第2层"));
    roadPointWindow->MeasureClick();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("右侧土路肩只有0层结构层，没有第2层顶"));

    // Three layers under the lanes: the fifth is no longer offered, the second still is.
    survey::TextTable &section = roadTablesWindow->SectionTable();
    for (int row : {1, 4})
        section.setCell(row, survey::SectionColumn::Layers, QStringLiteral("0.04/0.06/0.2"));
    QCoreApplication::processEvents();
    EXPECT_EQ(offered(), (QStringList{"路面", "第2层", "第3层", "路床"}));
    EXPECT_EQ(layers->currentText(), QStringLiteral("第2层"));
    layers->setCurrentText(QStringLiteral("第3层"));
    section.setCell(1, survey::SectionColumn::Layers, QStringLiteral("0.04"));
    section.setCell(4, survey::SectionColumn::Layers, QStringLiteral("0.04"));
    section.setCell(2, survey::SectionColumn::Layers, QStringLiteral("0.04"));
    section.setCell(5, survey::SectionColumn::Layers, QStringLiteral("0.04"));
    QCoreApplication::processEvents();
    EXPECT_EQ(layers->count(), 2);
    EXPECT_EQ(layers->currentText(), QStringLiteral("路面")); // the third is gone: back to the surface
}

// A command that fails after one that worked leaves none of the earlier
// results standing beside the inputs that changed: an offset beyond the edge,
// then a measured point off the line.
TEST_F(RoadWindowsTest, AFailureClearsTheResultsBefore)
{
    roadPointWindow->StationEdit->setText(QStringLiteral("150"));
    roadPointWindow->OffsetEdit->setText(QStringLiteral("-3.5"));
    roadPointWindow->ComputeClick();
    roadPointWindow->MeasuredXEdit->setText(QStringLiteral("404494.306"));
    roadPointWindow->MeasuredYEdit->setText(QStringLiteral("598119.466"));
    roadPointWindow->MeasuredHEdit->setText(QStringLiteral("283.49"));
    roadPointWindow->MeasureClick();
    ASSERT_TRUE(dialogs.shown.isEmpty());
    ASSERT_EQ(roadPointWindow->HeightEdit->text(), QStringLiteral("283.61"));
    ASSERT_FALSE(roadPointWindow->CutFillEdit->text().isEmpty());

    roadPointWindow->OffsetEdit->setText(QStringLiteral("-9"));
    roadPointWindow->ComputeClick();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("里程150处距中线9米，超出左侧路基边缘（半宽5米）"));
    for (const QLineEdit *field : {roadPointWindow->PointXEdit, roadPointWindow->PointYEdit, roadPointWindow->PartEdit,
                                   roadPointWindow->HeightEdit, roadPointWindow->FallEdit, roadPointWindow->LayersEdit})
        EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString() << ": " << field->text().toStdString();
    EXPECT_TRUE(roadPointWindow->SectionText->toPlainText().isEmpty());
    EXPECT_FALSE(roadPointWindow->SectionPlot->hasSection());
    EXPECT_FALSE(roadPointWindow->CutFillEdit->text().isEmpty()); // the measured point's inputs did not change

    roadPointWindow->MeasuredXEdit->setText(QStringLiteral("0"));
    roadPointWindow->MeasureClick();
    ASSERT_EQ(dialogs.shown.size(), 2);
    for (const QLineEdit *field : {roadPointWindow->FoundStationEdit, roadPointWindow->FoundOffsetEdit,
                                   roadPointWindow->FoundPartEdit, roadPointWindow->FoundHeightEdit,
                                   roadPointWindow->CutFillEdit})
        EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString() << ": " << field->text().toStdString();
}

TEST_F(RoadWindowsTest, FailuresAreShownNotComputed)
{
    roadPointWindow->StationEdit->setText(QStringLiteral("500"));
    roadPointWindow->OffsetEdit->setText(QStringLiteral("1"));
    roadPointWindow->ComputeClick();
    // Stops the test if no dialog came, since the next line reads the first entry.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, survey::StationOutsideLineText);
    // The height box stays empty, so a refused station cannot be mistaken for a result.
    EXPECT_TRUE(roadPointWindow->HeightEdit->text().isEmpty());

    // The rotation axis text here is not one the table accepts, and the message must name the
    // table, the row and the column at fault.
    roadTablesWindow->SuperelevationTable().setRowTexts(
        1, {"JD1", "81.018", "131.884", "203.755", "259.14", "4", "-4", "绕边", "", "", ""});
    // Back to a station on the line, so that the second failure comes from the table and not from
    // the station. The offset of 1 is still in its box.
    roadPointWindow->StationEdit->setText(QStringLiteral("150"));
    roadPointWindow->ComputeClick();
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_TRUE(dialogs.shown[1].text.startsWith(QStringLiteral("超高表第1行“旋转轴”"))) << dialogs.shown[1].text.toStdString();
}

// The edge stakes into the workbook: a list of stations (the curve's station
// 150, as the command-line tool gives it in tests/cli/cli_roadedges_test.cpp),
// then a run by interval; a station that does not read is refused before any
// workbook opens.
TEST_F(RoadWindowsTest, EdgeStakesIntoTheWorkbook)
{
    TypeCurve();
    roadEdgeWindow->StationList->setPlainText(QStringLiteral("150"));
    EXPECT_TRUE(roadEdgeWindow->ByListButton->isChecked());
    roadEdgeWindow->OutputClick();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("边桩计算完成"));
    EXPECT_EQ(spreadsheet.workbooksAdded, 1);
    EXPECT_EQ(spreadsheet.cell(1, 1), QStringLiteral("里程"));
    EXPECT_EQ(spreadsheet.cell(1, 2), QStringLiteral("左土路肩外边偏距"));
    EXPECT_EQ(spreadsheet.cell(1, 14), QStringLiteral("中桩X"));
    EXPECT_EQ(spreadsheet.cell(1, 28), QStringLiteral("右土路肩外边高程"));
    EXPECT_EQ(spreadsheet.cell(1, 29), QString()); // no equations: no 备注
    EXPECT_EQ(spreadsheet.cell(2, 1), QStringLiteral("150"));
    EXPECT_EQ(spreadsheet.cell(2, 10), QStringLiteral("-3.5"));
    EXPECT_EQ(spreadsheet.cell(2, 11), QStringLiteral("404501.29"));
    EXPECT_EQ(spreadsheet.cell(2, 13), QStringLiteral("283.89"));
    EXPECT_EQ(spreadsheet.cell(2, 16), QStringLiteral("283.75"));
    EXPECT_EQ(spreadsheet.cell(2, 17), QStringLiteral("4.1"));
    EXPECT_FALSE(roadEdgeWindow->Gauge->isVisible());

    roadEdgeWindow->ByIntervalButton->setChecked(true);
    roadEdgeWindow->FromEdit->setText(QStringLiteral("0"));
    roadEdgeWindow->ToEdit->setText(QStringLiteral("100"));
    roadEdgeWindow->IntervalEdit->setText(QStringLiteral("50"));
    roadEdgeWindow->OutputClick();
    EXPECT_EQ(spreadsheet.workbooksAdded, 2);
    EXPECT_EQ(spreadsheet.cell(2, 1), QStringLiteral("0"));
    EXPECT_EQ(spreadsheet.cell(4, 1), QStringLiteral("100"));
    EXPECT_EQ(spreadsheet.cell(5, 1), QString());

    roadEdgeWindow->ToEdit->setText(QStringLiteral("1百"));
    roadEdgeWindow->OutputClick();
    ASSERT_EQ(dialogs.shown.size(), 3);
    EXPECT_EQ(dialogs.shown[2].caption, QStringLiteral("错误"));
    EXPECT_EQ(spreadsheet.workbooksAdded, 2);

    // Stations as the drawings write them read with no equation table too,
    // as in the other road windows.
    roadEdgeWindow->FromEdit->setText(QStringLiteral("K0+000"));
    roadEdgeWindow->ToEdit->setText(QStringLiteral("K0+100"));
    roadEdgeWindow->OutputClick();
    EXPECT_EQ(spreadsheet.workbooksAdded, 3);
    EXPECT_EQ(spreadsheet.cell(2, 1), QStringLiteral("0"));
    EXPECT_EQ(spreadsheet.cell(4, 1), QStringLiteral("100"));
    roadEdgeWindow->ByListButton->setChecked(true);
    roadEdgeWindow->StationList->setPlainText(QStringLiteral("K0+150"));
    roadEdgeWindow->OutputClick();
    EXPECT_EQ(spreadsheet.workbooksAdded, 4);
    EXPECT_EQ(spreadsheet.cell(2, 1), QStringLiteral("150"));
    EXPECT_EQ(spreadsheet.cell(2, 11), QStringLiteral("404501.29"));
}

// The LandXML window fills the road tables from a file's designed sections
// and superelevation; a file without them leaves the road tables as they are.
TEST_F(RoadWindowsTest, LandXmlFillsTheRoadTables)
{
    const QString example = roadTablesWindow->SectionTable().cell(1, 3);
    dialogs.files.push_back(QStringLiteral(LANDXML_FIXTURES "/civil3d_main_road.xml"));
    landXmlWindow->OpenClick();
    landXmlWindow->ImportClick();
    EXPECT_EQ(roadTablesWindow->SectionTable().cell(1, 3), example);

    dialogs.files.push_back(QStringLiteral(LANDXML_FIXTURES "/road_sections.xml"));
    landXmlWindow->OpenClick();
    landXmlWindow->ImportClick();
    EXPECT_EQ(dialogs.shown.last().text, QStringLiteral("导入完成"));
    const survey::TextTable &section = roadTablesWindow->SectionTable();
    EXPECT_EQ(section.cell(0, 0), QStringLiteral("起点里程")); // the header stays
    EXPECT_EQ(section.cell(1, 3), QStringLiteral("Pave1"));
    EXPECT_EQ(section.cell(1, 6), QStringLiteral("0.25/0.42"));
    EXPECT_EQ(roadTablesWindow->SuperelevationTable().cell(2, 0), QStringLiteral("SE2"));
    const QString report = landXmlWindow->ReportText->toPlainText();
    EXPECT_TRUE(report.contains(QStringLiteral("设计横断面 6 个中 5 个导入标准横断面表"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("超高 2 处导入超高表"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("开放断面线"))) << report.toStdString();
    // The road point window computes with what came in: 12 ft left at station 0, -2 %.
    roadPointWindow->StationEdit->setText(QStringLiteral("0"));
    roadPointWindow->OffsetEdit->setText(QStringLiteral("-12"));
    roadPointWindow->ComputeClick();
    EXPECT_EQ(roadPointWindow->PartEdit->text(), QStringLiteral("左侧Pave1"));
    EXPECT_EQ(roadPointWindow->HeightEdit->text(), QStringLiteral("99.76"));
}

// Across the equation table (tests/gui/equationchains.h) the run by interval
// lists the displayed stations as K-texts and each break once with its note
// in a last column 备注; the edges of a break row are those of its internal
// station, as `section --edges` gives them.
TEST_F(RoadWindowsTest, EdgeStakesAcrossEquations)
{
    SetEquationChains(*equationWindow);
    roadEdgeWindow->FromEdit->setText(QStringLiteral("0"));
    roadEdgeWindow->ToEdit->setText(QStringLiteral("K0+200"));
    roadEdgeWindow->IntervalEdit->setText(QStringLiteral("50"));
    roadEdgeWindow->OutputClick();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("边桩计算完成"));
    EXPECT_EQ(spreadsheet.cell(1, 29), QStringLiteral("备注"));
    EXPECT_EQ(spreadsheet.cell(2, 1), QStringLiteral("K0+000.000"));
    EXPECT_EQ(spreadsheet.cell(3, 1), QStringLiteral("K0+050.000"));
    EXPECT_EQ(spreadsheet.cell(4, 1), QStringLiteral("K0+100.000=K0+150.000"));
    EXPECT_EQ(spreadsheet.cell(4, 29), QStringLiteral("短链50m"));
    EXPECT_EQ(spreadsheet.cell(5, 1), QStringLiteral("K0+200.000"));
    EXPECT_EQ(spreadsheet.cell(6, 1), QString());
    // The break row: internal station 100, whose centre the example line puts here.
    EXPECT_EQ(spreadsheet.cell(4, 14), QStringLiteral("404475.811"));
}

} // namespace
