#pragma once
// The intersection-point (交点) method: a JD table becomes curve elements.
//
//   JdGrid (start point, JDs with R, Ls1, Ls2, end point) and StartStationEdit
//   (the start station, "K0+000" or a plain number) -> survey::ReadJdTable,
//   survey::ComputeJdLine
//   ComputeButton "计算" -> CurveTable: deflection, T1, T2, L, E and the main
//     points ZH HY QZ YH HZ of each JD, stations in K-notation with the
//     start station's kilometre mark ("DK12+345.6" gives DK stations)
//   WriteElementsButton "写入平曲线表" -> the same computation, its element
//     rows replace the main window's element table
// A failure (a cell that is not a number, overlapping tangents, ...) is
// reported in a "错误" box naming the row, the JD and the column; the element
// table stays, and the results of an earlier computation are cleared.
#include <QWidget>

class DialogService;
class ParameterTable;
class QCheckBox;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace survey {
class TextTable;
struct JdResult;
}

class JdMethodWindow : public QWidget {
    Q_OBJECT
public:
    JdMethodWindow(DialogService &dialogs, survey::TextTable &elements, QWidget *parent = nullptr);

    survey::TextTable &JdTable() const { return *m_table; }

    void EditingClick();       // "修改"
    void AddRowClick();        // "增加一行"
    void ComputeClick();       // "计算"
    void WriteElementsClick(); // "写入平曲线表"

    QCheckBox *EditingCheck;
    QPushButton *AddRowButton;
    ParameterTable *JdGrid;
    QLineEdit *StartStationEdit; // "起点桩号"
    QPushButton *ComputeButton;
    QPushButton *WriteElementsButton;
    QTableWidget *CurveTable;

private:
    QLayout *createEditRow();
    ParameterTable *createJdGrid();
    QLayout *createCommandRow();
    QTableWidget *createCurveTable();
    // Reads the table and computes; reports and answers false on failure.
    bool compute(survey::JdResult &result);

    DialogService &m_dialogs;
    survey::TextTable &m_elements;
    survey::TextTable *m_table;
};
