/*
 * Builds the common frame of a table window: a client area of fixed size with two buttons, a file
 * label and an edit check box, and a file menu. BuildTableFrame returns pointers to the parts and
 * connects no signals, so the caller wires them up. FollowEditSwitch then carries the state of the
 * check box to the buttons and the table.
 */
#include "widgets/tablewindowframe.h"
#include "widgets/formstyle.h"
#include "widgets/parametertable.h"

#include <QAction>
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

namespace {

QPushButton *Button(QWidget *parent, const QString &name, const QString &text, const QRect &place)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    form::Place(b, place.x(), place.y(), place.width(), place.height());
    return b;
}

QAction *MenuItem(QMenu *menu, const QString &name, const QString &text)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(name);
    return a;
}

} // namespace

TableFrame BuildTableFrame(QMainWindow *window, const TableFrameLayout &layout)
{
    TableFrame f;
    auto *client = new QWidget(window);
    client->setObjectName(QStringLiteral("client"));
    // The children sit at fixed coordinates without a layout and would not follow a resize.
    client->setFixedSize(layout.clientSize);
    // The window takes ownership of the client, and with it of the children; the pointers in the
    // result must not be deleted or used after the window is gone.
    window->setCentralWidget(client);
    f.client = client;
    f.addRow = Button(client, QStringLiteral("Button1"), QStringLiteral("增加一行"), layout.addRow);
    f.clear = Button(client, layout.clearName, QStringLiteral("清空"), layout.clear);
    // Both buttons start disabled to match the unchecked box, before FollowEditSwitch has run.
    f.addRow->setEnabled(false);
    f.clear->setEnabled(false);

    f.fileLabel = new QLabel(QStringLiteral("当前打开文件：示例"), client);
    f.fileLabel->setObjectName(layout.fileLabelName);
    f.fileLabel->setFont(form::CaptionLabelFont());
    form::SetTextColour(f.fileLabel, form::Maroon);
    f.fileLabel->move(layout.fileLabel);
    f.fileLabel->adjustSize();
    // expandedTo takes the larger value in each direction: a text of 150 x 17 with a minimum of
    // 200 x 15 gives 200 x 17.
    f.fileLabel->resize(f.fileLabel->size().expandedTo(layout.fileLabelMinimum));

    f.editSwitch = new QCheckBox(QStringLiteral("修改"), client);
    f.editSwitch->setObjectName(QStringLiteral("CheckBox1"));
    f.editSwitch->setToolTip(layout.editSwitchTip);
    form::Place(f.editSwitch, layout.editSwitch.x(), layout.editSwitch.y(), layout.editSwitch.width(),
                layout.editSwitch.height());

    QMenu *file = window->menuBar()->addMenu(QStringLiteral("文件"));
    file->setObjectName(QStringLiteral("N1"));
    f.open = MenuItem(file, QStringLiteral("N2"), layout.openText);
    f.save = MenuItem(file, QStringLiteral("N3"), layout.saveText);
    f.exit = MenuItem(file, QStringLiteral("N4"), QStringLiteral("退出"));
    if (layout.fileShortcuts) {
        f.open->setShortcut(QKeySequence::Open);
        f.save->setShortcut(QKeySequence::Save);
    }
    return f;
}

void FollowEditSwitch(QCheckBox *editSwitch, QPushButton *addRow, QPushButton *clear, ParameterTable *table)
{
    // Reads the state instead of toggling it, so repeated calls do no harm. Switching off also
    // commits and closes a cell editor that has the focus.
    const bool on = editSwitch->isChecked();
    addRow->setEnabled(on);
    clear->setEnabled(on);
    table->setEditing(on);
}
