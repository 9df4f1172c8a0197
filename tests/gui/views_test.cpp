// The plan, profile and section views, rendered offscreen and read back by
// pixel, their labels read back through a recording paint device, and their
// exports read back.
#include "tests/gui/textrecorder.h"
#include "tests/gui/colournear.h"
#include "tests/gui/windowsfixture.h"

#include "app/mainwindow.h"
#include "widgets/parametertable.h"
#include "inverse/inversewindow.h"
#include "profile/profilewindow.h"
#include "tunnel/excavationwindow.h"
#include "views/planwindow.h"
#include "views/profileviewwindow.h"
#include "views/profileexport.h"
#include "views/sectionviewwindow.h"

#include "automation/dxffile.h"
#include "core/line/elementtable.h"
#include "core/base/kstation.h"
#include "core/line/sampledline.h"
#include "core/files/texttable.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 700;

QImage Render(QWidget *w)
{
    w->resize(kWidth, kHeight);
    w->show();
    QCoreApplication::processEvents();
    return w->grab().toImage();
}

// Where a station of the element table shows in the plan's canvas, in the window's pixels.
QPointF StationOnScreen(PlanWindow *w, double station)
{
    const std::optional<survey::SampledPoint> p = w->Line().pointAt(station);
    EXPECT_TRUE(p.has_value()) << station;
    return w->Canvas->mapTo(w, w->Canvas->viewport().toScreen(p->X, p->Y).toPoint());
}

// The texts each view paints as it stands, in its canvas's pixels.
QList<TextRecorder::Text> PlanTexts(PlanWindow *w)
{
    TextRecorder recorder(w->Canvas->size());
    QPainter p(&recorder);
    p.setFont(w->Canvas->font());
    views::PaintPlan(p, w->Line(), w->Canvas->viewport(), w->Canvas->overlay());
    p.end();
    return recorder.texts;
}

QList<TextRecorder::Text> ProfileTexts(ProfileViewWindow *w, const survey::TextTable &table)
{
    TextRecorder recorder(w->Canvas->size());
    QPainter p(&recorder);
    p.setFont(w->Canvas->font());
    views::PaintProfile(p, table, *w->Canvas->data(), w->Canvas->viewport(), w->Canvas->overlay());
    p.end();
    return recorder.texts;
}

QStringList Strings(const QList<TextRecorder::Text> &texts)
{
    QStringList s;
    for (const TextRecorder::Text &t : texts)
        s.append(t.text);
    return s;
}

QStringList Strings(const automation::Drawing &d)
{
    QStringList s;
    for (const automation::DrawingText &t : d.texts)
        s.append(t.text);
    return s;
}

// The texts whose box leaves the canvas, named for the failure message.
QStringList Strings(const automation::LayeredDrawing &d)
{
    QStringList s;
    for (const automation::LayeredDrawing::Text &t : d.texts)
        s.append(t.text);
    return s;
}

QStringList CutTexts(const QList<TextRecorder::Text> &texts, const QSize &canvas)
{
    const QRectF inside = QRectF(QPointF(0, 0), QSizeF(canvas)).adjusted(-0.5, -0.5, 0.5, 0.5);
    QStringList cut;
    for (const TextRecorder::Text &t : texts)
        for (const QPointF &corner : t.box)
            if (!inside.contains(corner)) {
                cut.append(t.text);
                break;
            }
    return cut;
}

} // namespace

using PlanView = WindowsTest;

TEST_F(PlanView, DrawsEachElementKindInItsColour)
{
    Form1->PlanView1->trigger();
    ASSERT_TRUE(planWindow->isVisible());
    const QImage image = Render(planWindow);
    if (qEnvironmentVariableIsSet("VIEWS_TEST_SAVE"))
        image.save(qEnvironmentVariable("VIEWS_TEST_SAVE"));
    const struct { double station; QColor colour; } cases[] = {
        {50, views::StraightColour}, {110, views::TransitionColour}, {170, views::ArcColour},
        {230, views::TransitionColour}, {300, views::TransitionColour}};
    for (const auto &c : cases)
        EXPECT_TRUE(ColourNear(image, StationOnScreen(planWindow, c.station), c.colour)) << c.station;
    // Off the line (60 m to its right at station 50: (-sin a, cos a)), only white paper.
    const std::optional<survey::SampledPoint> p = planWindow->Line().pointAt(50);
    const double a = p->azimuth * std::numbers::pi / 180;
    const QPointF off = planWindow->Canvas->mapTo(
        planWindow, planWindow->Canvas->viewport().toScreen(p->X - 60 * std::sin(a), p->Y + 60 * std::cos(a)).toPoint());
    EXPECT_EQ(image.pixelColor(off.toPoint()), QColor(Qt::white));
    EXPECT_EQ(planWindow->FindingList->count(), 1); // "未发现问题"
    EXPECT_TRUE(planWindow->Findings().isEmpty());
}

