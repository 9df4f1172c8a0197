#pragma once
// The drawing assistant: a list of coordinates kept in the active sheet of the
// spreadsheet program, drawn into the CAD program.
//
//   cells (start row SpinEdit3, X column SpinEdit4, Y in the next column),
//   n points (SpinEdit5) minus the origin (SpinEdit1, SpinEdit2)
//   -> user-system points -> world points -> n - 1 lines, point k to k + 1,
//   and with "拾取Excel备注并输出" one remark text per point, read from the
//   column picked as RemarkRow, RemarkColumn.
//
// Before drawing, the auto-search (CountXCells) counts the X cells from the
// start cell down to the first one that rounds to 0; n may not exceed it.
//
// The window lives in the topmost layer. When the program loses activation,
// the assistant (if shown) is the window that is active when the user comes
// back; and once the user moves it, the main window follows at its right.
#include <QWidget>

class CancelKey;
class DialogService;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class SpinEdit;
namespace automation {
class Cad;
class Spreadsheet;
} // namespace automation

class TForm8 : public QWidget {
    Q_OBJECT
public:
    // `mainWindow` is moved to stay at this window's right.
    TForm8(DialogService &dialogs, automation::Spreadsheet &excel, automation::Cad &cad, QWidget *mainWindow,
           QWidget *parent = nullptr);

    void Button1Click(); // "画图"
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    // The count of consecutive X cells from the start cell down whose value
    // does not round to 0; on a failure the count reached so far, after a box.
    // Esc (while cancel lives) stops the count where it stands.
    int CountXCells(const CancelKey *cancel = nullptr);
    // False, after saying which, when a field holds a text that is no whole number.
    bool WholeNumbersTyped();
    // The active cell into SpinEdit3 (row) and SpinEdit4 (column).
    void PickXPosition();

    // The program's deactivation handler: the assistant, when shown, becomes
    // the window activated when the program is active again.
    void ApplicationDeactivate();
    bool ActivatesOnReturn() const { return m_activateOnReturn; }

    int RemarkRow = 0;
    int RemarkColumn = 0;
    int MoveCount = 0;

    QLabel *Label1;
    SpinEdit *SpinEdit1;
    QLabel *Label2;
    SpinEdit *SpinEdit2;
    QLabel *Label3;
    QLabel *Label4;
    SpinEdit *SpinEdit3;
    QLabel *Label5;
    SpinEdit *SpinEdit4;
    QLabel *Label6;
    SpinEdit *SpinEdit5;
    QCheckBox *CheckBox1;
    QCheckBox *CheckBox2;
    QGroupBox *GroupBox1; // "备注"
    QCheckBox *CheckBox3;
    QLabel *Label7;
    QLabel *Label8;
    QLabel *Label9;
    SpinEdit *SpinEdit6;
    QPushButton *Button1;
    QProgressBar *Gauge1;
    QGroupBox *GroupBox2; // "操作说明"
    QPlainTextEdit *Memo1;

protected:
    void moveEvent(QMoveEvent *event) override; // WMMove

private:
    void applicationStateChanged(Qt::ApplicationState state);
    void excelMissing();
    void box(const QString &text, const QString &caption);
    // Esc stopped the drawing: what was drawn stays.
    void stopDrawing();

    DialogService &m_dialogs;
    automation::Spreadsheet &m_excel;
    automation::Cad &m_cad;
    QWidget *m_mainWindow;
    bool m_activateOnReturn = false;
    bool m_drawing = false; // Button1Click runs
};
