#pragma once
// The two programs the test office server plays: a spreadsheet program and
// a CAD program, each an application object with the object model the
// desktop program calls (Workbooks, ActiveSheet.Cells(r, c).Value, ...;
// ActiveDocument.Utility.GetPoint, ModelSpace.AddLine, ...).
//
// Besides the programs' own members, each application has members the tests
// steer it with; they are not written to the call log:
//   TestReset(log)               forget every workbook or drawing, and log the
//                                calls that follow to the file `log` (emptied)
//   TestFailNext(name, text)     the next call of member `name` fails with
//                                DISP_E_EXCEPTION and the description `text`
//                                (none when empty)
//   TestQueuePoint(x, y, z)      (CAD) the point the next GetPoint answers;
//                                with none queued GetPoint fails as Escape does
//   TestSetUcs(x, y, z)          (CAD) the origin of the user coordinate system
//   TestSetDocuments(n)          (CAD) how many drawings are open (1 at start)
#include <oaidl.h>

namespace officeserver {

enum Program { SpreadsheetProgram = 0, CadProgram = 1 };

// A new application object (one reference, the caller's).
IDispatch *CreateSpreadsheetApplication();
IDispatch *CreateCadApplication();

// The program's Quit: the application leaves the running object table, and
// the server ends once neither program is in use.
void QuitProgram(Program program);

} // namespace officeserver
