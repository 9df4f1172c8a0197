/*
 * Writes a run of rows to a new workbook, one per station, and moves a gauge along. The row count
 * is settled and checked first, so an oversized run throws before a workbook opens; a count below
 * 1 throws only after the header is written. Each pass lets events run and looks for a cancel
 * before it writes.
 */
#include "widgets/stationbatch.h"

#include "widgets/cancelkey.h"
#include "widgets/dialogservice.h"
#include "widgets/officecalls.h"

#include "core/base/calcerror.h"
#include "core/base/messages.h"
#include "core/base/stationcount.h"

#include <QCoreApplication>
#include <QProgressBar>

namespace {

void SetUpGauge(const StationBatchOutput &out, std::int64_t count)
{
    if (out.shown == GaugeShown::BeforeRange)
        out.gauge->show();
    if (count < 1)
        throw survey::CalcError(survey::CountOutOfRangeText);
    // Positions are row indexes: 5 rows give 0 to 4, so the last one fills the gauge. The row
    // limit checked earlier keeps the cast within int.
    out.gauge->setRange(0, static_cast<int>(count - 1));
    if (out.shown == GaugeShown::WithRange) {
        out.gauge->setValue(0);
        out.gauge->show();
    }
}

// Writes a row's texts in the given column order (empty: 1, 2, ...).
void PutRow(const StationBatchOutput &out, const QList<int> &order, const QStringList &texts, int row)
{
    auto put = [&](int column) {
        // value() gives a null string past the end of the list, so a column in the order without a
        // text is skipped.
        const QString &text = texts.value(column - 1);
        if (!text.isNull())
            automation::ExcelPutCell(out.excel, out.dialogs, text, row, column, out.boxOwner);
    };
    if (order.isEmpty()) {
        for (int c = 1; c <= texts.size(); ++c)
            put(c);
    } else {
        for (int c : order)
            put(c);
    }
}

} // namespace

bool RunStationBatch(const StationBatchOutput &out, const StationBatch &batch)
{
    const std::int64_t count = batch.rowAt  ? batch.rowCount
                               : batch.length ? survey::StationCount(0, *batch.length, batch.interval)
                                            : survey::StationCount(batch.first, batch.last, batch.interval);
    automation::RequireRowsFit(count);

    automation::ExcelOpenWorkbook(out.excel);
    PutRow(out, {}, batch.header, 1);
    SetUpGauge(out, count);

    const CancelKey cancel;
    for (std::int64_t k = 0; k < count; ++k) {
        QCoreApplication::processEvents();
        if (cancel.pressed()) {
            if (out.shown == GaugeShown::Always)
                out.gauge->setValue(0);
            else
                out.gauge->hide();
            out.dialogs.message(CancelledText);
            return false;
        }
        // The station is taken from k each time, not from a running sum that would gather rounding
        // errors.
        const QStringList texts =
            batch.rowAt ? batch.rowAt(k) : batch.row(survey::StationAt(batch.first, batch.interval, k));
        // Row 1 is the header, so k = 0 goes to row 2.
        PutRow(out, batch.cellOrder, texts, static_cast<int>(k + 2));
        out.gauge->setValue(static_cast<int>(k));
    }
    return true;
}
