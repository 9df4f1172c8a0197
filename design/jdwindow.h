#pragma once
// The intersection-point (交点) method: a JD table becomes curve elements.
//
//   StringGrid1 (start point, JDs with R, Ls1, Ls2, end point) and Edit1 (the
//   start station, "K0+000" or a plain number) -> survey::ReadJdTable,
//   survey::ComputeJdLine
//   Button2 "计算" -> StringGrid2: deflection, T1, T2, L, E and the main
//     points ZH HY QZ YH HZ of each JD, stations in K-notation with the
//     start station's kilometre mark ("DK12+345.6" gives DK stations)
//   Button3 "写入平曲线表" -> the same computation, its element rows replace
//     the main window's element table
// A failure (a cell that is not a number, overlapping tangents, ...) is
// reported in a "错误" box naming the row, the JD and the column; the element
// table stays, and the results of an earlier computation are cleared.
#include <QWidget>

class DialogService;
class ParameterTable;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace survey {
class TextTable;
struct JdResult;
}

class TFormjiaodian : public QWidget {
    Q_OBJECT
public:
    TFormjiaodian(DialogService &dialogs, survey::TextTable &elements, QWidget *parent = nullptr);

    survey::TextTable &JdTable() const { return *m_table; }

    void CheckBox1Click(); // "修改"
    void Button1Click();   // "增加一行"
    void Button2Click();   // "计算"
    void Button3Click();   // "写入平曲线表"

    QCheckBox *CheckBox1;
    QPushButton *Button1;
    ParameterTable *StringGrid1;
    QLabel *Label1; // "起点桩号"
    QLineEdit *Edit1;
    QPushButton *Button2;
    QPushButton *Button3;
    QTableWidget *StringGrid2;

private:
    // Reads the table and computes; reports and answers false on failure.
    bool compute(survey::JdResult &result);

    DialogService &m_dialogs;
    survey::TextTable &m_elements;
    survey::TextTable *m_table;
};
