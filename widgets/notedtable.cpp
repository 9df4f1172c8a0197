/*
 * Assembles a table window in dependent steps: the frame comes first, because its client area is
 * the parent of the table and the note, and the frame's buttons and actions are connected last,
 * once the table exists. After that the connections do the work, and the returned struct only
 * gives the caller access to the widgets.
 */
#include "widgets/notedtable.h"
#include "widgets/formstyle.h"
#include "widgets/parametertable.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The table and the note stand side by side under the frame's buttons.
constexpr int kTop = 44;
constexpr int kHeight = 196;
constexpr int kTableLeft = 8;

} // namespace

NotedTable BuildNotedTable(QMainWindow *window, survey::TextTable &table, DialogService &dialogs,
                           const NotedTableLayout &layout)
{
    NotedTable t;
    t.frame = BuildTableFrame(window, layout.frame);
    QWidget *client = t.frame.client;

    t.table = new ParameterTable(table, dialogs, client);
    t.table->setObjectName(layout.tableName);
    form::Place(t.table, kTableLeft, kTop, layout.tableWidth, kHeight);
    t.table->setColumnWidths(layout.columnWidths);
    t.table->setHeaderColour(form::SkyBlue);
    // The room for the file name is worked out from the positions at this moment: a label at x 100
    // and a switch at x 300 leave 300 - 100 - 8 = 192 pixels.
    t.table->setFileLabel(t.frame.fileLabel, t.frame.editSwitch->x() - t.frame.fileLabel->x() - form::kFileLabelMargin);
    t.table->setFileKind(layout.fileSuffix, layout.fileKind);

    t.note = new QPlainTextEdit(layout.noteLines.join(QLatin1Char('\n')), client);
    t.note->setObjectName(layout.noteName);
    t.note->setReadOnly(true);
    t.note->setLineWrapMode(QPlainTextEdit::NoWrap);
    form::Place(t.note, layout.noteLeft, kTop, layout.noteWidth, kHeight);

    form::SetTabOrder({t.frame.editSwitch, t.frame.addRow, t.frame.clear, t.table, t.note});

    const TableFrame &f = t.frame;
    ParameterTable *grid = t.table;
    QObject::connect(f.addRow, &QPushButton::clicked, grid, &ParameterTable::addRow);
    QObject::connect(f.clear, &QPushButton::clicked, grid, &ParameterTable::clear);
    // Capturing f by value copies the frame's pointers; a capture by reference would refer to the
    // local t after this function has returned.
    QObject::connect(f.editSwitch, &QCheckBox::toggled, grid,
                     [f, grid] { FollowEditSwitch(f.editSwitch, f.addRow, f.clear, grid); });
    QObject::connect(f.open, &QAction::triggered, grid, &ParameterTable::openFile);
    QObject::connect(f.save, &QAction::triggered, grid, &ParameterTable::saveFile);
    QObject::connect(f.exit, &QAction::triggered, window, &QWidget::close);
    return t;
}
