#pragma once
// The spreadsheet program as the windows see it: a handful of calls on the
// active sheet of the active workbook. Rows and columns are 1-based, row first.
//
// A command connects for each operation (attach), and every call answers
// false or nothing on failure, with lastError() telling why. The program's own
// workbook window is the default backend (BuiltInSpreadsheet); tests use a
// scripted fake.
#include "automation/server.h"

#include <QString>
#include <optional>

namespace automation {

struct CellPosition {
    int row = 1;
    int column = 1;
    friend bool operator==(const CellPosition &, const CellPosition &) = default;
};

// The value of a cell as a spreadsheet reports it: empty, a number, or a text
// that does not read as a number.
struct CellValue {
    enum class Kind { Empty, Number, Text };
    Kind kind = Kind::Empty;
    double number = 0;  // Kind::Number only
    QString text;       // Kind::Text only

    static CellValue empty() { return {}; }
    static CellValue fromNumber(double value) { return {Kind::Number, value, {}}; }
    static CellValue fromText(const QString &value) { return {Kind::Text, 0, value}; }
    // How a cell's text is understood: empty, a number when ParseNumber reads
    // it (with the program's decimal separator), otherwise text.
    static CellValue fromCellText(const QString &text);

    // The value as a number: an empty cell is 0. Throws survey::ConversionError
    // for a text that is not a number.
    double toNumber() const;
    // The value as a text: a number written with FormatGeneral, an empty cell
    // as the empty text, a text as it stands.
    QString toText() const;
};

class Spreadsheet {
public:
    virtual ~Spreadsheet() = default;

    // Connects to the spreadsheet program (and, with RunningOrStart, starts it
    // when none runs).
    virtual bool attach(Attach mode) = 0;
    // Shows the program's window.
    virtual bool setVisible() = 0;
    // Adds a new empty workbook; its first sheet becomes the active sheet.
    virtual bool addWorkbook() = 0;
    // Puts a text into a cell of the active sheet.
    virtual bool setCell(int row, int column, const QString &text) = 0;
    // The value of a cell of the active sheet.
    virtual std::optional<CellValue> cellValue(int row, int column) = 0;
    // The active cell of the active sheet.
    virtual std::optional<CellPosition> activeCell() = 0;

    // Why the last call that failed did so.
    virtual QString lastError() const = 0;
};

} // namespace automation
