/*
 * Short chains of calls on the spreadsheet and the CAD backend, which differ in how a failure
 * leaves them: as an exception with the backend's last error, as a message on screen, or as a pick
 * that is not ok.
 */
#include "widgets/officecalls.h"
#include "core/base/messages.h"

#include "widgets/dialogservice.h"
#include "automation/worksheet.h"

namespace automation {

void ExcelOpenWorkbook(Spreadsheet &excel)
{
    Require(excel.attach(Attach::RunningOrStart), excel);
    Require(excel.setVisible(), excel);
    Require(excel.addWorkbook(), excel);
}

void ExcelPutCell(Spreadsheet &excel, DialogService &dialogs, const QString &text, int row, int column,
                  QWidget *boxOwner)
{
    // The && skips setCell when attaching fails, so both failures end in the one message below.
    if (excel.attach(Attach::RunningOnly) && excel.setCell(row, column, text))
        return;
    const QString message = QStringLiteral("错误--写入Excel数据出错");
    if (boxOwner)
        dialogs.messageBox(boxOwner, message, survey::ErrorCaption);
    else
        dialogs.message(message);
}

CellValue ExcelCellValue(Spreadsheet &excel, int row, int column)
{
    return Require(excel.cellValue(row, column), excel);
}

void RequireRowsFit(long long count)
{
    // One sheet row belongs to the header: 1,048,575 data rows pass and 1,048,576 throw. Zero and
    // negative counts pass here.
    if (count > Worksheet::MaxRows - 1)
        throw survey::CalcError(survey::CountOutOfRangeText);
}

CadPick PickCadPoint(Cad &cad, const QString &prompt)
{
    if (!cad.attach(Attach::RunningOnly) || !cad.setVisible() || !cad.hasActiveDocument())
        return {};
    const auto world = cad.getPoint(prompt);
    if (!world)
        return {};
    const auto user = cad.translateCoordinates(*world, CoordinateSystem::World, CoordinateSystem::User);
    if (!user)
        return {};
    return {true, user->x, user->y};
}

} // namespace automation
