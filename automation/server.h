#pragma once
// What the spreadsheet and CAD interfaces share: how a command reaches the
// program behind them, and the failure a command sees when a step fails.
#include "core/base/calcerror.h"

namespace automation {

// How a command connects to the program behind an interface. Writers of a new
// workbook and the drawing command may start the program; every other call
// only attaches to one that is already running.
enum class Attach {
    RunningOnly,
    RunningOrStart,
};

// A step of a spreadsheet or CAD command failed, or an office file could not
// be read or written. message() is the text shown to the user.
class AutomationError : public survey::CalcError {
public:
    using survey::CalcError::CalcError;
};

} // namespace automation
