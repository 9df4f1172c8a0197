#pragma once
// The main window: the curve element table with its file commands, the
// side-stake parameters, single-point stake-out, and the main menu that opens
// every other window.
//
// Single-point stake-out: texts of Edit1 (left distance), Edit2 (right
// distance), Edit3 (stake-line angle, degrees) and Edit5 (station)
// -> core (element lookup, centre-line point, side stakes, profile elevation on
// Form4) -> texts of Edit6-Edit9 (stakes, Round3), Edit10 (tangent angle as
// "62度19分16.7秒") and Edit11 (elevation).
//
// Batch stake-out: the same inputs and Edit4 (interval) -> the station run
// from element 1's start by the interval (RunStationBatch) -> one
// survey::StakeSheetRowAt per station -> a new workbook, one row per station.
#include "core/line/alignment.h"
#include "core/line/elementtable.h"
#include "core/line/geometry.h"
#include "core/stations/stationequations.h"

#include <QMainWindow>
#include <optional>

class ClickLabel;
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
class QProgressBar;
class QPushButton;

namespace survey {
class TextTable;
}

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    TForm1(DialogService &dialogs, automation::Spreadsheet &excel, QWidget *parent = nullptr);
    ~TForm1() override;

    // The element table and the engine's parsed view of it. Other windows read
    // them, and the one-click tunnel window swaps the table's texts for a while.
    survey::TextTable &ElementTable() const { return *m_table; }
    const survey::Alignment &Elements() const { return m_alignment; }
    int CountElements() const { return m_alignment.count(); }
    survey::Tinput ReadElement(int row) const { return m_alignment.element(row); }
    int FindElement(double station) const { return m_alignment.find(station); }
    std::optional<survey::StakePoint> PointAtStation(double station) const { return m_alignment.pointAt(station); }
    // The equation table checked against the line: none when it is empty (or
    // there is no line). Throws CalcError naming the row and column.
    std::optional<survey::StationEquations> LineEquations() const;

    // Table commands.
    void Button1Click(); // "增加一行"
    void Button4Click(); // "清空": every row below the header emptied
    void CheckBox1Click(); // "修改": editing and the two table buttons on or off
    void N2Click();      // "打开平曲线参数"
    void N3Click();      // "保存平曲线参数"
    void N4Click();      // "退出": close, after the question
    // Stake-out.
    void Button2Click(); // "输出到Ecxcel"
    void Button3Click(); // "计算": single-point stake-out
    // Angle converters.
    void Label3Click();  // Form5, its result going into Edit3
    void N6Click();      // Form5 for display only: Edit3 keeps its text
    void N9Click();      // Form2
    // Survey tools.
    void N11Click();     // Formzhengsuan
    void N10Click();     // Formfansuan
    void CAD1Click();    // Formshiqu
    void N321Click();    // Form8
    // Other windows.
    void N14Click();     // Formshuquxian
    void qd1Click();     // Form4
    void N16Click();     // Form3
    void N17Click();     // suidao
    void N18Click();     // Form6
    void N20Click();     // landXmlWindow
    void N21Click();     // jdMethodWindow
    // Drawings of the tables.
    void PlanView1Click();    // planWindow
    void ProfileView1Click(); // profileViewWindow
    void SectionView1Click(); // sectionViewWindow
    void SectionAssignment1Click(); // sectionAssignmentWindow
    void N19Click();     // Formscan
    void LayerThickness1Click(); // layerThicknessWindow
    void Equations1Click(); // equationWindow
    void RoadPoint1Click(); // roadPointWindow
    void RoadEdges1Click(); // roadEdgeWindow
    void RoadTables1Click(); // roadTablesWindow
    void SlopeStake1Click(); // slopeStakeWindow

    // Controls, named as on the form.
    QPushButton *Button1;
    QPushButton *Button4;
    QLabel *Label11;
    QProgressBar *Gauge1;
    QCheckBox *CheckBox1;
    ParameterTable *StringGrid1;
    QGroupBox *GroupBox1;
    ClickLabel *Label3;
    QLineEdit *Edit3;
    QLabel *Label1;
    QLineEdit *Edit1;
    QLabel *Label2;
    QLineEdit *Edit2;
    QGroupBox *GroupBox2;
    QLabel *Label4;
    QLineEdit *Edit4;
    QPushButton *Button2;
    QGroupBox *GroupBox3;
    QLabel *Label5;
    QLineEdit *Edit5;
    QPushButton *Button3;
    QLabel *Label6;
    QLineEdit *Edit6;
    QLabel *Label7;
    QLineEdit *Edit7;
    QLabel *Label8;
    QLineEdit *Edit8;
    QLabel *Label9;
    QLineEdit *Edit9;
    QLabel *Label10;
    QLineEdit *Edit10;
    QLabel *Label12;
    QLineEdit *Edit11;

    // Main menu items, in menu order.
    QAction *N2;
    QAction *N3;
    QAction *N4;
    QAction *N6;
    QAction *N9;
    QAction *N11;
    QAction *N10;
    QAction *CAD1;
    QAction *N321;
    QAction *N14;
    QAction *qd1;
    QAction *N16;
    QAction *N17;
    QAction *N18;
    QAction *N20;
    QAction *N21;
    QAction *PlanView1;
    QAction *ProfileView1;
    QAction *SectionView1;
    QAction *SectionAssignment1; // 隧道超欠挖计算: the section assignment table
    QAction *N19;
    QAction *LayerThickness1; // 隧道超欠挖计算: the thickness of a layer between two scans
    QAction *Equations1; // File menu: the equation table
    QAction *RoadPoint1; // 路基: the design height of a point
    QAction *RoadEdges1;  // 路基: the edge stakes of a run of stations into the workbook
    QAction *RoadTables1; // 路基: the cross-section, superelevation and widening tables
    QAction *SlopeStake1; // 路基: slope staking, 坡口 and 坡脚

protected:
    void closeEvent(QCloseEvent *event) override; // FormCloseQuery

private:
    void buildControls();
    void buildMenu();
    // The line's equations as the equation table stands: none when the table
    // is empty. False, after showing the message that names the row and
    // column, when the table does not read or an equation cannot hold.
    bool readEquations(std::optional<survey::StationEquations> &equations);

    DialogService &m_dialogs;
    automation::Spreadsheet &m_excel;
    survey::TextTable *m_table;
    survey::Alignment m_alignment;
    bool m_batchRunning = false; // Button2Click runs
};

// Makes a window visible, modeless, and brings it to the front; a visible
// window just comes to the front and keeps its contents.
