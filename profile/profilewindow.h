#pragma once
// The whole-line elevation window: the profile table (grade-change points with
// their vertical curves), its file commands, and design elevations.
//
// Edit1 (station) -> survey::ElevationAtStation over the table -> Edit2.
// ElevationAtStation is also what every other window asks for an elevation; it
// always answers, 0 after showing "输入数据错误" for a broken table.
//
// Batch: Edit3 (first station), Edit4 (last), Edit5 (interval) ->
// RunStationBatch -> ElevationAtStation per station -> a new
// workbook, "里程" and "高程" in two columns.
//
// Across station equations Edit1, Edit3 and Edit4 hold displayed stations and
// the batch lists displayed stations, each break once ("1050=1100") with its
// note in a third column "备注"; the profile table keeps internal stations.
#include "core/stations/stationfield.h"

#include <QMainWindow>

class DialogService;
namespace automation {
class Spreadsheet;
}
class ParameterTable;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace survey {
class TextTable;
struct ElevationResult;
}

class TForm4 : public QMainWindow {
    Q_OBJECT
public:
    TForm4(DialogService &dialogs, automation::Spreadsheet &excel, QWidget *parent = nullptr);

    survey::TextTable &ProfileTable() const { return *m_table; }
    // The design elevation of a station from the table as it stands; a table
    // that cannot be read shows "输入数据错误" and gives 0.
    double ElevationAtStation(double station);
    // The value of an elevation the profile answered, reporting a broken table
    // the same way: "输入数据错误" and 0.
    double ReportElevation(const survey::ElevationResult &result);
    // Where the single point and the batch ask for the line's equations.
    void setEquations(survey::EquationSource equations) { m_equations = std::move(equations); }

    void Button1Click(); // "增加一行"
    void Button2Click(); // "清空"
    void CheckBox1Click(); // "修改"
    void Button3Click(); // "单点计算"
    void Button4Click(); // "输出到excel"
    void N2Click();      // "打开竖曲线参数"
    void N3Click();      // "保存竖曲线参数"
    void N4Click();      // "退出": hides the window

    QLabel *Label6;
    QPushButton *Button1;
    QPushButton *Button2;
    QCheckBox *CheckBox1;
    ParameterTable *StringGrid1;
    QLabel *Label1;
    QLineEdit *Edit1;
    QPushButton *Button3;
    QLabel *Label2;
    QLineEdit *Edit2;
    QGroupBox *GroupBox1;
    QLabel *Label3;
    QLineEdit *Edit3;
    QLabel *Label4;
    QLineEdit *Edit4;
    QLabel *Label5;
    QLineEdit *Edit5;
    QPushButton *Button4;
    QProgressBar *Gauge1;
    QPlainTextEdit *Memo1;

    QAction *N2;
    QAction *N3;
    QAction *N4;

private:
    // The line's equations as the commands need them: none without a source
    // or with an empty table. False, after showing the message that names
    // the row and column, when the table does not read.
    bool readEquations(std::optional<survey::StationEquations> &equations);
    // The internal station a station field means; false after showing why
    // not ("输入数据错误" without equations, as ever).
    bool readStation(const std::optional<survey::StationEquations> &equations, const QLineEdit *edit,
                     double &station);

    DialogService &m_dialogs;
    survey::EquationSource m_equations;
    automation::Spreadsheet &m_excel;
    survey::TextTable *m_table;
    bool m_batchRunning = false; // Button4Click runs
};
