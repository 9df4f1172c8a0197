#pragma once
// The section coordinate transform window.
//
// Base point Edit1-Edit3 (X0, Y0, Z0) and measured point Edit4-Edit6 (Xa, Ya,
// Za) plus the side list -> survey::TransformToSectionTexts -> Edit7 (Xn,
// height above the base point) and Edit8 (Yn, horizontal distance, negative on
// the left). The base-point command fills Edit1-Edit3 and the side from the
// inverse-station window run on the measured X, Y.
//
// The one-click window runs the same chain in core and shows its steps here
// with the Show... members, without showing this window.
#include <QWidget>
#include <functional>

namespace survey {
class Alignment;
struct InverseResult;
struct SectionTexts;
}

class DialogService;
class TForm3;
class ClickLabel;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class Tsuidao : public QWidget {
    Q_OBJECT
public:
    // The base-point command drives `inverse`, which searches along `route`;
    // `showDiagram` opens the diagram of the section's coordinate system.
    Tsuidao(DialogService &dialogs, TForm3 &inverse, const survey::Alignment &route,
            std::function<void()> showDiagram, QWidget *parent = nullptr);

    // Transform. Reports its own failure ("数据输入错误", results unchanged);
    // true when Edit7 and Edit8 hold new results.
    bool Button1Click();
    // "清空": empties Edit1-Edit8; the side list stays.
    void Button2Click();
    // Base point from the inverse-station window. Its failures propagate to the
    // caller. False when that window stopped at its empty-table message (its
    // stale result texts are copied all the same).
    bool Button3Click();
    void Label10Click();
    void Timer1Timer();

    // Edit4-Edit6: the measured point.
    void ShowMeasuredPoint(const QString &xa, const QString &ya, const QString &za);
    // Edit1-Edit3 and the side list: the base point of a route search's
    // result (its texts as they are; the side stays for a point off the route).
    void ShowBasePoint(const survey::InverseResult &onRoute);
    // Edit7, Edit8 and the caption "已经计算" of a transform that succeeded.
    void ShowTransform(const survey::SectionTexts &t);
    // The idle caption and the message of a transform that failed; results unchanged.
    void ShowTransformFailed();

    int CaptionResetCountdown = 0;

    QGroupBox *GroupBox1;
    QLabel *Label1;
    QLineEdit *Edit1;
    QLabel *Label2;
    QLineEdit *Edit2;
    QLabel *Label3;
    QLineEdit *Edit3;
    QGroupBox *GroupBox2;
    QLabel *Label4;
    QLineEdit *Edit4;
    QLabel *Label5;
    QLineEdit *Edit5;
    QLabel *Label6;
    QLineEdit *Edit6;
    QLabel *Label9;
    QComboBox *ComboBox1;
    QPushButton *Button3;
    QGroupBox *GroupBox3;
    QLabel *Label7;
    QLineEdit *Edit7;
    QLabel *Label8;
    QLineEdit *Edit8;
    QPushButton *Button1;
    QPushButton *Button2;
    ClickLabel *Label10;
    QPlainTextEdit *Memo1;
    QTimer *Timer1;

private:

    DialogService &m_dialogs;
    TForm3 &m_inverse;
    const survey::Alignment &m_route;
    std::function<void()> m_showDiagram;
};
