#pragma once
// The one-click over/under-excavation window.
//
// Measured Xa, Ya, Za (Edit1-Edit3) -> survey::RunExcavation over the main
// element table, the profile and this window's section table -> Edit4
// "欠挖0.35" / "超挖0.35", Edit5 the side and offset on the route, Edit6 the
// route station (displayed across station equations, as the inverse-station
// window writes it). Each step reached is also shown where the user looks for it:
// the base point and the section coordinates in the transform window, the last
// search in the inverse-station window. A step that stops the chain shows the
// message that window would show, then this command's own.
//
// No table is touched by a run. A run cannot be started while another is in
// progress: the compute button is disabled for the length of a run and the
// command refuses to re-enter.
#include <QMainWindow>

class ClickLabel;
class DialogService;
class TForm3;
class TForm4;
class Tsuidao;
class Tsuidaofutu;
class ParameterTable;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace survey {
class Alignment;
class TextTable;
struct ExcavationResult;
}

class TForm6 : public QMainWindow {
    Q_OBJECT
public:
    // The chain runs along `route` with the elevation window's profile and
    // shows its steps in the transform and inverse-station windows.
    TForm6(DialogService &dialogs, const survey::Alignment &route, TForm4 &profile, TForm3 &inverse,
           Tsuidao &transform, Tsuidaofutu &diagram, QWidget *parent = nullptr);

    survey::TextTable &SectionTable() const { return *m_table; }
    bool Running() const { return m_running; }

    void Button3Click(); // "计算": the one-click command
    void Button1Click(); // "增加一行"
    void Button2Click(); // "清空"
    void CheckBox1Click(); // "修改"
    void N2Click();      // "打开断面平曲线"
    void N3Click();      // "保存断面平曲线"
    void N4Click();      // "退出": hides the window
    void Label7Click();  // the diagram window

    QGroupBox *GroupBox1;
    QLabel *Label1;
    QLineEdit *Edit1;
    QLabel *Label2;
    QLineEdit *Edit2;
    QLabel *Label3;
    QLineEdit *Edit3;
    QPushButton *Button3;
    QLabel *Label4;
    QLineEdit *Edit4;
    QLabel *Label5;
    QLineEdit *Edit5;
    QLabel *Label6;
    QLineEdit *Edit6;
    QPushButton *Button1;
    QPushButton *Button2;
    QCheckBox *CheckBox1;
    QLabel *Label8;
    ClickLabel *Label7;
    ParameterTable *StringGrid1;
    QPlainTextEdit *Memo1;
    QAction *N2;
    QAction *N3;
    QAction *N4;

private:
    // Runs the chain: to its end, stopped by a failure, or by Esc.
    enum class ChainEnd { Done, Failed, Cancelled };
    ChainEnd runChain();
    // Shows in this and the other tunnel windows what the chain reached.
    void showChain(const survey::ExcavationResult &r);

    DialogService &m_dialogs;
    const survey::Alignment &m_route;
    TForm4 &m_profile;
    TForm3 &m_inverse;
    Tsuidao &m_transform;
    Tsuidaofutu &m_diagram;
    survey::TextTable *m_table;
    bool m_running = false;
    bool m_editSwitchUsed = false;
};