TEST_F(PlanView, SideLinesFollowTheStakeDistances)
{
    Form1->Edit1->setText("20");
    const QImage image = Render(planWindow);
    const std::optional<survey::SampledPoint> p = planWindow->Line().pointAt(50);
    const double a = p->azimuth * std::numbers::pi / 180;
    // Left of the running direction: (sin a, -cos a) in northing and easting.
    const QPointF left = planWindow->Canvas->mapTo(
        planWindow, planWindow->Canvas->viewport().toScreen(p->X + 20 * std::sin(a), p->Y - 20 * std::cos(a)).toPoint());
    EXPECT_TRUE(ColourNear(image, left, views::SideLineColour, 3));
}

TEST_F(PlanView, GapIsListedMarkedAndLeadsToItsCell)
{
    Render(planWindow);
    const int builds = planWindow->Line().builds();
    planWindow->Canvas->repaint();
    EXPECT_EQ(planWindow->Line().builds(), builds); // painting again reuses the polylines

    // Rows 3 to 5 moved 5 cm north: the line breaks at one joint.
    survey::TextTable &t = Form1->ElementTable();
    t.setCell(3, survey::ElementColumn::StartX, "404490.896");
    t.setCell(4, survey::ElementColumn::StartX, "404512.376");
    t.setCell(5, survey::ElementColumn::StartX, "404517.643");
    QCoreApplication::processEvents();
    EXPECT_EQ(planWindow->Line().builds(), builds + 1); // three cells, one rebuild
    ASSERT_EQ(planWindow->Findings().size(), 1);
    ASSERT_EQ(planWindow->FindingList->count(), 1);
    EXPECT_TRUE(planWindow->FindingList->item(0)->text().contains(QStringLiteral("第3行 起点X: 接缝错位 49.8 mm")))
        << planWindow->FindingList->item(0)->text().toStdString();

    const QImage image = planWindow->grab().toImage();
    const survey::ContinuityFinding &f = planWindow->Findings().first();
    const QPointF at = planWindow->Canvas->mapTo(planWindow, planWindow->Canvas->viewport().toScreen(f.x, f.y).toPoint());
    EXPECT_TRUE(ColourNear(image, at + QPointF(8, 0), views::FindingColour) ||
                ColourNear(image, at + QPointF(0, 8), views::FindingColour));

    planWindow->FindingList->setCurrentRow(0);
    planWindow->FindingChosen();
    const QModelIndex cell = Form1->StringGrid1->currentIndex();
    EXPECT_EQ(Form1->StringGrid1->tableRow(cell), 3);
    EXPECT_EQ(cell.column(), survey::ElementColumn::StartX);

    // A looser threshold clears it.
    planWindow->SeamLimitEdit->setText("60");
    planWindow->RecheckClick();
    EXPECT_TRUE(planWindow->Findings().isEmpty());
}

