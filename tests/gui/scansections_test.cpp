// The scan window judged on a section assignment: a scan across a section
// change reads the assignment file and its outlines, gives its statistics
// per band and section and per section type, and writes them into the
// report; leaving the assignment off gives the one-outline window back.
#include "tests/gui/scanrunwait.h"
#include "tests/gui/textrecorder.h"
#include "tests/gui/windowsfixture.h"
#include "tests/sectionfixture.h"

#include "app/windowregistry.h"
#include "road/roadtableswindow.h"
#include "scan/scanwindow.h"
#include "scan/scanreport.h"
#include "scan/scanresultmodel.h"
#include "scan/sectionplot.h"

#include "automation/xlsxfile.h"
#include "core/files/gridfile.h"
#include "core/line/elementtable.h"
#include "core/tunnel/scanstatstable.h"
#include "core/tunnel/sectionstatstable.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <vector>

using ScanSections = WindowsTest;

namespace {

using namespace sectionfixture;

// A on K0+100..K0+150 (Ⅴa), B on K0+150..K0+300 (Ⅳa), with no equations.
QString WriteAssignment(const QTemporaryDir &dir)
{
    SaveTable(OutlineA(), survey::ElementColumn::Count, dir.filePath(QStringLiteral("A.log")));
    SaveTable(OutlineB(), survey::ElementColumn::Count, dir.filePath(QStringLiteral("B.log")));
    QList<QStringList> rows = {survey::SectionAssignmentHeader(),
                               {"K0+100", "K0+150", "A.log", "Ⅴa", "0.45", "0.25", "0.1"},
                               {"K0+150", "K0+300", "B.log", "Ⅳa", "0.35", "0.2", "0.05"}};
    const QString path = dir.filePath(QStringLiteral("断面分配.txt"));
    SaveTable(rows, survey::AssignmentColumn::Count, path);
    return path;
}

// Points 0.12 m outside the excavation line of each section, on the arcs,
// at 148, 149 (A) and 151, 152 (B).
// The points as scan.csv, named P1, P2, ...
QString WriteScanFile(const QTemporaryDir &dir, const std::vector<survey::ScanPoint> &points)
{
    QByteArray text;
    int n = 0;
    for (const survey::ScanPoint &s : points)
        text += QStringLiteral("P%1,%2,%3,%4\n")
                    .arg(++n)
                    .arg(s.x, 0, 'f', 4)
                    .arg(s.y, 0, 'f', 4)
                    .arg(s.z, 0, 'f', 4)
                    .toUtf8();
    const QString path = dir.filePath(QStringLiteral("scan.csv"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
    return path;
}

QString WriteScan(const QTemporaryDir &dir)
{
    const World w;
    std::vector<survey::ScanPoint> points;
    for (const double station : {148.0, 149.0, 151.0, 152.0}) {
        const bool onA = station < 150;
        for (int i = 0; i <= 36; ++i) {
            const double phi = 0.05 + (kPi - 0.1) * i / 36;
            const Polar p = onA ? OnArc(kCentreA, kRadiusA + 0.8 + 0.12, phi) : OnArc(kWallB, kRadiusB + 0.6 + 0.12, phi);
            points.push_back(w.at(station, p.xn, p.yn));
        }
    }
    return WriteScanFile(dir, points);
}

QStringList HeaderOf(const QAbstractItemModel &m)
{
    QStringList h;
    for (int c = 0; c < m.columnCount(); ++c)
        h << m.headerData(c, Qt::Horizontal).toString();
    return h;
}

} // namespace

TEST_F(ScanSections, ReportGroupedBySectionTypeAndBackToOneOutline)
{
    QTemporaryDir dir;
    TFormscan *w = Formscan;
    ASSERT_TRUE(w->LoadFile(WriteScan(dir)));
    EXPECT_FALSE(w->LayerBox->isEnabled());
    dialogs.files = {WriteAssignment(dir)};
    w->SectionsButton->click();
    EXPECT_EQ(w->SectionsLabel->text(), QStringLiteral("断面分配.txt（2 段）"));
    ASSERT_TRUE(w->LayerBox->isEnabled());
    EXPECT_EQ(w->LayerBox->currentText(), QStringLiteral("开挖轮廓线"));

    w->RunButton->click();
    ASSERT_TRUE(WaitForRun(*w));
    ASSERT_EQ(w->Results().rowCount(), 4 * 37);
    for (const survey::ScanResult &r : w->Results().results())
        ASSERT_NEAR(r.amount, 0.12, kMillimetre) << r.failure.toStdString();
    ASSERT_NE(w->SectionStatistics(), nullptr);
    EXPECT_TRUE(w->StatusLabel->text().contains(QStringLiteral("判断层：开挖轮廓线，侵限 0，未分配断面 0")))
        << w->StatusLabel->text().toStdString();

    // Statistics per band and section, its outline and class beside each band.
    const QAbstractItemModel *stats = w->StatisticsView->model();
    EXPECT_EQ(HeaderOf(*stats), survey::SectionStatisticsHeader());
    EXPECT_EQ(stats->index(0, 0).data().toString(), QStringLiteral("K0+147.500"));
    EXPECT_EQ(stats->index(0, 2).data().toString(), QStringLiteral("A.log"));
    EXPECT_EQ(stats->index(2, 3).data().toString(), QStringLiteral("Ⅳa"));
    // And per section type, in a tab of its own.
    const int typeTab = w->Tabs->indexOf(w->SectionTypeView);
    ASSERT_GE(typeTab, 0);
    EXPECT_EQ(w->Tabs->tabText(typeTab), QStringLiteral("断面类型统计"));
    const QAbstractItemModel *types = w->SectionTypeView->model();
    ASSERT_EQ(types->rowCount(), 2);
    EXPECT_EQ(types->index(0, 0).data().toString(), QStringLiteral("A.log"));
    EXPECT_EQ(types->index(1, 2).data().toString(), QStringLiteral("150"));
    EXPECT_EQ(types->index(1, 5).data().toString(), QStringLiteral("74"));

    // Each band is drawn on its own section's excavation line: B's first
    // point lies at its right foot, 6.6 m right of the axis.
    w->BandBox->setCurrentIndex(2);
    const QList<QPointF> &outline = w->Plot->plotData().outline;
    ASSERT_FALSE(outline.isEmpty());
    EXPECT_NEAR(outline.front().x(), kRadiusB + 0.6, 1e-6);

    const QString xlsx = dir.filePath(QStringLiteral("r.xlsx"));
    dialogs.files = {xlsx};
    w->ExcelButton->click();
    const auto book = automation::ReadXlsx(xlsx);
    ASSERT_EQ(book->sheetCount(), 4);
    EXPECT_EQ(book->sheet(1)->cell(1, 3), QStringLiteral("断面轮廓"));
    EXPECT_EQ(book->sheet(2)->name(), QStringLiteral("断面类型统计"));
    EXPECT_EQ(book->sheet(2)->cell(3, 2), QStringLiteral("Ⅳa"));

    // The PDF's first page names the layer and gives a line per section type.
    ScanReportData report;
    report.statistics = w->Statistics();
    report.sections = {w->SectionStatistics(), nullptr, QStringLiteral("开挖轮廓线"), QStringLiteral("断面分配.txt")};
    TextRecorder page(QSize(1600, 1100));
    {
        QPainter painter(&page);
        PaintScanReportFirstPage(painter, QRectF(0, 0, 1600, 1100), report);
    }
    const QString texts = page.strings().join('\n');
    EXPECT_TRUE(texts.contains(QStringLiteral("断面分配表：断面分配.txt　　判断层：开挖轮廓线"))) << texts.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Ⅳa（B.log）：分配 150 m，断面 2，测点 74，超限 74"))) << texts.toStdString();
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    dialogs.files = {pdf};
    w->PdfButton->click();
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.read(4), QByteArray("%PDF"));

    // Without the assignment the window is the one-outline window again.
    w->NoSectionsButton->click();
    EXPECT_FALSE(w->LayerBox->isEnabled());
    w->RunButton->click();
    ASSERT_TRUE(WaitForRun(*w));
    EXPECT_EQ(w->SectionStatistics(), nullptr);
    EXPECT_EQ(w->Tabs->indexOf(w->SectionTypeView), -1);
    EXPECT_EQ(HeaderOf(*w->StatisticsView->model()), survey::ScanStatisticsHeader());
}

// Each point's row names its section and intrusion: A's points at 149 lie
// 0.05 m inside the design inner outline (侵入净空), 0.2 m outside it, within
// the 0.45 m lining (侵入二衬), and 0.12 m beyond the excavation line; B's at
// 151 likewise against its own outline and 0.35 m lining; a point at 90, no
// range's, has none. The workbook's result sheet holds the same texts.
TEST_F(ScanSections, EachPointsRowNamesItsSectionAndIntrusion)
{
    QTemporaryDir dir;
    const World world;
    struct Planted {
        double station;
        double fromInner; // radial, m, + outside the design inner outline
        const char *outline, *supportClass, *intrusion;
    };
    const Planted planted[] = {
        {149, -0.05, "A.log", "Ⅴa", "侵入净空"}, {149, 0.2, "A.log", "Ⅴa", "侵入二衬"}, {149, 0.92, "A.log", "Ⅴa", ""},
        {151, -0.05, "B.log", "Ⅳa", "侵入净空"}, {151, 0.2, "B.log", "Ⅳa", "侵入二衬"}, {151, 0.72, "B.log", "Ⅳa", ""},
        {90, 0.92, "", "", ""}};
    std::vector<survey::ScanPoint> points;
    for (const Planted &p : planted) {
        const bool onB = p.station > 150;
        const Polar at = onB ? OnArc(kWallB, kRadiusB + p.fromInner, 1.2) : OnArc(kCentreA, kRadiusA + p.fromInner, 1.2);
        points.push_back(world.at(p.station, at.xn, at.yn));
    }
    TFormscan *w = Formscan;
    ASSERT_TRUE(w->LoadFile(WriteScanFile(dir, points)));
    ASSERT_TRUE(w->LoadSections(WriteAssignment(dir)));
    w->RunButton->click();
    ASSERT_TRUE(WaitForRun(*w));
    const ScanResultModel &m = w->Results();
    ASSERT_EQ(m.rowCount(), 7);
    const QStringList sectionColumns{QStringLiteral("断面轮廓"), QStringLiteral("衬砌类型"), QStringLiteral("侵限")};
    EXPECT_EQ(HeaderOf(m), m.headerTexts());
    ASSERT_EQ(m.headerTexts().mid(ScanResultModel::ColumnCount), sectionColumns);
    const QString xlsx = dir.filePath(QStringLiteral("r.xlsx"));
    dialogs.files = {xlsx};
    w->ExcelButton->click();
    const auto book = automation::ReadXlsx(xlsx);
    const auto *sheet = book->sheet(0);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(sheet->cell(1, ScanResultModel::ColumnCount + c + 1), sectionColumns[c]);
    for (int r = 0; r < 7; ++r) {
        const QStringList expected{QString::fromUtf8(planted[r].outline), QString::fromUtf8(planted[r].supportClass),
                                   QString::fromUtf8(planted[r].intrusion)};
        EXPECT_EQ(m.rowTexts(r).mid(ScanResultModel::ColumnCount), expected) << r << m.rowTexts(r).join(',').toStdString();
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(sheet->cell(r + 2, ScanResultModel::ColumnCount + c + 1), expected[c]) << r;
    }
    EXPECT_EQ(m.results()[6].verdict, survey::ScanVerdict::Failed);
    EXPECT_NEAR(m.results()[2].amount, 0.12, kMillimetre);

    // Back on the one outline the table has its ten columns again.
    w->NoSectionsButton->click();
    w->RunButton->click();
    ASSERT_TRUE(WaitForRun(*w));
    EXPECT_EQ(m.columnCount(), ScanResultModel::ColumnCount);
    EXPECT_EQ(m.rowTexts(0).size(), ScanResultModel::ColumnCount);
}

TEST_F(ScanSections, AnAssignmentThatDoesNotReadIsShownAndNotTaken)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("坏.txt"));
    SaveTable({survey::SectionAssignmentHeader(), {"K0+100", "K0+050", "A.log", "Ⅴa", "0.45", "0.25", "0.1"}},
              survey::AssignmentColumn::Count, path);
    dialogs.files = {path};
    Formscan->SectionsButton->click();
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_TRUE(dialogs.shown.back().text.contains(QStringLiteral("第1行“终点里程”"))) << dialogs.shown.back().text.toStdString();
    EXPECT_EQ(Formscan->SectionsLabel->text(), QStringLiteral("未选用，按一键计算的断面"));
    EXPECT_FALSE(Formscan->LayerBox->isEnabled());
}

