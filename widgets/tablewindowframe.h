#pragma once
// The frame that the three parameter-table windows (curve elements, profile,
// tunnel section) share around their table: "增加一行" and "清空", disabled
// until the edit switch is on; the label naming the open file; the "修改"
// edit switch; and the File menu with open, save and exit. Each window keeps
// its own object names, positions and texts, given here.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class ParameterTable;
class QAction;
class QCheckBox;
class QLabel;
class QMainWindow;
class QPushButton;
class QWidget;

struct TableFrameLayout {
    QSize clientSize{};    // the fixed client area, pixels
    QString clearName{};   // the "清空" button's object name
    QString fileLabelName{}; // the file label's object name
    QRect addRow{};        // "增加一行", client pixels
    QRect clear{};         // "清空"
    QPoint fileLabel{};    // sized to its text, at least fileLabelMinimum
    QSize fileLabelMinimum{};
    QRect editSwitch{};    // "修改"
    QString editSwitchTip{};
    QString openText{};    // File menu: open and save the table's file
    QString saveText{};
    bool fileShortcuts = true; // Ctrl+O and Ctrl+S on open and save
};

struct TableFrame {
    QWidget *client = nullptr; // the window's central widget, "client"
    QPushButton *addRow = nullptr;
    QPushButton *clear = nullptr;
    QLabel *fileLabel = nullptr;
    QCheckBox *editSwitch = nullptr;
    QAction *open = nullptr; // N2
    QAction *save = nullptr; // N3
    QAction *exit = nullptr; // N4
};

// Creates the client area, the controls on it and the File menu (N1) as the
// window's first menu; the add-row button is "Button1", the edit switch "CheckBox1".
TableFrame BuildTableFrame(QMainWindow *window, const TableFrameLayout &layout);

// What the edit switch does: the two buttons and the table's editing follow it.
void FollowEditSwitch(QCheckBox *editSwitch, QPushButton *addRow, QPushButton *clear, ParameterTable *table);