TEST_F(PlanView, DragPansClickPicksAFindingHomeFitsAgain)
{
    survey::TextTable &t = Form1->ElementTable();
    // Rows 3 to 5 moved 5 cm north: one gap, at the start of row 3.
    t.setCell(3, survey::ElementColumn::StartX, "404490.896");
    t.setCell(4, survey::ElementColumn::StartX, "404512.376");
    t.setCell(5, survey::ElementColumn::StartX, "404517.643");
    Render(planWindow);
    ASSERT_EQ(planWindow->Findings().size(), 1);
    PlanCanvas *canvas = planWindow->Canvas;
    const CanvasViewport fitted = canvas->viewport();

    // The world point under the press follows the mouse.
    const QPoint from(300, 300), to(360, 340);
    const QPointF grabbed = canvas->viewport().toWorld(from);
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    QTest::mouseMove(canvas, QPoint(330, 320));
    QTest::mouseMove(canvas, to);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    EXPECT_NEAR(canvas->viewport().toWorld(to).x(), grabbed.x(), 1e-6);
    EXPECT_NEAR(canvas->viewport().toWorld(to).y(), grabbed.y(), 1e-6);
    EXPECT_TRUE(planWindow->FindingList->selectedItems().isEmpty()); // a drag is no click

    // A click a pixel beside the finding's mark picks it and its cell.
    const survey::ContinuityFinding &f = planWindow->Findings().first();
    const QPoint mark = canvas->viewport().toScreen(f.x, f.y).toPoint() + QPoint(1, 0);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, mark);
    EXPECT_EQ(planWindow->FindingList->currentRow(), 0);
    EXPECT_EQ(Form1->StringGrid1->tableRow(Form1->StringGrid1->currentIndex()), 3);

    QTest::keyClick(canvas, Qt::Key_Home);
    EXPECT_DOUBLE_EQ(canvas->viewport().centreE, fitted.centreE);
    EXPECT_DOUBLE_EQ(canvas->viewport().centreN, fitted.centreN);
    EXPECT_DOUBLE_EQ(canvas->viewport().pixelsPerMetre, fitted.pixelsPerMetre);
}

TEST_F(PlanView, KinkFoundAndReadoutThroughTheInverseSearch)
{
    // Rows 4 and 5 turned 30" about the start of row 4.
    survey::TextTable &t = Form1->ElementTable();
    t.setCell(4, survey::ElementColumn::StartAzimuth, "80.480777");
    t.setCell(5, survey::ElementColumn::StartX, "404517.585");
    t.setCell(5, survey::ElementColumn::StartY, "598224.836");
    t.setCell(5, survey::ElementColumn::StartAzimuth, "86.5832777");
    QCoreApplication::processEvents();
    ASSERT_EQ(planWindow->Findings().size(), 1);
    EXPECT_EQ(planWindow->Findings().first().kind, survey::FindingKind::AzimuthKink);

    // Station 120 of the example line, 7 m to the left (the search finds it to the millimetre).
    const survey::SampledPoint p = *planWindow->Line().pointAt(120);
    const double a = p.azimuth * std::numbers::pi / 180;
    planWindow->ShowReadout(QPointF(p.Y - 7 * std::cos(a), p.X + 7 * std::sin(a)));
    const QString readout = planWindow->ReadoutLabel->text();
    EXPECT_TRUE(readout.startsWith(QStringLiteral("K0+120  左边距=7  X=")) ||
                readout.startsWith(QStringLiteral("K0+119.999  左边距=7  X=")))
        << readout.toStdString();
    planWindow->ShowReadout(QPointF(0, 0));
    EXPECT_TRUE(planWindow->ReadoutLabel->text().contains(QStringLiteral("点不在线路范围内")));
}

TEST_F(PlanView, MeasuredPointOfTheInverseWindow)
{
    EXPECT_FALSE(planWindow->Canvas->overlay().measured.has_value()); // nothing computed yet
    Form3->Edit1->setText("404491.729");
    Form3->Edit2->setText("598087.503");
    Form3->Button1Click();
    ASSERT_TRUE(planWindow->Canvas->overlay().measured.has_value());
    const QImage image = Render(planWindow);
    const views::MeasuredPoint &m = *planWindow->Canvas->overlay().measured;
    const QPointF at = planWindow->Canvas->mapTo(planWindow, planWindow->Canvas->viewport().toScreen(m.X, m.Y).toPoint());
    EXPECT_TRUE(ColourNear(image, at + QPointF(3, 3), views::MeasuredColour));

    // The section outline's search of the tunnel window leaves a foot off this line: not drawn.
    Form6->Button3Click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(planWindow->Canvas->overlay().measured.has_value());
}

