// The section assignment window and the section view with layers: the
// table opened from a file beside its outlines, the one-click window's point
// judged again on the section of its station against the chosen layer, and
// that section drawn with its lining layers, on screen and in the DXF.
#include "tests/gui/colournear.h"
#include "tests/gui/windowsfixture.h"
#include "tests/sectionfixture.h"

#include "app/mainwindow.h"
#include "road/roadtableswindow.h"
#include "tunnel/assignmentwindow.h"
#include "tunnel/excavationwindow.h"
#include "views/sectionexport.h"
#include "views/sectionviewwindow.h"
#include "widgets/parametertable.h"

#include "core/base/numberformat.h"
#include "core/files/gridfile.h"
#include "core/line/elementtable.h"
#include "core/tunnel/sectionlibrary.h"
#include "core/tunnel/tunnel.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

using SectionLayers = WindowsTest;

namespace {

using namespace sectionfixture;

// A over K0+100..K0+150 (Ⅴa: 二衬 0.45, 初支 0.25, 预留 0.1), nothing beyond.
QString WriteAssignment(const QTemporaryDir &dir)
{
    SaveTable(OutlineA(), survey::ElementColumn::Count, dir.filePath(QStringLiteral("A.log")));
    const QString path = dir.filePath(QStringLiteral("断面分配.txt"));
    SaveTable({survey::SectionAssignmentHeader(), {"K0+100", "K0+150", "A.log", "Ⅴa", "0.45", "0.25", "0.1"}},
              survey::AssignmentColumn::Count, path);
    return path;
}

// The assignment of A opened, a second row 10 m after it added, and checked.
void CheckAssignmentWithAGap(const QTemporaryDir &dir, FakeDialogService &dialogs)
{
    dialogs.files = {WriteAssignment(dir)};
    sectionAssignmentWindow->OpenButton->click();
    sectionAssignmentWindow->AssignmentTable().addRow();
    sectionAssignmentWindow->AssignmentTable().setRowTexts(2, {"K0+160", "K0+200", "A.log", "Ⅴa", "0.45", "0.25", "0.1"});
    sectionAssignmentWindow->CheckButton->click();
}

// A over K0+100..K0+150 turning with the road about (pivotXn, pivotYn).
QString WriteTurningAssignment(const QTemporaryDir &dir, const char *pivotXn, const char *pivotYn)
{
    SaveTable(OutlineA(), survey::ElementColumn::Count, dir.filePath(QStringLiteral("A.log")));
    const QString path = dir.filePath(QStringLiteral("断面分配.txt"));
    SaveTable({survey::SectionAssignmentHeader(),
               {"K0+100", "K0+150", "A.log", "Ⅴa", "0.45", "0.25", "0.1", "", "", "是", pivotXn, pivotYn}},
              survey::AssignmentColumn::Count, path);
    return path;
}

// The example curve's superelevation, full from 131.884 to 203.755, in percent.
void SetFullSuperelevation(const char *left, const char *right)
{
    roadTablesWindow->SuperelevationTable().setRowTexts(
        1, {"JD1", "81.018", "131.884", "203.755", "259.14", left, right, "绕内边", "两段", "行车道/硬路肩", ""});
}

// The one-click window run on a point of the section system at a station.
void CheckInOneClick(double station, double xn, double yn)
{
    const World w;
    const survey::ScanPoint p = w.at(station, xn, yn);
    Form6->Edit1->setText(QString::number(p.x, 'f', 4));
    Form6->Edit2->setText(QString::number(p.y, 'f', 4));
    Form6->Edit3->setText(QString::number(p.z, 'f', 4));
    Form6->Button3Click();
}

// The view's DXF holds its three layers, each an arc of A's radius plus the
// layer's offset about `centre` (Xn, Yn).
void ExpectLayerArcsInTheDxf(const SectionViewWindow &view, Polar centre, double tolerance)
{
    const auto drawing = views::SectionDxfDrawing(view.Canvas->outline(), view.Canvas->mark(), 100);
    int lines = 0;
    for (const auto &line : drawing.polylines) {
        if (line.layer != QStringLiteral("LINING"))
            continue;
        const double offset = view.Canvas->mark()->layers[static_cast<size_t>(lines++)].offset;
        for (const auto &vertex : line.vertices) // CAD x = Yn, y = Xn
            ASSERT_NEAR(std::hypot(vertex.x - centre.yn, vertex.y - centre.xn), kRadiusA + offset, tolerance);
    }
    EXPECT_EQ(lines, 3);
}

} // namespace

