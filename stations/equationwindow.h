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

    void Button1Click(); // "增加一行"
    void Button2Click(); // "清空"
    void CheckBox1Click(); // "修改"
    void N2Click(); // "打开断链表"
    void N3Click(); // "保存断链表"
    void N4Click(); // "退出": hides the window

    QLabel *Label1;
    QPushButton *Button1;
    QPushButton *Button2;
    QCheckBox *CheckBox1;
    ParameterTable *StringGrid1;
    QPlainTextEdit *Memo1;
    QAction *N2;
    QAction *N3;
    QAction *N4;

private:
    DialogService &m_dialogs;
    survey::TextTable *m_table;
};
