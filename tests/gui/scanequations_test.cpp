// The batch check window across station equations: the result table, the
// statistics, the band list and the workbook give the route's displayed
// stations (tests/gui/equationchains.h), as they gave the internal ones.
#include "tests/gui/equationchains.h"
#include "tests/gui/scanrunwait.h"
#include "tests/gui/windowsfixture.h"
#include "tests/scanfixture.h"

#include "app/mainwindow.h"
#include "scan/scanresultmodel.h"
#include "scan/scanwindow.h"
#include "scan/stationchart.h"
#include "tests/gui/textrecorder.h"

#include "automation/workbook.h"
#include "automation/xlsxfile.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

namespace {

using ScanEquationsTest = WindowsTest;

// Runs the window over points at internal 190 and 210 and gives, per
// point, its station text and, per band, its two station texts.
struct Shown {
    QStringList stations;
    QStringList bands;    // the statistics table's first two columns, band by band
    QStringList bandList; // the band list's entries up to the point count
    QStringList bookStations;
    QStringList bookBands;
};

Shown RunOver(TFormscan &w, FakeDialogService &dialogs, const QTemporaryDir &dir, const QString &name,
              const std::vector<scanfixture::KnownPoint> &points = scanfixture::MakeScan(190, 20, 2, 3))
{
    Shown s;
    const QString file = dir.filePath(name + QStringLiteral(".csv"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(scanfixture::ToCsv(points)) < 0)
        return s;
    f.close();
    if (!w.LoadFile(file))
        return s;
    w.RunButton->click();
    if (!WaitForRun(w))
        return s;
    const ScanResultModel &m = w.Results();
    for (int r = 0; r < m.rowCount(); ++r)
        s.stations << m.rowTexts(r)[ScanResultModel::Station];
    const QAbstractItemModel *statistics = w.StatisticsView->model();
    for (int r = 0; r < w.BandBox->count(); ++r) {
        s.bands << statistics->index(r, 0).data().toString() + QLatin1Char('~') +
                       statistics->index(r, 1).data().toString();
        s.bandList << w.BandBox->itemText(r).section(QStringLiteral("　"), 0, 0);
    }
    const QString xlsx = dir.filePath(name + QStringLiteral(".xlsx"));
    dialogs.files = {xlsx};
    w.ExcelButton->click();
    const auto book = automation::ReadXlsx(xlsx);
    for (int r = 2; r <= m.rowCount() + 1; ++r)
        s.bookStations << book->sheet(0)->cell(r, ScanResultModel::Station + 1);
    for (int r = 2; r < w.BandBox->count() + 2; ++r)
        s.bookBands << book->sheet(1)->cell(r, 1) + QLatin1Char('~') + book->sheet(1)->cell(r, 2);
    return s;
}

TEST_F(ScanEquationsTest, StationsAreDisplayedInTheTableStatisticsAndWorkbook)
{
    QTemporaryDir dir;
    const Shown plain = RunOver(*Formscan, dialogs, dir, QStringLiteral("plain"));
    ASSERT_EQ(plain.stations, (QStringList{"190", "190", "190", "210", "210", "210"}));
    ASSERT_EQ(plain.bands, (QStringList{"K0+189.500~K0+190.500", "K0+209.500~K0+210.500"}));

    SetEquationChains(*equationWindow);
    const Shown across = RunOver(*Formscan, dialogs, dir, QStringLiteral("across"));
    // Internal 190 and 210 are displayed 240 on the first and second pass.
    const QStringList stations{"240(1)", "240(1)", "240(1)", "240(2)", "240(2)", "240(2)"};
    const QStringList bands{"K0+239.500(1)~K0+240.500(1)", "K0+239.500(2)~K0+240.500(2)"};
    EXPECT_EQ(across.stations, stations);
    EXPECT_EQ(across.bookStations, stations);
    EXPECT_EQ(across.bands, bands);
    EXPECT_EQ(across.bookBands, bands);
    EXPECT_EQ(across.bandList, (QStringList{"K0+239.500(1) ～ K0+240.500(1)", "K0+239.500(2) ～ K0+240.500(2)"}));

    // A table that does not read stops the run before it starts, naming its row.
    equationWindow->EquationTable().setCell(2, survey::EquationColumn::Ahead, QStringLiteral("abc"));
    dialogs.clear();
    Formscan->RunButton->click();
    EXPECT_FALSE(Formscan->Running());
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("断链表第2行"))) << dialogs.texts()[0].toStdString();
}

} // namespace

// The bands are cut in displayed stations: a band ends at a break's back
// station and the next begins at its ahead station, each end naming its pass
// in the repeated stretch; the chart's ticks stand at whole displayed stations.
TEST_F(ScanEquationsTest, BandsEndAtEachBreak)
{
    QTemporaryDir dir;
    std::vector<scanfixture::KnownPoint> points;
    for (double station : {99.8, 100.2, 199.9, 200.3})
        for (scanfixture::KnownPoint k : scanfixture::MakeScan(station, 1, 1, 3)) {
            k.name = QStringLiteral("P%1").arg(points.size() + 1);
            points.push_back(k);
        }
    SetEquationChains(*equationWindow);
    const Shown s = RunOver(*Formscan, dialogs, dir, QStringLiteral("breaks"), points);
    // Internal 99.8 and 100.2 are displayed 99.8 and 150.2; 199.9 and 200.3 are
    // 249.9 on the first pass over 230 .. 250 and 230.3 on the second.
    const QStringList bands{"K0+099.500~K0+100.000", "K0+150.000~K0+150.500", "K0+249.500(1)~K0+250.000(1)",
                            "K0+230.000(2)~K0+230.500(2)"};
    EXPECT_EQ(s.bands, bands);
    EXPECT_EQ(s.bookBands, bands);
    QStringList listed = bands;
    listed.replaceInStrings(QStringLiteral("~"), QStringLiteral(" ～ "));
    EXPECT_EQ(s.bandList, listed);

    // The chart runs from internal 99.5 to 200.5: ticks every 20 m of displayed
    // stations, which the segments after each break hold from 160 to 240.
    TextRecorder chart(QSize(900, 400));
    {
        QPainter p(&chart);
        PaintStationChart(p, QRectF(0, 0, 900, 400),
                          StationChartData{Formscan->Statistics(), Formscan->Results().tolerance(), 0, 0,
                                           Formscan->Results().equations()});
    }
    QStringList ticks;
    for (const QString &t : chart.strings())
        if (t.startsWith(QLatin1Char('K')))
            ticks << t;
    EXPECT_EQ(ticks, (QStringList{"K0+160.000", "K0+180.000", "K0+200.000", "K0+220.000", "K0+240.000(1)"}));
}
