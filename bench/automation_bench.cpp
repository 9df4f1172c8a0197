// The workbook at the size of a batch stake-out at interval 0.01 over the
// example table: 35,714 data rows of 9 cells under a header row.
//   BM_WriteSheetModel          cells into a sheet, no window
//   BM_WriteThroughWorkbookWindow  ExcelPutCell into the built-in workbook
//                               with its window shown, pending events run
//                               once per row as the batch does
//   BM_SaveXlsx / BM_ReadXlsx   the filled workbook as an .xlsx file
//   BM_BatchStakeOutInterval001 the main window's "输出到Ecxcel" at interval
//                               0.01 over the example table, into the built-in
//                               workbook with its window shown
//   BM_SaveBatchStakeOutXlsx    the workbook that batch wrote, saved as .xlsx
#include "office/builtinoffice.h"
#include "widgets/officecalls.h"
#include "office/workbookwindow.h"
#include "automation/xlsxfile.h"
#include "core/base/numberformat.h"
#include "widgets/dialogservice.h"
#include "app/mainwindow.h"
#include "app/windowregistry.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace automation;

namespace {

// Counts the messages a run shows; answers every dialog with "cancel".
class CountingDialogs : public DialogService {
public:
    int shown = 0;
    void message(const QString &) override { ++shown; }
    void messageBox(QWidget *, const QString &, const QString &) override { ++shown; }
    bool question(QWidget *, const QString &, const QString &) override { return true; }
    void errorReport(const QString &) override { ++shown; }
    QString openFileName(QWidget *, const FileDialogOptions &) override { return {}; }
    QString saveFileName(QWidget *, const FileDialogOptions &) override { return {}; }
    std::optional<QString> inputText(QWidget *, const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
};

constexpr int DataRows = 35714;
constexpr int Columns = 9;
// The order in which the batch writes the cells of a row.
constexpr int CellOrder[Columns] = {6, 7, 4, 5, 2, 3, 1, 8, 9};

// Texts like the batch's: stations, stake coordinates, azimuths, elevations.
const QList<QStringList> &RowTexts()
{
    static const QList<QStringList> rows = [] {
        QList<QStringList> texts;
        texts.append({QStringLiteral("里程"), QStringLiteral("0m左边桩X坐标"), QStringLiteral("0m左边桩Y坐标"),
                      QStringLiteral("0m右边桩X坐标"), QStringLiteral("0m右边桩Y坐标"), QStringLiteral("线切角(度)"),
                      QStringLiteral("线切角(度分秒)"), QStringLiteral("里程"), QStringLiteral("高程")});
        for (int k = 0; k < DataRows; ++k) {
            const double station = k * 0.01;
            const double azimuth = 62.3213055555556 + k * 1e-5;
            const QString x = survey::FormatGeneral(survey::Round3(404425.53 + station * 0.5));
            const QString y = survey::FormatGeneral(survey::Round3(598037.754 + station * 0.88));
            texts.append({survey::FormatGeneral(station), x, y, x, y, survey::FormatGeneral(azimuth),
                          survey::DmsSymbolsText(survey::DegreesToDms(azimuth)), survey::FormatGeneral(station),
                          survey::FormatGeneral(12.345678 + station * 0.003)});
        }
        return texts;
    }();
    return rows;
}

void Fill(Worksheet &sheet)
{
    const QList<QStringList> &rows = RowTexts();
    for (int r = 0; r < rows.size(); ++r)
        for (int c : CellOrder)
            sheet.setCell(r + 1, c, rows[r][c - 1]);
}

void BM_WriteSheetModel(benchmark::State &state)
{
    RowTexts();
    for (auto _ : state) {
        Worksheet sheet(QStringLiteral("Sheet1"));
        Fill(sheet);
        benchmark::DoNotOptimize(sheet.usedRows());
    }
}
BENCHMARK(BM_WriteSheetModel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WriteThroughWorkbookWindow(benchmark::State &state)
{
    const QList<QStringList> &rows = RowTexts();
    CountingDialogs dialogs;
    BuiltInOffice office(dialogs);
    office.workbookWindow().resize(1000, 640);
    for (auto _ : state) {
        ExcelOpenWorkbook(office.spreadsheet());
        for (int r = 0; r < rows.size(); ++r) {
            QCoreApplication::processEvents();
            for (int c : CellOrder)
                ExcelPutCell(office.spreadsheet(), dialogs, rows[r][c - 1], r + 1, c);
        }
        QCoreApplication::processEvents();
        state.PauseTiming();
        office.workbooks().close(office.workbooks().activeWorkbook());
        state.ResumeTiming();
    }
    if (dialogs.shown != 0)
        state.SkipWithError("a cell could not be written");
}
BENCHMARK(BM_WriteThroughWorkbookWindow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SaveXlsx(benchmark::State &state)
{
    Workbook book(QStringLiteral("工作簿1"));
    Fill(*book.addSheet(QStringLiteral("Sheet1")));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("batch.xlsx"));
    for (auto _ : state)
        WriteXlsx(book, path);
}
BENCHMARK(BM_SaveXlsx)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReadXlsx(benchmark::State &state)
{
    Workbook book(QStringLiteral("工作簿1"));
    Fill(*book.addSheet(QStringLiteral("Sheet1")));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("batch.xlsx"));
    WriteXlsx(book, path);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadXlsx(path)->activeSheet()->usedRows());
}
BENCHMARK(BM_ReadXlsx)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The batch of the main window at interval 0.01: the count rule stops at
// 357.13, 35,714 stations of nine cells each.
class BatchStakeOut {
public:
    BatchStakeOut() : office(dialogs)
    {
        office.workbookWindow().resize(1000, 640);
        CreateWindows(dialogs, office.spreadsheet(), office.cad());
        Form1->Edit4->setText(QStringLiteral("0.01"));
    }
    ~BatchStakeOut() { DestroyWindows(); }
    // Runs the batch; true when it wrote every row and said nothing but "坐标计算完成".
    bool run()
    {
        dialogs.shown = 0;
        Form1->Button2Click();
        const Worksheet *sheet = office.workbooks().activeWorkbook()->activeSheet();
        return dialogs.shown == 1 && sheet->usedRows() == DataRows + 1;
    }
    Workbook *workbook() { return office.workbooks().activeWorkbook(); }
    void closeWorkbook() { office.workbooks().close(workbook()); }

    CountingDialogs dialogs;
    BuiltInOffice office;
};

void BM_BatchStakeOutInterval001(benchmark::State &state)
{
    BatchStakeOut batch;
    bool ok = true;
    for (auto _ : state) {
        ok = batch.run() && ok;
        QCoreApplication::processEvents();
        state.PauseTiming();
        batch.closeWorkbook();
        state.ResumeTiming();
    }
    if (!ok)
        state.SkipWithError("the batch did not write every row");
}
BENCHMARK(BM_BatchStakeOutInterval001)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SaveBatchStakeOutXlsx(benchmark::State &state)
{
    BatchStakeOut batch;
    if (!batch.run()) {
        state.SkipWithError("the batch did not write every row");
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("batch.xlsx"));
    for (auto _ : state)
        WriteXlsx(*batch.workbook(), path);
}
BENCHMARK(BM_SaveBatchStakeOutXlsx)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
