#pragma once
// A table window's whole frame (tablewindowframe.h), its parameter table and
// a read-only note beside the table, as the profile and equation table
// windows have them: the table at (8, 44), the note right of it, both 196
// pixels high; the frame's buttons, edit switch and File menu wired to the
// table (add a row, clear, edit, open, save; exit closes the window); tab
// order switch, add, clear, table, note. Each window keeps its own object
// names, sizes and texts, given here.
#include "widgets/tablewindowframe.h"

#include <QList>
#include <QString>
#include <QStringList>

class DialogService;
class QPlainTextEdit;

namespace survey {
class TextTable;
}

struct NotedTableLayout {
    TableFrameLayout frame;
    QString tableName{};      // the table widget's object name
    int tableWidth = 0;       // pixels
    QList<int> columnWidths{};
    QString fileSuffix{};     // the table's files: suffix and proposed name
    QString fileKind{};
    QString noteName{};       // the note's object name
    int noteLeft = 0;         // pixels
    int noteWidth = 0;
    QStringList noteLines{};
};

struct NotedTable {
    TableFrame frame;
    ParameterTable *table = nullptr;
    QPlainTextEdit *note = nullptr;
};

// Builds it all on `window` over `table`. The file label keeps the frame's
// text ("示例"); a window whose table starts without a file says so afterwards.
NotedTable BuildNotedTable(QMainWindow *window, survey::TextTable &table, DialogService &dialogs,
                           const NotedTableLayout &layout);