TEST_F(SectionLayers, TheViewJudgesOnTheAssignedSectionAndDrawsItsLayers)
{
    QTemporaryDir dir;
    Form1->SectionAssignment1->trigger();
    ASSERT_TRUE(sectionAssignmentWindow->isVisible());
    dialogs.files = {WriteAssignment(dir)};
    sectionAssignmentWindow->OpenButton->click();
    EXPECT_EQ(sectionAssignmentWindow->AssignmentTable().cell(1, 2), QStringLiteral("A.log"));
    EXPECT_EQ(QDir(sectionAssignmentWindow->OutlineFolder()), QDir(dir.path()));

    // 0.07 m outside A's excavation line (0.8 m outside its inner outline), 60° up the arc.
    const double angle = kPi / 3;
    const Polar p = OnArc(kCentreA, kRadiusA + 0.8 + 0.07, angle);
    Form1->SectionView1->trigger();
    CheckInOneClick(120, p.xn, p.yn);
    SectionViewWindow *view = sectionViewWindow;
    ASSERT_TRUE(view->LayerBox->isEnabled());
    EXPECT_TRUE(view->LastCheckLabel->text().endsWith(QStringLiteral("超挖0.07（开挖轮廓线）  断面 A.log Ⅴa")))
        << view->LastCheckLabel->text().toStdString();
    ASSERT_TRUE(view->Canvas->mark().has_value());
    EXPECT_NEAR(view->Canvas->mark()->Xn, p.xn, kMillimetre);
    EXPECT_NEAR(view->Canvas->mark()->Yn, p.yn, kMillimetre);
    EXPECT_EQ(view->Canvas->outline().elements().size(), 1u); // A's one arc, not the one-click window's five
    // Against the back of the lining the same point lies 0.8 + 0.07 - 0.45 out.
    view->LayerBox->setCurrentIndex(2);
    EXPECT_TRUE(view->LastCheckLabel->text().contains(QStringLiteral("超挖0.42（二衬）")))
        << view->LastCheckLabel->text().toStdString();

    // Each layer drawn where its closed form puts it: the crown of the
    // excavation line 0.8 m above the inner outline's.
    view->resize(900, 700);
    view->show();
    QCoreApplication::processEvents();
    const QImage image = view->grab().toImage();
    const auto &v = view->Canvas->viewport();
    for (const views::SectionLayerLine &l : view->Canvas->mark()->layers) {
        const QPointF crown = view->Canvas->mapTo(view, v.toScreen(kCentreA + kRadiusA + l.offset, 0).toPoint());
        EXPECT_TRUE(ColourNear(image, crown, l.colour, 4)) << l.name.toStdString();
    }
    // And in the DXF: each layer an arc about A's centre, radius 5.5 + its offset.
    ExpectLayerArcsInTheDxf(*view, {kCentreA, 0}, 1e-6);

    // A station no range holds is said, and the one-click outline drawn.
    CheckInOneClick(170, p.xn, p.yn);
    EXPECT_TRUE(view->LastCheckLabel->text().endsWith(survey::NoSectionText)) << view->LastCheckLabel->text().toStdString();
    EXPECT_EQ(&view->Canvas->outline(), &view->Outline());
    EXPECT_TRUE(view->Canvas->mark()->layers.empty());
}

// A range that turns with the road: its section drawn turned by the road's
// tilt about the stated point, and the one-click window's point drawn where it
// was measured; the label keeps the coordinates the check turned back.
TEST_F(SectionLayers, ASectionTurnedWithTheRoadIsDrawnTurned)
{
    QTemporaryDir dir;
    dialogs.files = {WriteTurningAssignment(dir, "-0.5", "-2")};
    sectionAssignmentWindow->OpenButton->click();
    // Full superelevation over the curve: 4 % on the left, -4 % on the right.
    SetFullSuperelevation("4", "-4");
    const double theta = std::atan(roadTablesWindow->RoadTilt(survey::StationEquations())(140));
    ASSERT_GT(std::fabs(theta), 0.01);
    const double pivotXn = -0.5, pivotYn = -2;
    const auto turned = [&](Polar p) {
        const double u = p.yn - pivotYn, v = p.xn - pivotXn;
        return Polar{pivotXn + u * std::sin(theta) + v * std::cos(theta),
                     pivotYn + u * std::cos(theta) - v * std::sin(theta)};
    };

    const Polar measured = turned(OnArc(kCentreA, kRadiusA + 0.8 + 0.07, kPi / 3));
    Form1->SectionView1->trigger();
    CheckInOneClick(140, measured.xn, measured.yn);
    SectionViewWindow *view = sectionViewWindow;
    const QString label = view->LastCheckLabel->text();
    // 0.07 m out, give or take the millimetre the coordinates are rounded to twice.
    EXPECT_TRUE(label.contains(QRegularExpression(QStringLiteral("超挖0\\.0(69|7|71)（开挖轮廓线）"))))
        << label.toStdString();
    EXPECT_TRUE(label.endsWith(QStringLiteral("断面 A.log Ⅴa，随超高%1旋转%2°（Xn、Yn为转回后的值）")
                                   .arg(theta > 0 ? QStringLiteral("逆时针") : QStringLiteral("顺时针"))
                                   .arg(survey::FormatGeneral(survey::Round3(std::fabs(theta) * 180 / kPi)))))
        << label.toStdString();
    ASSERT_TRUE(view->Canvas->mark().has_value());
    EXPECT_NEAR(view->Canvas->mark()->Xn, measured.xn, kMillimetre);
    EXPECT_NEAR(view->Canvas->mark()->Yn, measured.yn, kMillimetre);
    // The drawn arc starts at A's start turned, and its layers go with it.
    const auto &arc = view->Canvas->outline().elements().at(0);
    const Polar start = turned(OnArc(kCentreA, kRadiusA, 0));
    EXPECT_NEAR(arc.points.front().X, start.xn, 1e-4);
    EXPECT_NEAR(arc.points.front().Y, start.yn, 1e-4);
    ExpectLayerArcsInTheDxf(*view, turned({kCentreA, 0}), 1e-4);
}

