#pragma once
// One run of stations written into a new workbook, a row a station.
//
//   count (StationCount) -> refuse what a sheet cannot hold -> open a workbook
//   -> header row -> for each station: let events run, Esc?, row texts, cells
//   -> gauge position
//
// The batch commands of the main window, the elevation window and the curve
// tool differ only in their header, the texts of a row, the order in which a
// row's cells go out and how their gauge shows; each hands those in here.
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

class DialogService;
class QProgressBar;
class QWidget;

namespace automation {
class Spreadsheet;
}

// When the gauge of a batch becomes visible.
enum class GaugeShown {
    BeforeRange, // shown, then its range set: it stays visible when the range fails
    WithRange,   // shown once its range is set
    Always,      // never hidden: only its range and position change
};

// Where a batch goes.
struct StationBatchOutput {
    automation::Spreadsheet &excel;
    DialogService &dialogs;
    QProgressBar *gauge;
    GaugeShown shown;
    // A rejected cell is reported in a box owned by this window, or as a
    // plain message when null (see automation::ExcelPutCell).
    QWidget *boxOwner = nullptr;
};

// What a batch writes.
struct StationBatch {
    double first = 0;
    double last = 0;
    double interval = 0;
    // A run that knows its length counts over it (0 to length) instead of
    // last - first, which rounding may make differ; last is then not read.
    std::optional<double> length;
    QStringList header; // row 1
    // The texts of the station's row by column (index 0 is column 1); a null
    // text leaves its cell unwritten. May throw: the run ends there and the
    // rows written stay.
    std::function<QStringList(double station)> row;
    // The columns in the order a row's cells are written; empty: 1, 2, ...
    QList<int> cellOrder;
    // A run laid out by its caller (stations across station equations): when
    // set, rows 0 .. rowCount - 1 are written by rowAt and first, last,
    // interval, length and row are not read.
    std::function<QStringList(std::int64_t k)> rowAt;
    std::int64_t rowCount = 0;
};

// Runs the batch. Before any workbook opens, throws ArithmeticError for
// interval 0 and CalcError "计算点数超出范围" for a count beyond 32 bits or
// beyond the rows of a sheet; after the header row, the same CalcError when
// the count is below 1 (the gauge range 0 .. count - 1 does not exist).
// Returns false when Esc stopped the run: the rows written stay, the gauge
// is put back (hidden, or at 0 when always shown) and "计算已取消" is shown.
// Returns true when every station was written; the gauge is left at its last
// position for the caller's completion message.
bool RunStationBatch(const StationBatchOutput &out, const StationBatch &batch);
