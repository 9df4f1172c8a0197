#pragma once
// The single vertical curve and straight grade tool: one vertical curve, or
// one straight grade, evaluated on its own, without the profile table.
//
// Curve half: Edit1 (station S of the grade-change point), Edit2 (its
// elevation H), Edit3 / Edit4 (grades I1 / I2), Edit5 (radius R), Edit6 (list
// interval, or the wanted station with CheckBox1 ticked)
//   -> survey::CurveParameters, survey::CurveElevation -> the parameter
//   captions Label8-Label11, Label21, a message or a workbook list.
// Grade half: Edit7 (start station X0), Edit8 (start elevation H0), Edit9
// (grade g), Edit10 (end station X1), Edit11 (interval, or the wanted station
// with CheckBox2 ticked) -> survey::GradeElevation -> a message or a list.
//
// Across station equations every station box holds a displayed station, and
// the captions, messages and lists give displayed stations (a list lists each
// break once, its note in a third column "备注"); the curve is computed in
// internal stations.
//
// The commands do not guard themselves: a failure stops a command where it
// happens and goes to the general error report with its own text; whatever was
// shown or written before stays.
#include "core/stations/stationfield.h"

#include <QWidget>
#include <optional>

class ClickLabel;
struct StationBatch;
class DialogService;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
namespace automation {
class Spreadsheet;
}

class TFormshuquxian : public QWidget {
    Q_OBJECT
public:
    TFormshuquxian(DialogService &dialogs, automation::Spreadsheet &excel, QWidget *parent = nullptr);

    // The commands; each throws survey::CalcError on failure (the buttons'
    // slots hand it to the general error report).
    void ShowCurveParameters();
    void Button1Click(); // "显示参数"
    void Button2Click(); // curve "输出到Excel": list, or one point
    void Button3Click(); // grade "输出到Excel": list, or one point
    void Label19Click(); // "帮助"
    // Where the commands ask for the line's equations.
    void setEquations(survey::EquationSource equations) { m_equations = std::move(equations); }

    QLabel *Label7;  // "纵坡为圆曲线或者抛物线"
    QLabel *Label1;
    QLineEdit *Edit1;
    QLabel *Label2;
    QLineEdit *Edit2;
    QLabel *Label3;
    QLineEdit *Edit3;
    QLabel *Label4;
    QLineEdit *Edit4;
    QLabel *Label5;
    QLineEdit *Edit5;
    QLabel *Label6;
    QLineEdit *Edit6;
    QLabel *Label8;
    QLabel *Label9;
    QLabel *Label10;
    QLabel *Label11;
    QLabel *Label21;
    QLabel *Label12;
    QLabel *Label20;
    QPushButton *Button1;
    QPushButton *Button2;
    QCheckBox *CheckBox1;

    QLabel *Label18; // "单向直线坡"
    QLabel *Label13;
    QLineEdit *Edit7;
    QLabel *Label14;
    QLineEdit *Edit8;
    QLabel *Label15;
    QLineEdit *Edit9;
    QLabel *Label16;
    QLineEdit *Edit10;
    QLabel *Label17;
    QLineEdit *Edit11;
    QPushButton *Button3;
    QCheckBox *CheckBox2;

    QProgressBar *Gauge1;
    ClickLabel *Label19;

private:
    std::optional<survey::StationEquations> lineEquations() const;
    void showCurveParameters(const std::optional<survey::StationEquations> &equations);
    void showCompletion();
    // Writes a list into a new workbook, a failed cell reported in a box owned
    // by this window, captioned "错误"; false when Esc stopped it.
    bool RunList(const StationBatch &list);
    // The elevation list from `first` to `last` (internal stations), across
    // the equations when there are any; `length`, when given, is what a run
    // without equations counts over.
    bool RunElevationList(const std::optional<survey::StationEquations> &equations, double first, double last,
                          double interval, std::optional<double> length,
                          const std::function<double(double)> &elevation);

    DialogService &m_dialogs;
    automation::Spreadsheet &m_excel;
    survey::EquationSource m_equations;
    // A list runs (Button2Click or Button3Click): both write into the one
    // workbook they opened, so neither starts while the other runs.
    bool m_listRunning = false;
    // 显示参数 runs, its failure report included: the report is modal for
    // mouse and keys, but an assistive tool can still press the button
    // beneath it, which would run the command and report again.
    bool m_parametersRunning = false;
};
