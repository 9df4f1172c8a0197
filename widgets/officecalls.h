#pragma once
// The calls the windows make on the spreadsheet and the CAD program.
//
//   batch windows ──ExcelOpenWorkbook / ExcelPutCell──▶ Spreadsheet ──▶ workbook window
//   picking tools ──PickCadPoint─────────────────────▶ Cad ──────────▶ drawing window
//   drawing assistant ──ExcelCellValue, Cad calls through Require──▶ both
//
// Each window is handed the Spreadsheet and the Cad it uses (the built-in
// ones from BuiltInOffice, fakes in tests) and the DialogService for the
// messages below.
#include "automation/cad.h"
#include "automation/spreadsheet.h"

class DialogService;
class QWidget;

namespace automation {

// Opens a new workbook: attaches to the spreadsheet program (starting it when
// none runs), makes it visible and adds a workbook, whose first sheet is then
// the active sheet. Nothing is caught: a failing step throws AutomationError
// with the program's reason.
void ExcelOpenWorkbook(Spreadsheet &excel);

// Puts text into (row, column) of the active sheet, attaching to the running
// program only. A failure shows "错误--写入Excel数据出错" and returns; the
// caller goes on with its next cell. The message is a plain one, or, when
// boxOwner is given, a box owned by that window captioned "错误".
void ExcelPutCell(Spreadsheet &excel, DialogService &dialogs, const QString &text, int row, int column,
                  QWidget *boxOwner = nullptr);

// The value of a cell of the active sheet; throws AutomationError when the
// spreadsheet cannot be read. (CellValue::toNumber then reads an empty cell
// as 0 and throws for a text that is no number.)
CellValue ExcelCellValue(Spreadsheet &excel, int row, int column);

// Throws CalcError "计算点数超出范围" when `count` data rows below a header row
// would run past the last row of a sheet (1,048,576), so that a long run is
// refused before its workbook opens instead of failing cell by cell.
void RequireRowsFit(long long count);

// The result of a pick: ok with the point in the user coordinate system, or
// not ok with x = y = 0.
struct CadPick {
    bool ok = false;
    double x = 0;
    double y = 0;
};

// Asks the running CAD program for one point: attach (never start), show the
// program, take the active drawing, GetPoint with the prompt, and translate
// the point from world to user coordinates. Any failing step, the user's
// Escape included, gives {false, 0, 0} and no message: the caller reports it.
CadPick PickCadPoint(Cad &cad, const QString &prompt);

// For commands that catch failures as a whole: throws AutomationError with
// the backend's last error when a call failed.
template <typename Backend>
void Require(bool ok, const Backend &backend)
{
    if (!ok)
        throw AutomationError(backend.lastError());
}
template <typename T, typename Backend>
T Require(std::optional<T> value, const Backend &backend)
{
    if (!value)
        throw AutomationError(backend.lastError());
    return *value;
}

} // namespace automation