TEST_F(PlanView, ExportsReadBack)
{
    QTemporaryDir temporary;
    // VIEWS_TEST_EXPORT_DIR keeps the files for a look.
    const QDir dir(qEnvironmentVariableIsSet("VIEWS_TEST_EXPORT_DIR") ? qEnvironmentVariable("VIEWS_TEST_EXPORT_DIR")
                                                                      : temporary.path());
    const QString dxf = dir.filePath("plan.dxf");
    const QString pdf = dir.filePath("plan.pdf");
    const QString png = dir.filePath("plan.png");
    Render(planWindow);
    dialogs.files = {dxf, pdf, png};
    planWindow->ExportClick();
    planWindow->ExportClick();
    planWindow->ExportClick();
    EXPECT_EQ(dialogs.texts().count(QStringLiteral("导出完成")), 3) << dialogs.texts().join('|').toStdString();

    const automation::Drawing d = automation::ReadDxf(dxf);
    EXPECT_EQ(d.polylines.size(), 5); // one per element
    // K0+000 to K0+300 along the line; the joints and the end on the other
    // side, as the view shows them (the start's station is labelled already).
    EXPECT_EQ(Strings(d), QStringList({"K0+000", "K0+100", "K0+200", "K0+300", "K0+081.018", "K0+131.884",
                                       "K0+203.755", "K0+259.14", "K0+357.14"}));
    EXPECT_GT(d.lines.size(), 15);    // ticks every 20 m and the joints
    QFile f(dxf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    for (const char *layer : {"CENTRELINE", "STATION", "LABEL"})
        EXPECT_TRUE(bytes.contains(QByteArray("\r\n  8\r\n") + layer)) << layer;
    EXPECT_TRUE(bytes.contains("gbcbig.shx"));

    QFile p(pdf);
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    EXPECT_TRUE(p.read(5) == "%PDF-");
    EXPECT_GT(p.size(), 2000);
    EXPECT_EQ(QImage(png).size(), planWindow->Canvas->size());
}

using ProfileAndSectionViews = WindowsTest;

TEST_F(ProfileAndSectionViews, ProfileDrawsTheDesignLineAndFindsAGradeMismatch)
{
    Form1->ProfileView1->trigger();
    Render(profileViewWindow);
    // The grade-change point of row 2 (3830, 395.68) lies on the tangents; the
    // sag curve passes E = 1.1 m above it, 11 m on screen at the 10x exaggeration.
    const QPointF around = profileViewWindow->Canvas->viewport().toScreen(395.68, 3830);
    profileViewWindow->Canvas->zoomBy(8, around); // the route's K0 widens the whole view
    const QImage image = profileViewWindow->grab().toImage();
    const auto &v = profileViewWindow->Canvas->viewport();
    const QPointF pvi = profileViewWindow->Canvas->mapTo(profileViewWindow, v.toScreen(395.68, 3830).toPoint());
    const QPointF onCurve = profileViewWindow->Canvas->mapTo(profileViewWindow, v.toScreen(395.68 + 1.1025, 3830).toPoint());
    EXPECT_TRUE(ColourNear(image, onCurve, QColor(0xc0, 0x20, 0x20)));
    EXPECT_TRUE(ColourNear(image, pvi, Qt::black, 4));
    EXPECT_TRUE(profileViewWindow->FindingList->item(0)->text().contains(QStringLiteral("未发现问题")));

    Form4->ProfileTable().setCell(2, 1, "-0.041");
    QCoreApplication::processEvents();
    EXPECT_TRUE(profileViewWindow->FindingList->item(0)->text().contains(QStringLiteral("第2行 前坡坡度")))
        << profileViewWindow->FindingList->item(0)->text().toStdString();
}

TEST_F(ProfileAndSectionViews, SectionShowsTheOutlineAndTheLastCheck)
{
    Form1->SectionView1->trigger();
    EXPECT_EQ(sectionViewWindow->LastCheckLabel->text(), QStringLiteral("尚未计算超欠挖"));
    Form6->Button3Click(); // the example point
    const QString verdict = Form6->Edit4->text();
    ASSERT_FALSE(verdict.isEmpty());
    EXPECT_TRUE(sectionViewWindow->LastCheckLabel->text().endsWith(verdict)) << sectionViewWindow->LastCheckLabel->text().toStdString();
    const QImage image = Render(sectionViewWindow);
    // The crown: the start of row 3, 5.8095 m above the base point, 3.8893 m right.
    const auto &v = sectionViewWindow->Canvas->viewport();
    const QPointF crown = sectionViewWindow->Canvas->mapTo(sectionViewWindow, v.toScreen(5.8095, 3.8893).toPoint());
    EXPECT_TRUE(ColourNear(image, crown, views::ArcColour, 3));
    ASSERT_TRUE(sectionViewWindow->Canvas->mark().has_value());
    const QPointF mark = sectionViewWindow->Canvas->mapTo(
        sectionViewWindow, v.toScreen(sectionViewWindow->Canvas->mark()->Xn, sectionViewWindow->Canvas->mark()->Yn).toPoint());
    EXPECT_FALSE(ColourNear(image, mark, Qt::white, 0));
}

TEST_F(PlanView, FitAllShowsEveryLabelWholeWithTheEndStation)
{
    Render(planWindow);
    planWindow->FitClick();
    const QList<TextRecorder::Text> texts = PlanTexts(planWindow);
    const QStringList strings = Strings(texts);
    for (const char *label : {"K0+000", "K0+081.018", "K0+259.14", "K0+357.14"})
        EXPECT_TRUE(strings.contains(QString::fromUtf8(label))) << label << " in " << strings.join(' ').toStdString();
    EXPECT_EQ(CutTexts(texts, planWindow->Canvas->size()), QStringList());
}

TEST_F(PlanView, FitAllShowsEveryLabelWholeWhereTheyPointOutOfTheView)
{
    // Half a circle, R 100, from heading east to heading west: the height
    // limits the view, and at the top K0+000 stands up out of the line's box.
    survey::TextTable &t = Form1->ElementTable();
    t.clearData();
    t.setRowTexts(1, {"圆", "0", "314.159", "1000", "5000", "90", "右", "100", "100"});
    QCoreApplication::processEvents();
    Render(planWindow);
    planWindow->FitClick();
    const QList<TextRecorder::Text> texts = PlanTexts(planWindow);
    EXPECT_TRUE(Strings(texts).contains("K0+000")) << Strings(texts).join(' ').toStdString();
    EXPECT_EQ(CutTexts(texts, planWindow->Canvas->size()), QStringList());
}

using ViewExports = WindowsTest;

TEST_F(ViewExports, NothingToDrawIsSaidBeforeAnyFileIsAsked)
{
    Form1->ElementTable().clearData();
    Form4->ProfileTable().clearData();
    Form6->SectionTable().clearData();
    QCoreApplication::processEvents();
    const struct {
        const char *view;
        std::function<void()> exportIt;
    } cases[] = {{"plan", [&] { planWindow->ExportClick(); }},
                 {"profile", [&] { profileViewWindow->ExportClick(); }},
                 {"section", [&] { sectionViewWindow->ExportClick(); }}};
    for (const auto &c : cases) {
        dialogs.clear();
        dialogs.files = {QDir::temp().filePath("never.dxf")};
        c.exportIt();
        ASSERT_EQ(dialogs.shown.size(), 1) << c.view;
        EXPECT_EQ(dialogs.shown[0].kind, "box") << c.view;
        EXPECT_EQ(dialogs.shown[0].caption, QStringLiteral("错误")) << c.view;
        EXPECT_EQ(dialogs.files.size(), 1u) << c.view; // no file asked for
    }
}

TEST_F(ViewExports, SectionExportsCarryItsStationAndCheck)
{
    Form6->Button3Click(); // the example point
    dialogs.clear();
    const double station = Form6->Edit6->text().toDouble();
    const QString verdict = Form6->Edit4->text();
    ASSERT_FALSE(verdict.isEmpty());
    sectionViewWindow->Refresh();
    Render(sectionViewWindow);
    const QString title = QStringLiteral("隧道断面图 ") + survey::KStationLabel(station, 3);
    EXPECT_TRUE(sectionViewWindow->LastCheckLabel->text().contains(survey::KStationLabel(station, 3)))
        << sectionViewWindow->LastCheckLabel->text().toStdString();

    QTemporaryDir temporary;
    const QDir dir(qEnvironmentVariableIsSet("VIEWS_TEST_EXPORT_DIR") ? qEnvironmentVariable("VIEWS_TEST_EXPORT_DIR")
                                                                      : temporary.path());
    const QString dxf = dir.filePath("section.dxf");
    const QString pdf = dir.filePath("section.pdf");
    const QString png = dir.filePath("section.png");
    dialogs.files = {dxf, pdf, png};
    for (int i = 0; i < 3; ++i)
        sectionViewWindow->ExportClick();
    EXPECT_EQ(dialogs.texts().count(QStringLiteral("导出完成")), 3) << dialogs.texts().join('|').toStdString();
    ASSERT_EQ(dialogs.shown[0].kind, "save");
    EXPECT_EQ(dialogs.shown[0].caption, title); // the proposed name

    const automation::Drawing d = automation::ReadDxf(dxf);
    EXPECT_EQ(d.polylines.size(), 5); // the five arcs
    const QStringList texts = Strings(d);
    EXPECT_TRUE(texts.contains(title + QStringLiteral("  1:100"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(verdict));
    EXPECT_TRUE(texts.contains(QStringLiteral("R=6.561")));
    // The outline in the section's metres: the crown, the start of row 3, at Yn 3.8893, Xn 5.8095.
    bool crown = false;
    for (const automation::DrawingPolyline &l : d.polylines)
        for (const automation::CadPoint &v : l.vertices)
            crown = crown || (std::fabs(v.x - 3.8893) < 1e-3 && std::fabs(v.y - 5.8095) < 1e-3);
    EXPECT_TRUE(crown);

    QFile p(pdf);
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    EXPECT_TRUE(p.read(5) == "%PDF-");
    EXPECT_EQ(QImage(png).size(), sectionViewWindow->Canvas->size());
}

using ProfileLabels = WindowsTest;

TEST_F(ProfileLabels, EveryGradeIsLabelledAlsoOfASinglePoint)
{
    survey::TextTable &t = Form4->ProfileTable();
    t.clearData();
    t.setRowTexts(1, {"单点", "0.05", "-0.04", "2000", "3030", "427.68"});
    QCoreApplication::processEvents();
    Form1->ProfileView1->trigger();
    Render(profileViewWindow);
    const QStringList texts = Strings(ProfileTexts(profileViewWindow, t));
    EXPECT_TRUE(texts.contains(QStringLiteral("50.0‰"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("-40.0‰"))) << texts.join('|').toStdString();

    // The DXF drawing labels them too.
    const auto &data = *profileViewWindow->Canvas->data();
    const QStringList dxf = Strings(views::ProfileDxfDrawing(t, data, views::ProfileScale(data)));
    EXPECT_TRUE(dxf.contains(QStringLiteral("50.0‰"))) << dxf.join('|').toStdString();
    EXPECT_TRUE(dxf.contains(QStringLiteral("-40.0‰"))) << dxf.join('|').toStdString();
}

TEST_F(ProfileLabels, GradeTextsStandBesideTheirLines)
{
    // Steep grades: a text written level across the 0.09 grade (0.9 on screen
    // at the tenfold exaggeration) would cross its line.
    survey::TextTable &t = Form4->ProfileTable();
    t.clearData();
    t.setRowTexts(1, {"1", "0.02", "0.09", "2000", "1000", "100"});
    t.setRowTexts(2, {"2", "0.09", "-0.03", "2000", "1400", "136"});
    QCoreApplication::processEvents();
    Form1->ProfileView1->trigger();
    Render(profileViewWindow);
    const CanvasViewport &view = profileViewWindow->Canvas->viewport();
    const auto &data = *profileViewWindow->Canvas->data();
    int grades = 0;
    const QList<TextRecorder::Text> texts = ProfileTexts(profileViewWindow, t);
    for (const char *between : {"90.0‰", "L=400.00"})
        EXPECT_TRUE(Strings(texts).contains(QString::fromUtf8(between))) << Strings(texts).join('|').toStdString();
    for (const TextRecorder::Text &text : texts) {
        const bool length = text.text.startsWith(QStringLiteral("L=")) && !text.text.contains(QStringLiteral(" E="));
        if (!text.text.endsWith(QStringLiteral("‰")) && !length)
            continue;
        ++grades;
        // The line of the grade under the text's middle: every corner of the
        // text lies on one side of it.
        const double station = view.toWorld(text.box.boundingRect().center()).x();
        bool found = false;
        for (const views::GradeSpan &g : views::GradeSpans(data)) {
            if (station < g.from || station > g.to)
                continue;
            found = true;
            const QPointF a = view.toScreen(g.fromElevation, g.from);
            const QPointF b = view.toScreen(g.toElevation, g.to);
            int above = 0, below = 0;
            for (const QPointF &c : text.box) {
                const double cross = (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
                (cross < 0 ? above : below) += 1;
            }
            EXPECT_TRUE(above == 0 || below == 0) << text.text.toStdString() << " crosses its line";
        }
        EXPECT_TRUE(found) << text.text.toStdString();
    }
    EXPECT_GE(grades, 3) << Strings(texts).join('|').toStdString(); // the first or last, and the one between with its length
}

TEST_F(ProfileLabels, TheRouteStartAndEndAreMarked)
{
    // The example route runs K0+000 to K0+357.14, its heights from the first
    // grade run on 2.7 km before the first point at K3+030.
    Form1->ProfileView1->trigger();
    Render(profileViewWindow);
    const auto &data = *profileViewWindow->Canvas->data();
    EXPECT_LE(data.bounds.left(), 0);
    EXPECT_GE(data.bounds.right(), 4830);
    const QList<TextRecorder::Text> texts = ProfileTexts(profileViewWindow, Form4->ProfileTable());
    const QStringList strings = Strings(texts);
    EXPECT_TRUE(strings.contains(QStringLiteral("线路起点 K0+000"))) << strings.join('|').toStdString();
    EXPECT_TRUE(strings.contains(QStringLiteral("线路终点 K0+357.14"))) << strings.join('|').toStdString();
    EXPECT_EQ(CutTexts(texts, profileViewWindow->Canvas->size()), QStringList());

    // A longer route moves its end mark.
    Form1->ElementTable().setCell(5, survey::ElementColumn::EndStation, "400");
    QCoreApplication::processEvents();
    EXPECT_TRUE(Strings(ProfileTexts(profileViewWindow, Form4->ProfileTable())).contains(QStringLiteral("线路终点 K0+400")));
}

TEST_F(ProfileLabels, DxfStatesItsScaleAndAxes)
{
    QTemporaryDir temporary;
    const QDir dir(qEnvironmentVariableIsSet("VIEWS_TEST_EXPORT_DIR") ? qEnvironmentVariable("VIEWS_TEST_EXPORT_DIR")
                                                                      : temporary.path());
    Form1->ProfileView1->trigger();
    Render(profileViewWindow);
    const QString dxf = dir.filePath("profile.dxf");
    const QString pdf = dir.filePath("profile.pdf");
    const QString png = dir.filePath("profile.png");
    dialogs.files = {dxf, pdf, png};
    for (int i = 0; i < 3; ++i)
        profileViewWindow->ExportClick();
    EXPECT_EQ(dialogs.texts().count(QStringLiteral("导出完成")), 3) << dialogs.texts().join('|').toStdString();

    const automation::Drawing d = automation::ReadDxf(dxf);
    const QStringList texts = Strings(d);
    // 0 to 4.83 km plus a stretch, 276 to 428 m ten times higher: 1:20000 along on A3.
    EXPECT_TRUE(texts.contains(QStringLiteral("纵断面图  横1:20000 竖1:2000"))) << texts.join('|').toStdString();
    for (const char *label : {"K0+000", "K2+500", "K5+000", "线路起点 K0+000", "线路终点 K0+357.14", "-40.0‰"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(label))) << label << " in " << texts.join('|').toStdString();
    // Elevation axis texts every 20 m or so: at least five numbers.
    int elevations = 0;
    for (const QString &text : texts) {
        bool number = false;
        text.toDouble(&number);
        elevations += number ? 1 : 0;
    }
    EXPECT_GE(elevations, 5) << texts.join('|').toStdString();
    QFile f(dxf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("\r\n  8\r\nAXIS"));
    EXPECT_EQ(QImage(png).size(), profileViewWindow->Canvas->size());
}