// A row that turns its section with the road takes the tilt from the road
// tables window: its full 4 % superelevation falling to the right turns A
// by atan(-0.04) about the origin, and points planted 0.12 m outside the
// turned excavation line are judged so.
TEST_F(ScanSections, ASectionTurnedWithTheRoadTablesSuperelevation)
{
    QTemporaryDir dir;
    SaveTable(OutlineA(), survey::ElementColumn::Count, dir.filePath(QStringLiteral("A.log")));
    const QString assignment = dir.filePath(QStringLiteral("旋转.txt"));
    SaveTable({survey::SectionAssignmentHeader(), {"K0+100", "K0+150", "A.log", "Ⅴa", "0.45", "0.25", "0.1", "", "", "是"}},
              survey::AssignmentColumn::Count, assignment);
    roadTablesWindow->SuperelevationTable().setRowTexts(1, {"JD1", "0", "10", "340", "350", "4", "-4", "", "", "", ""});

    const World w;
    const double theta = std::atan(-0.04);
    std::vector<survey::ScanPoint> points;
    for (int i = 0; i < 20; ++i) {
        const Polar p = OnArc(kCentreA, kRadiusA + 0.8 + 0.12, 0.2 + 0.14 * i);
        points.push_back(w.at(120, p.xn * std::cos(theta) + p.yn * std::sin(theta),
                              p.yn * std::cos(theta) - p.xn * std::sin(theta)));
    }
    TFormscan *w2 = Formscan;
    ASSERT_TRUE(w2->LoadFile(WriteScanFile(dir, points)));
    ASSERT_TRUE(w2->LoadSections(assignment));
    w2->RunButton->click();
    ASSERT_TRUE(WaitForRun(*w2));
    ASSERT_EQ(w2->Results().rowCount(), 20);
    for (const survey::ScanResult &r : w2->Results().results())
        EXPECT_NEAR(r.amount, 0.12, kMillimetre) << r.failure.toStdString();
}
