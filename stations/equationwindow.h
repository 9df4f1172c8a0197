#pragma once
// The equation table window (断链表): one station equation per row, back
// station, ahead station, prefix and remark, in the parameter-table widget the
// element and profile tables use, with the same file commands and format.
// Empty by default: then every window reads and writes stations as before.
//
// The stake-out and the other station fields ask Equations() for the table as
// it stands when they compute.
#include <QMainWindow>

class DialogService;
class ParameterTable;
class QAction;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace survey {
class StationEquations;
class TextTable;
struct LineExtent;
} // namespace survey

class EquationWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit EquationWindow(DialogService &dialogs, QWidget *parent = nullptr);

    survey::TextTable &EquationTable() const { return *m_table; }
    // The equations of the table, checked against the line's stretch of
    // internal stations. Throws CalcError naming the row and column of a
    // cell that does not read or an equation that cannot hold.
    survey::StationEquations Equations(const survey::LineExtent &line) const;

    void AddRowClick(); // "增加一行"
    void ClearClick(); // "清空"
    void EditSwitchToggled(); // "修改"
    void OpenClick(); // "打开断链表"
    void SaveClick(); // "保存断链表"
    void ExitClick(); // "退出": hides the window

    QLabel *FileLabel;
    QPushButton *AddRowButton;
    QPushButton *ClearButton;
    QCheckBox *EditSwitch;
    ParameterTable *EquationGrid;
    QPlainTextEdit *NoteText;
    QAction *OpenAction;
    QAction *SaveAction;
    QAction *ExitAction;

private:
    DialogService &m_dialogs;
    survey::TextTable *m_table;
};
