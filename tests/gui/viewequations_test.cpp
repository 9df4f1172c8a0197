// The plan, profile and section views across station equations
// (tests/gui/equationchains.h): labels, DXF texts and readouts name the
// displayed stations, worked out by hand from the internal ones.
#include "tests/gui/equationchains.h"
#include "tests/gui/windowsfixture.h"

#include "app/mainwindow.h"
#include "profile/profilewindow.h"
#include "tunnel/excavationwindow.h"
#include "views/planexport.h"
#include "views/planwindow.h"
#include "views/profileexport.h"
#include "views/profileviewwindow.h"
#include "views/sectionviewwindow.h"

#include "core/designdata/exampletables.h"
#include "core/line/alignment.h"
#include "tests/gui/textrecorder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using ViewEquationsTest = WindowsTest;

QStringList Sorted(const automation::LayeredDrawing &d)
{
    QStringList s;
    for (const automation::LayeredDrawing::Text &t : d.texts)
        s.append(t.text);
    s.sort();
    return s;
}

TEST_F(ViewEquationsTest, PlanLabelsWholeDisplayedStationsAndItsJointsAsDisplayed)
{
    // At 1:500 a label every 100 m and ticks every 20 m; joints at internal
    // 0, 81.018, 131.884, 203.755, 259.14 and 357.14, the first one named
    // by the station label already.
    const auto drawing = [] {
        return views::PlanDxfDrawing(planWindow->Line(), 0, 0, 500, planWindow->Canvas->overlay().equations);
    };
    QStringList plain{"K0+000", "K0+100", "K0+200", "K0+300",
                      "K0+081.018", "K0+131.884", "K0+203.755", "K0+259.14", "K0+357.14"};
    plain.sort();
    EXPECT_EQ(Sorted(drawing()), plain);

    SetEquationChains(*equationWindow);
    QCoreApplication::processEvents(); // the view redraws after the table's changes
    ASSERT_EQ(planWindow->Canvas->overlay().equations.equations().size(), 2u);
    // Whole hundreds: 0 on the first segment, 200 (internal 150) on the
    // second, 300 (internal 270) on the third; 100 is skipped by the short
    // chain. Joints: + 50 from internal 100, + 30 from internal 200, where
    // 233.755 lies on the repeated stretch's second pass.
    QStringList across{"K0+000", "K0+200", "K0+300",
                       "K0+081.018", "K0+181.884", "K0+233.755(2)", "K0+289.14", "K0+387.14",
                       "K0+100=K0+150", "K0+250=K0+230"}; // the breaks
    across.sort();
    EXPECT_EQ(Sorted(drawing()), across);

    // The readout under the mouse: internal 210 is displayed 240 on its second pass.
    const std::optional<survey::SampledPoint> p = planWindow->Line().pointAt(210);
    ASSERT_TRUE(p.has_value());
    planWindow->ShowReadout(QPointF(p->Y, p->X));
    EXPECT_TRUE(planWindow->ReadoutLabel->text().startsWith(QStringLiteral("K0+240(2)  ")))
        << planWindow->ReadoutLabel->text().toStdString();

    // A table that does not read: internal stations again, and its message where the readout is.
    equationWindow->EquationTable().setCell(2, survey::EquationColumn::Ahead, QStringLiteral("abc"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(planWindow->Canvas->overlay().equations.empty());
    EXPECT_TRUE(planWindow->ReadoutLabel->text().startsWith(QStringLiteral("断链表第2行")))
        << planWindow->ReadoutLabel->text().toStdString();
    // Mended, the table's message goes away.
    equationWindow->EquationTable().setCell(2, survey::EquationColumn::Ahead, QStringLiteral("230"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(planWindow->Canvas->overlay().equations.empty());
    EXPECT_EQ(planWindow->ReadoutLabel->text(), QString());
}

// One vertical curve at internal 200 in the profile table and the chains in
// the equation table; the profile view has redrawn.
survey::TextTable &ProfileAcrossTheChains()
{
    survey::TextTable &t = Form4->ProfileTable();
    survey::FillTable(t, survey::ProfileTableHeader(), {{QStringLiteral("竖曲线"), "0.05", "-0.04", "2000", "200", "100"}},
                      0);
    SetEquationChains(*equationWindow);
    QCoreApplication::processEvents();
    return t;
}

TEST_F(ViewEquationsTest, ProfileLabelsItsPointsRouteAndAxisAsDisplayed)
{
    survey::TextTable &t = ProfileAcrossTheChains();
    const auto &data = profileViewWindow->Canvas->data();
    ASSERT_TRUE(data.has_value());
    ASSERT_EQ(data->equations.equations().size(), 2u);
    const QStringList dxf = Sorted(views::ProfileDxfDrawing(t, *data, 500));
    // The grade-change point at internal 200 is the long chain's break:
    // displayed 230 on the second pass; the route ends at internal 357.14.
    for (const char *text : {"变坡点 K0+230(2)", "线路起点 K0+000", "线路终点 K0+387.14", "K0+100=K0+150", "K0+250=K0+230"})
        EXPECT_TRUE(dxf.contains(QString::fromUtf8(text))) << text << ' ' << dxf.join('|').toStdString();
    // The axis at whole displayed hundreds: none at the skipped 100, 200 and
    // 300 where the displayed stations are.
    QStringList axis;
    for (const QString &s : dxf)
        if (s.startsWith(QLatin1Char('K')) && s.endsWith(QStringLiteral("00")))
            axis << s;
    EXPECT_TRUE(axis.contains(QStringLiteral("K0+200"))) << axis.join('|').toStdString();
    EXPECT_FALSE(axis.contains(QStringLiteral("K0+100"))) << axis.join('|').toStdString();

    profileViewWindow->Canvas->pointerMoved(QPointF(210, 100));
    EXPECT_EQ(profileViewWindow->ReadoutLabel->text(), QStringLiteral("里程 K0+240(2)  高程 100.000"));

    // A ground line file in displayed stations comes in at internal ones; a
    // bare station of the repeated stretch is refused, naming its line.
    QTemporaryDir dir;
    const auto ground = [&](const QByteArray &text) {
        const QString path = dir.filePath(QStringLiteral("ground.csv"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(text) == text.size());
        f.close();
        dialogs.clear();
        dialogs.files = {path};
        profileViewWindow->GroundLineClick();
        return profileViewWindow->Canvas->overlay().ground;
    };
    EXPECT_EQ(ground("240(2),101\nK0+160,99\n80,98\n"),
              (QList<QPointF>{{80, 98}, {110, 99}, {210, 101}}));
    const QString refusal = RefusalOf(data->equations, QStringLiteral("240"));
    ground("80,98\n240,100\n");
    EXPECT_EQ(dialogs.texts().value(1), QStringLiteral("地面线文件第2行：") + refusal) << dialogs.texts().join('|').toStdString();
}

TEST_F(ViewEquationsTest, SectionNamesTheCheckedPointsDisplayedStation)
{
    // The example point lies at internal 120: displayed 170.
    SetEquationChains(*equationWindow);
    QCoreApplication::processEvents();
    Form6->Button3Click();
    ASSERT_EQ(Form6->Edit6->text(), QStringLiteral("170"));
    sectionViewWindow->Refresh();
    EXPECT_TRUE(sectionViewWindow->LastCheckLabel->text().contains(QStringLiteral(" 里程 K0+170  ")))
        << sectionViewWindow->LastCheckLabel->text().toStdString();
    EXPECT_EQ(views::SectionTitle(sectionViewWindow->Canvas->mark()), QStringLiteral("隧道断面图 K0+170"));
}

// The engine's point of an internal station of the example route.
survey::StakePoint Staked(double internal)
{
    const auto table = survey::MakeExampleElementTable();
    const survey::Alignment route(*table);
    const std::optional<survey::StakePoint> p = route.pointAt(internal);
    EXPECT_TRUE(p.has_value()) << internal;
    return p.value_or(survey::StakePoint{});
}

// The breaks of tests/gui/equationchains.h lie at internal 100 and 200.
struct BreakCase {
    const char *text;
    double internal;
};
const BreakCase kBreaks[] = {{"K0+100=K0+150", 100}, {"K0+250=K0+230", 200}};

TEST_F(ViewEquationsTest, PlanMarksEachBreakWhereTheEngineStakesIt)
{
    SetEquationChains(*equationWindow);
    QCoreApplication::processEvents();
    const views::PlanOverlay &overlay = planWindow->Canvas->overlay();
    ASSERT_EQ(overlay.equations.equations().size(), 2u);
    // The drawing at 1:500: a bar of 2 x 3 mm of paper (3 m) centred on the
    // staked point, and the text beside it on the right of the line.
    const automation::LayeredDrawing d = views::PlanDxfDrawing(planWindow->Line(), 0, 0, 500, overlay.equations);
    for (const BreakCase &b : kBreaks) {
        const survey::StakePoint at = Staked(b.internal);
        const auto bar = std::find_if(d.lines.begin(), d.lines.end(), [&](const automation::LayeredDrawing::Line &l) {
            return std::hypot((l.start.x + l.end.x) / 2 - at.Y, (l.start.y + l.end.y) / 2 - at.X) < 0.001 &&
                   std::fabs(std::hypot(l.end.x - l.start.x, l.end.y - l.start.y) - 3.0) < 1e-6;
        });
        EXPECT_NE(bar, d.lines.end()) << b.text;
        const auto text = std::find_if(d.texts.begin(), d.texts.end(), [&](const automation::LayeredDrawing::Text &t) {
            return t.text == QString::fromUtf8(b.text);
        });
        ASSERT_NE(text, d.texts.end()) << b.text;
        // Right of the running direction: azimuth + 90 in northing and easting.
        const double right = (at.azimuth + 90) * std::numbers::pi / 180;
        const double across = (text->insertion.y - at.X) * std::cos(right) + (text->insertion.x - at.Y) * std::sin(right);
        EXPECT_GT(across, 1.5) << b.text; // beyond the bar
        EXPECT_LT(std::hypot(text->insertion.y - at.X, text->insertion.x - at.Y), 15.0) << b.text;
    }

    // A fitted view and the PDF sheet leave room for the break texts, which
    // reach farther than any station label.
    EXPECT_GT(views::LabelReachPx(planWindow->Canvas->font(), planWindow->Line(), overlay.equations),
              views::LabelReachPx(planWindow->Canvas->font(), planWindow->Line()));

    // The view (and the PNG and PDF, which paint through it) writes each text
    // starting just beyond its bar.
    for (const BreakCase &b : kBreaks) {
        const survey::StakePoint at = Staked(b.internal);
        CanvasViewport view;
        view.size = QSizeF(800, 600);
        view.centreE = at.Y;
        view.centreN = at.X;
        view.pixelsPerMetre = 4;
        TextRecorder recorder(QSize(800, 600));
        {
            QPainter p(&recorder);
            views::PaintPlan(p, planWindow->Line(), view, overlay);
        }
        const auto text = std::find_if(recorder.texts.begin(), recorder.texts.end(),
                                       [&](const TextRecorder::Text &t) { return t.text == QString::fromUtf8(b.text); });
        ASSERT_NE(text, recorder.texts.end()) << b.text;
        const QPointF centre = view.toScreen(at.X, at.Y);
        double nearest = 1e9;
        for (const QPointF &corner : text->box)
            nearest = std::min(nearest, std::hypot(corner.x() - centre.x(), corner.y() - centre.y()));
        EXPECT_GT(nearest, 12) << b.text; // the bar's half length
        EXPECT_LT(nearest, 25) << b.text;
    }
}

TEST_F(ViewEquationsTest, ProfileMarksEachBreakAtItsInternalStation)
{
    survey::TextTable &t = ProfileAcrossTheChains();
    const auto &data = profileViewWindow->Canvas->data();
    ASSERT_TRUE(data.has_value());
    const automation::LayeredDrawing d = views::ProfileDxfDrawing(t, *data, 500);
    for (const BreakCase &b : kBreaks) {
        // A line across the drawing at the break's station and its text just after it.
        const bool across = std::any_of(d.lines.begin(), d.lines.end(), [&](const automation::LayeredDrawing::Line &l) {
            return l.start.x == b.internal && l.end.x == b.internal && std::fabs(l.end.y - l.start.y) > 10;
        });
        EXPECT_TRUE(across) << b.text;
        const auto text = std::find_if(d.texts.begin(), d.texts.end(), [&](const automation::LayeredDrawing::Text &x) {
            return x.text == QString::fromUtf8(b.text);
        });
        ASSERT_NE(text, d.texts.end()) << b.text;
        EXPECT_GT(text->insertion.x, b.internal) << b.text;
        EXPECT_LT(text->insertion.x, b.internal + 1) << b.text; // a millimetre of paper at 1:500 is 0.5 m
    }
    // The view: the text starts 3 pixels after the break's line.
    const CanvasViewport view =
        CanvasViewport::Fit(data->bounds, QSizeF(1200, 600), 60, views::ProfileExaggeration);
    TextRecorder recorder(QSize(1200, 600));
    {
        QPainter p(&recorder);
        views::PaintProfile(p, t, *data, view, profileViewWindow->Canvas->overlay());
    }
    for (const BreakCase &b : kBreaks) {
        const auto text = std::find_if(recorder.texts.begin(), recorder.texts.end(),
                                       [&](const TextRecorder::Text &x) { return x.text == QString::fromUtf8(b.text); });
        ASSERT_NE(text, recorder.texts.end()) << b.text;
        const double x = view.toScreen(0, b.internal).x();
        EXPECT_NEAR(text->box.boundingRect().left(), x + 3, 0.5) << b.text;
    }
}

} // namespace
