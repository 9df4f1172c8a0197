#pragma once
// Batch picking of CAD points into a list and a new workbook.
//
// "批量拾取点..." asks the CAD program for one point after another until a
// pick fails (ESC is the normal end). Each point gets a station, proposed as
// the prefix Edit3 followed by the start station Edit4 plus the count so far
// plus one, and goes to the top of ListBox1 as "K0+101 x=5.5 y=3.25". The
// three lists StationList, XList and YList run parallel to the list box's
// lines, newest first. "输出到excel" writes them into a new workbook oldest
// first under the headers "桩号", "X坐标", "Y坐标".
//
// The window lives in the topmost layer, above the CAD program while the user
// picks; it leaves the layer while it shows a message or asks for a station.
#include <QStringList>
#include <QWidget>

class ClickLabel;
class DialogService;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
namespace automation {
class Cad;
class Spreadsheet;
} // namespace automation

class TFormshiqu : public QWidget {
    Q_OBJECT
public:
    TFormshiqu(DialogService &dialogs, automation::Spreadsheet &excel, automation::Cad &cad,
               QWidget *parent = nullptr);

    void Button1Click(); // the picking loop
    void Button2Click(); // output to a new workbook
    void N1Click();      // "删除选中记录": the selected line and its list entries
    void Label7Click();  // help

    // This window's own spreadsheet calls: a failed cell is reported in a box
    // owned by the window, captioned "错误".
    bool ExcelOpenWorkbook();
    void ExcelPutCell(const QString &text, int row, int column);

    // Parallel to ListBox1's lines; index 0 is the newest point.
    QStringList StationList;
    QStringList XList;
    QStringList YList;

    QLabel *Label1;
    QLineEdit *Edit1;
    QLabel *Label2;
    QLineEdit *Edit2;
    QLabel *Label3;
    QLineEdit *Edit3;
    QLabel *Label4;
    QLineEdit *Edit4;
    QCheckBox *CheckBox1;
    QPushButton *Button1;
    QListWidget *ListBox1;
    QMenu *PopupMenu1;
    QAction *N1;
    QPushButton *Button2;
    QLabel *Label5;
    ClickLabel *Label7;

private:
    void message(const QString &text);
    void ListBox1ContextPopup(const QPoint &at);

    DialogService &m_dialogs;
    automation::Spreadsheet &m_excel;
    automation::Cad &m_cad;
};