TEST_F(SectionLayers, AnUnsavedTableSaysWhereItsOutlinesMustBe)
{
    sectionAssignmentWindow->AssignmentTable().setRowTexts(1, {"K0+100", "K0+150", "A.log", "Ⅴa", "0.45", "0.25", "0.1"});
    try {
        sectionAssignmentWindow->Sections(survey::StationEquations());
        FAIL() << "an unsaved table gave sections";
    } catch (const survey::CalcError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("尚未保存"))) << e.message().toStdString();
    }
    Form6->Button3Click();
    EXPECT_TRUE(sectionViewWindow->LastCheckLabel->text().contains(QStringLiteral("尚未保存")));
    EXPECT_EQ(&sectionViewWindow->Canvas->outline(), &sectionViewWindow->Outline());
}

TEST_F(SectionLayers, TheCheckListsTheTablesAndTheOutlinesFindings)
{
    QTemporaryDir dir;
    CheckAssignmentWithAGap(dir, dialogs);
    QStringList items;
    for (int i = 0; i < sectionAssignmentWindow->FindingList->count(); ++i)
        items << sectionAssignmentWindow->FindingList->item(i)->text();
    // The 10 m gap, and A's feet 1.5 m above a road at its origin, on both rows.
    ASSERT_EQ(items.size(), 5) << items.join('\n').toStdString();
    EXPECT_EQ(items[2], QStringLiteral("3. 第2行 起点里程: 与第1行之间 10.000 m 没有分配断面"));
    EXPECT_TRUE(items[0].contains(QStringLiteral("第1行 原点高差(m): 断面右脚（Xn 1.500）高出路面 1500.0 mm")))
        << items[0].toStdString();
}

// The findings belong to the table as it was checked: once a cell, a row or
// the whole table changes, they go, rather than naming rows that may no
// longer say what they said.
TEST_F(SectionLayers, TheFindingsGoWhenTheTableChanges)
{
    QTemporaryDir dir;
    CheckAssignmentWithAGap(dir, dialogs);
    ASSERT_GT(sectionAssignmentWindow->FindingList->count(), 0);
    sectionAssignmentWindow->AssignmentTable().setCell(2, survey::AssignmentColumn::From, QStringLiteral("K0+150"));
    QCoreApplication::processEvents();
    EXPECT_EQ(sectionAssignmentWindow->FindingList->count(), 0);

    sectionAssignmentWindow->CheckButton->click();
    ASSERT_GT(sectionAssignmentWindow->FindingList->count(), 0);
    QCoreApplication::processEvents();
    EXPECT_GT(sectionAssignmentWindow->FindingList->count(), 0); // a check after the change stays
    sectionAssignmentWindow->AssignmentTable().addRow();
    EXPECT_EQ(sectionAssignmentWindow->FindingList->count(), 0);
    sectionAssignmentWindow->CheckButton->click();
    dialogs.files = {WriteAssignment(dir)};
    sectionAssignmentWindow->OpenButton->click();
    EXPECT_EQ(sectionAssignmentWindow->FindingList->count(), 0);
}

// The section view follows the road tables a turned section hangs on: a new
// superelevation turns the drawn section at once, not at the next check.
TEST_F(SectionLayers, ATurnedSectionFollowsTheSuperelevationTable)
{
    QTemporaryDir dir;
    dialogs.files = {WriteTurningAssignment(dir, "", "")};
    sectionAssignmentWindow->OpenButton->click();
    const auto fall = [](const char *left, const char *right) {
        SetFullSuperelevation(left, right);
        QCoreApplication::processEvents();
    };
    // The one turn a full superelevation gives at 140: atan of (right - left) / 200.
    const auto turnText = [](double left, double right) {
        const double degrees = std::atan((right - left) / 200) * 180 / kPi;
        return QStringLiteral("随超高%1旋转%2°")
            .arg(degrees > 0 ? QStringLiteral("逆时针") : QStringLiteral("顺时针"))
            .arg(survey::FormatGeneral(survey::Round3(std::fabs(degrees))));
    };
    fall("4", "-4");
    Form1->SectionView1->trigger();
    const Polar p = OnArc(kCentreA, kRadiusA + 0.8 + 0.07, kPi / 3);
    CheckInOneClick(140, p.xn, p.yn);
    SectionViewWindow *view = sectionViewWindow;
    EXPECT_TRUE(view->LastCheckLabel->text().contains(turnText(4, -4))) << view->LastCheckLabel->text().toStdString();

    fall("-2", "6");
    EXPECT_TRUE(view->LastCheckLabel->text().contains(turnText(-2, 6))) << view->LastCheckLabel->text().toStdString();
}
