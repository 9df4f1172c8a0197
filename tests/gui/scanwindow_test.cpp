// The batch check window: open with preview, run in the background, result
// table, filters and tolerance, statistics, and the three report files.
#include "tests/gui/scanrunwait.h"
#include "tests/gui/windowsfixture.h"
#include "tests/scanfixture.h"
#include "tests/xlsxparts.h"

#include "app/mainwindow.h"
#include "scan/scancolours.h"
#include "scan/scanreport.h"
#include "scan/scanresultmodel.h"
#include "scan/scanwindow.h"
#include "scan/sectionplot.h"
#include "scan/stationchart.h"

#include "core/base/calcerror.h"
#include "core/designdata/exampletables.h"

#include "automation/dxffile.h"
#include "automation/xlsxfile.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QKeyEvent>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>

using ScanWindow = WindowsTest;

namespace {

int ShownRows(const TFormscan &w) { return w.ResultView->model()->rowCount(); }

// Writes the points as scan.csv in dir and opens that file in the window.
bool OpenScan(TFormscan &w, const QTemporaryDir &dir, const std::vector<scanfixture::KnownPoint> &points)
{
    const QString file = dir.filePath(QStringLiteral("scan.csv"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(scanfixture::ToCsv(points)) < 0)
        return false;
    f.close();
    return w.LoadFile(file);
}

} // namespace

TEST_F(ScanWindow, OpenRunFilterAndReport)
{
    QTemporaryDir dir;
    // A header, 2 stations of 11 points, a short line and a line with a letter O for a zero.
    const auto known = scanfixture::MakeScan(60.2, 20, 2, 11);
    QByteArray text = "点名 X Y Z\n" + scanfixture::ToCsv(known).replace(',', ' ');
    text += "bad 404500.1 598100.2\nP9 404500.1 5981O0.2 283\n";
    const QString file = dir.filePath(QStringLiteral("scan.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    Form1->findChild<QAction *>(QStringLiteral("N19"))->trigger();
    EXPECT_TRUE(Formscan->isVisible());
    TFormscan *w = Formscan;
    dialogs.files = {file};
    w->OpenButton->click();
    EXPECT_EQ(w->SeparatorBox->currentText(), QStringLiteral("空格"));
    EXPECT_EQ(w->SkipLines->value(), 1);
    EXPECT_EQ(w->NameColumn->value(), 1);
    EXPECT_TRUE(w->Preview->toPlainText().startsWith(QStringLiteral("点名 X Y Z")));

    w->RunButton->click();
    EXPECT_TRUE(w->Running());
    EXPECT_FALSE(w->RunButton->isEnabled());
    ASSERT_TRUE(WaitForRun(*w));
    EXPECT_EQ(w->Progress->value(), w->Progress->maximum());
    EXPECT_TRUE(w->RunButton->isEnabled());

    ASSERT_EQ(w->Results().rowCount(), 22);
    ASSERT_EQ(w->BadLines().size(), 2u);
    EXPECT_EQ(w->BadLines()[0].line, 24);
    EXPECT_EQ(w->BadLines()[1].line, 25);
    EXPECT_TRUE(w->BadLineList->toPlainText().contains(QStringLiteral("第25行")));
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_TRUE(dialogs.shown.back().text.contains(QStringLiteral("2 行")));

    int over = 0, beyond = 0;
    for (const auto &k : known) {
        over += k.amount > 0 ? 1 : 0;
        beyond += (k.amount > 0.1 || k.amount < 0) ? 1 : 0;
    }
    w->FilterBox->setCurrentIndex(1); // 超挖
    EXPECT_EQ(ShownRows(*w), over);
    w->FilterBox->setCurrentIndex(5); // 超限
    EXPECT_EQ(ShownRows(*w), beyond);
    // Allow 20 mm under-break: the -12 mm points pass now.
    w->UnderTolerance->setValue(20);
    int beyondNow = 0;
    for (const auto &k : known)
        beyondNow += (k.amount > 0.1 || k.amount < -0.020) ? 1 : 0;
    EXPECT_EQ(ShownRows(*w), beyondNow);
    EXPECT_LT(beyondNow, beyond);
    EXPECT_EQ(w->Statistics().total.failing, beyondNow);

    // Sorting by amount reads the numbers, not the texts.
    w->FilterBox->setCurrentIndex(0);
    w->ResultView->sortByColumn(ScanResultModel::Amount, Qt::DescendingOrder);
    const QAbstractItemModel *m = w->ResultView->model();
    EXPECT_EQ(m->index(0, ScanResultModel::Amount).data().toString(), QStringLiteral("0.315"));

    // One band per station; stepping moves through them.
    EXPECT_EQ(w->BandBox->count(), 2);
    w->NextButton->click();
    EXPECT_EQ(w->BandBox->currentIndex(), 1);
    EXPECT_FALSE(w->NextButton->isEnabled());

    const QString xlsx = dir.filePath(QStringLiteral("r.xlsx"));
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    const QString dxf = dir.filePath(QStringLiteral("r.dxf"));
    dialogs.files = {xlsx, pdf, dxf};
    w->ExcelButton->click();
    w->PdfButton->click();
    w->DxfButton->click();

    const auto book = automation::ReadXlsx(xlsx);
    ASSERT_EQ(book->sheetCount(), 3);
    EXPECT_EQ(book->sheet(0)->usedRows(), 23);
    EXPECT_EQ(book->sheet(0)->cell(1, 9), QStringLiteral("超欠挖(m)"));
    // Amounts are stored as numbers.
    const auto types = CellTypes(ZipPart(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_TRUE(types.value(QStringLiteral("I2")).isEmpty() || types.value(QStringLiteral("I2")) == "n");
    EXPECT_EQ(book->sheet(1)->cell(1, 1), QStringLiteral("起点里程"));
    EXPECT_EQ(book->sheet(2)->cell(2, 1), QStringLiteral("24"));

    QFile p(pdf);
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    EXPECT_TRUE(p.read(4) == "%PDF");
    QFile d(dxf);
    ASSERT_TRUE(d.open(QIODevice::ReadOnly));
    const QByteArray drawing = d.readAll();
    EXPECT_EQ(drawing.count("\r\nPOINT\r\n"), 22);
    EXPECT_TRUE(drawing.contains("ANSI_936"));
    // Easting across, northing up, as the CAD program shows a plan.
    const automation::Drawing back = automation::ReadDxf(dxf);
    ASSERT_EQ(back.points.size(), 22);
    EXPECT_EQ(back.points.first().x, w->Results().points().front().y);
    EXPECT_EQ(back.points.first().y, w->Results().points().front().x);
}

TEST_F(ScanWindow, CancelStopsTheRun)
{
    QTemporaryDir dir;
    TFormscan *w = Formscan;
    ASSERT_TRUE(OpenScan(*w, dir, scanfixture::MakeScan(30, 1, 40, 50)));
    w->RunButton->click();
    w->CancelButton->click();
    ASSERT_TRUE(WaitForRun(*w));
    EXPECT_TRUE(w->StatusLabel->text().startsWith(QStringLiteral("计算已取消"))) << w->StatusLabel->text().toStdString();
    EXPECT_LT(w->Statistics().total.count, 2000);
}

TEST_F(ScanWindow, EscStopsTheRun)
{
    QTemporaryDir dir;
    constexpr int kPoints = 200 * 50;
    TFormscan *w = Formscan;
    ASSERT_TRUE(OpenScan(*w, dir, scanfixture::MakeScan(30, 1, 200, 50)));
    w->RunButton->click();
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    ASSERT_TRUE(WaitForRun(*w));
    EXPECT_TRUE(w->StatusLabel->text().startsWith(QStringLiteral("计算已取消"))) << w->StatusLabel->text().toStdString();
    EXPECT_LT(w->Statistics().total.count, kPoints);
    // The points never reached are left out, not counted as failures.
    const int checked = w->Results().rowCount();
    EXPECT_EQ(w->Statistics().failed, 0);
    // Esc may land while the file is still being read (a slow machine): then
    // the count of the points left is unknown and none is given.
    const QString left = checked > 0 || w->StatusLabel->text().contains(QStringLiteral("点未算"))
                             ? QStringLiteral("，%1 点未算。").arg(kPoints - checked)
                             : QStringLiteral("，点文件未读完。");
    EXPECT_TRUE(w->StatusLabel->text().contains(left)) << w->StatusLabel->text().toStdString();
    // Outside a run Esc changes nothing: the next run goes through.
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCoreApplication::processEvents();
    w->RunButton->click();
    ASSERT_TRUE(WaitForRun(*w));
    EXPECT_EQ(w->Statistics().total.count + w->Statistics().outside + w->Statistics().failed, kPoints);
}

TEST_F(ScanWindow, EscStopsTheWorkbookExportBeforeAnyFile)
{
    QTemporaryDir dir;
    TFormscan *w = Formscan;
    ASSERT_TRUE(OpenScan(*w, dir, scanfixture::MakeScan(60.2, 20, 2, 11)));
    w->RunButton->click();
    ASSERT_TRUE(WaitForRun(*w));

    const QString xlsx = dir.filePath(QStringLiteral("r.xlsx"));
    dialogs.clear();
    dialogs.files = {xlsx};
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    w->ExcelButton->click();
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.shown.last().text, QStringLiteral("导出已取消，未写入文件"));
    EXPECT_EQ(dialogs.shown.last().caption, QStringLiteral("提示"));
    EXPECT_FALSE(QFile::exists(xlsx));
    EXPECT_TRUE(w->ExcelButton->isEnabled());
    EXPECT_TRUE(w->RunButton->isEnabled());

    // Without Esc the same export writes the file, and says so; so do the others.
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    const QString dxf = dir.filePath(QStringLiteral("r.dxf"));
    dialogs.clear();
    dialogs.files = {xlsx, pdf, dxf};
    w->ExcelButton->click();
    w->PdfButton->click();
    w->DxfButton->click();
    EXPECT_TRUE(QFile::exists(xlsx));
    EXPECT_EQ(dialogs.texts().count(QStringLiteral("导出完成")), 3) << dialogs.texts().join('|').toStdString();
}

// Esc is heard while the workbook's file is made, after its rows were built:
// the step is called there too, and a step that throws leaves no file.
TEST(ScanReport, WorkbookStopsWhileItsFileIsMade)
{
    QTemporaryDir dir;
    const auto known = scanfixture::MakeScan(30, 1, 100, 50); // 5,000 points
    std::vector<survey::ScanPoint> points;
    std::vector<survey::ScanResult> results;
    for (const auto &k : known) {
        points.push_back({static_cast<int>(points.size()) + 1, k.name, k.x, k.y, k.z});
        survey::ScanResult r;
        r.verdict = k.amount > 0 ? survey::ScanVerdict::Over : survey::ScanVerdict::Under;
        r.amount = k.amount;
        r.station = k.station;
        results.push_back(r);
    }
    ScanReportData data;
    data.points = &points;
    data.results = &results;
    data.statistics = survey::ComputeScanStatistics(results, data.tolerance);
    int calls = 0;
    data.step = [&calls] { ++calls; };
    const QString path = dir.filePath(QStringLiteral("r.xlsx"));
    WriteScanWorkbook(data, path);
    ASSERT_TRUE(QFile::exists(path));
    const int rowSteps = (static_cast<int>(points.size()) + ReportStepRows - 1) / ReportStepRows;
    ASSERT_GT(calls, rowSteps); // some steps come while the file is made

    const QString stopped = dir.filePath(QStringLiteral("stopped.xlsx"));
    int left = rowSteps + 1;
    data.step = [&left] {
        if (--left == 0)
            throw survey::CalcError(QStringLiteral("stop"));
    };
    EXPECT_THROW(WriteScanWorkbook(data, stopped), survey::CalcError);
    EXPECT_FALSE(QFile::exists(stopped));
}

// The workbook written row after row holds the cells of the one built whole
// in memory, as a spreadsheet reads them back: every sheet, cell and number,
// the active sheet and cell. Points of every verdict, a name that reads as a
// number, and bad lines. SURVEYCALC_DIFF_POINTS (times 13, up to 190,000:
// the reader takes two million cells) for a run by hand.
TEST(ScanReport, StreamedWorkbookHoldsTheCellsOfTheWholeOne)
{
    QTemporaryDir dir;
    const char *setting = std::getenv("SURVEYCALC_DIFF_POINTS");
    const long long wanted = std::min(190000LL, 13 * (setting && *setting ? std::atoll(setting) : 150));
    const auto known = scanfixture::MakeScan(30, 0.01, static_cast<int>(std::max(1LL, wanted / 50)), 50); // 1,950 points
    std::vector<survey::ScanPoint> points;
    std::vector<survey::ScanResult> results;
    for (const auto &k : known) {
        const int i = static_cast<int>(points.size());
        points.push_back({i + 1, i % 7 == 0 ? QStringLiteral("1e3") : k.name, k.x, k.y, k.z});
        survey::ScanResult r;
        r.verdict = i % 11 == 0 ? survey::ScanVerdict::Outside
            : i % 13 == 0       ? survey::ScanVerdict::Failed
            : k.amount > 0      ? survey::ScanVerdict::Over
                                : survey::ScanVerdict::Under;
        if (r.checked()) {
            r.amount = k.amount;
            r.station = k.station;
            r.routeOffset = k.y - points.back().y;
        }
        if (r.verdict == survey::ScanVerdict::Failed)
            r.failure = QStringLiteral("点不在线路范围内");
        results.push_back(r);
    }
    const std::vector<survey::BadLine> bad = {{3, QStringLiteral("a,1"), QStringLiteral("列数不足")},
                                              {9, QStringLiteral("b,x,2,3"), QStringLiteral("不是数字")}};
    ScanReportData data;
    data.points = &points;
    data.results = &results;
    data.badLines = &bad;
    data.statistics = survey::ComputeScanStatistics(results, data.tolerance);
    const QString streamed = dir.filePath(QStringLiteral("streamed.xlsx"));
    const QString whole = dir.filePath(QStringLiteral("whole.xlsx"));
    WriteScanWorkbook(data, streamed);
    automation::WriteXlsx(*ScanWorkbook(data), whole);
    const auto a = automation::ReadXlsx(streamed);
    const auto b = automation::ReadXlsx(whole);
    ASSERT_EQ(a->sheetCount(), 3);
    ASSERT_EQ(a->sheetCount(), b->sheetCount());
    EXPECT_EQ(a->activeSheetIndex(), b->activeSheetIndex());
    for (int i = 0; i < a->sheetCount(); ++i) {
        const automation::Worksheet &x = *a->sheet(i);
        const automation::Worksheet &y = *b->sheet(i);
        EXPECT_EQ(x.name(), y.name());
        ASSERT_EQ(x.usedRows(), y.usedRows()) << i;
        ASSERT_EQ(x.usedColumns(), y.usedColumns()) << i;
        EXPECT_EQ(x.activeCell().row, y.activeCell().row);
        EXPECT_EQ(x.activeCell().column, y.activeCell().column);
        for (int r = 1; r <= x.usedRows(); ++r)
            ASSERT_EQ(x.rowTexts(r), y.rowTexts(r)) << x.name().toStdString() << " row " << r;
    }
    EXPECT_EQ(a->sheet(0)->usedRows(), static_cast<int>(points.size()) + 1);
    EXPECT_EQ(a->sheet(2)->rowTexts(3), QStringList({"9", QStringLiteral("不是数字"), "b,x,2,3"}));
}

// The chart's bars are as wide as their bands along the station axis and stay
// inside the frame: three 1 m bands 50 m apart take a few per cent of it.
TEST(ScanReport, ChartBarsAreAsWideAsTheirBands)
{
    survey::ScanStatistics s;
    for (double at : {0.0, 50.0, 100.0}) {
        survey::BandStatistics b;
        b.from = at - 0.5;
        b.to = at + 0.5;
        b.count = b.over = 1;
        b.maxOver = 0.05;
        b.maxUnder = 0.0;
        s.bands.push_back(b);
    }
    const QRectF area(0, 0, 900, 400);
    QImage image(area.size().toSize(), QImage::Format_RGB32);
    QPainter painter(&image);
    PaintStationChart(painter, area, {s, survey::ScanTolerance{}, 0, 0});
    painter.end();
    const QRectF frame = StationChartFrame(area);
    int columns = 0;
    for (int x = 0; x < image.width(); ++x) {
        bool bar = false;
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y) != scanlook::PassColour)
                continue;
            bar = true;
            EXPECT_TRUE(frame.contains(QPointF(x + 0.5, y + 0.5))) << x << ',' << y;
        }
        columns += bar ? 1 : 0;
    }
    // Each band is frame.width() / 101 wide; its bar covers most of it.
    const double bandPixels = frame.width() / 101.0;
    EXPECT_GE(columns, 3 * static_cast<int>(bandPixels * 0.5));
    EXPECT_LE(columns, 3 * static_cast<int>(bandPixels + 2));
}

// The label at the worst point of a section stays on the page, even at a
// wall near the page's edge.
TEST(ScanReport, WorstPointLabelStaysOnThePage)
{
    const QList<QPointF> outline = SampleOutline(*survey::MakeExampleSectionTable());
    ASSERT_FALSE(outline.isEmpty());
    QPointF wall = outline.front();
    for (const QPointF &q : outline)
        if (q.x() > wall.x())
            wall = q;
    SectionPlotData d;
    d.outline = outline;
    d.allowance = OffsetOutline(outline, 1.0);
    d.dots.push_back({wall, scanlook::AllowanceColour});
    d.notes.push_back({wall, QStringLiteral("最大超挖 0.315m"), scanlook::AllowanceColour});
    // An A4 landscape page at the report's 150 dpi, less its margins.
    const QRectF page(0, 0, 1612, 1098);
    QImage image(page.size().toSize(), QImage::Format_RGB32);
    QPainter painter(&image);
    PaintSectionPlot(painter, page, d);
    painter.end();
    // Right of the plot's frame nothing but white: no text runs out there.
    constexpr int kMargin = 28; // the plot's side margin, pixels
    for (int x = image.width() - kMargin; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << x << ',' << y;
}

// A site laptop's screen is 768 pixels high: the window opens within it,
// title bar included, and its layout asks no more; the preview table shows
// several of the file's rows, and the statistics name stations as the band
// list does.
TEST_F(ScanWindow, FitsALaptopScreenAndShowsThePreviewRows)
{
    constexpr int kScreenHeight = 768;
    constexpr int kTitleBar = 40; // a generous title bar
    TFormscan *w = Formscan;
    QTemporaryDir dir;
    ASSERT_TRUE(OpenScan(*w, dir, scanfixture::MakeScan(60.2, 20, 2, 11)));
    w->show();
    QCoreApplication::processEvents();
    EXPECT_LE(w->height() + kTitleBar, kScreenHeight);
    EXPECT_LE(w->minimumSizeHint().height(), w->height());
    ASSERT_GE(w->PreviewTable->rowCount(), 4);
    EXPECT_GE(w->PreviewTable->viewport()->height(), 4 * w->PreviewTable->rowHeight(0));

    w->RunButton->click();
    ASSERT_TRUE(WaitForRun(*w));
    ASSERT_EQ(w->BandBox->count(), 2);
    const QAbstractItemModel *statistics = w->StatisticsView->model();
    const QString from = statistics->index(0, 0).data().toString();
    EXPECT_EQ(from, QStringLiteral("K0+059.500"));
    EXPECT_TRUE(w->BandBox->itemText(0).startsWith(from + QStringLiteral(" ～ "))) << w->BandBox->itemText(0).toStdString();
    w->hide();
}
