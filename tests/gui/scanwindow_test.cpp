// The batch check window: open with preview, run in the background, result
// table, filters and tolerance, statistics, and the three report files.
#include "tests/gui/windowsfixture.h"
#include "tests/scanfixture.h"
#include "tests/xlsxparts.h"

#include "app/mainwindow.h"
#include "scan/scanresultmodel.h"
#include "scan/scanwindow.h"

#include "automation/dxffile.h"
#include "automation/xlsxfile.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QKeyEvent>
#include <QTableView>
#include <QTemporaryDir>

using ScanWindow = WindowsTest;

namespace {

// Lets the window's run finish; false when it takes longer than the limit.
bool WaitForRun(const TFormscan &w)
{
    constexpr int kLimitMilliseconds = 240000; // a loaded two-core machine
    QElapsedTimer t;
    t.start();
    while (w.Running() && t.elapsed() < kLimitMilliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return !w.Running();
}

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
    EXPECT_TRUE(w->StatusLabel->text().contains(QStringLiteral("，%1 点未算。").arg(kPoints - checked)))
        << w->StatusLabel->text().toStdString();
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
    EXPECT_EQ(dialogs.shown.last().text, QStringLiteral("计算已取消"));
    EXPECT_EQ(dialogs.shown.last().caption, QStringLiteral("提示"));
    EXPECT_FALSE(QFile::exists(xlsx));
    EXPECT_TRUE(w->ExcelButton->isEnabled());
    EXPECT_TRUE(w->RunButton->isEnabled());

    // Without Esc the same export writes the file.
    dialogs.files = {xlsx};
    w->ExcelButton->click();
    EXPECT_TRUE(QFile::exists(xlsx));
}
