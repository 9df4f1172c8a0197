#pragma once
// Degrees, minutes and seconds to decimal degrees, converted while the user
// types: Edit1 d, Edit2 m, Edit3 s -> Edit4 d + m/60 + s/3600, or "无效的输入".
// Shown modally and always on top; "完成并关闭  " hands Edit4's text to the
// main window's angle box.
#include <QDialog>

class DialogService;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm5 : public QDialog {
    Q_OBJECT
public:
    // `angleBox` is the box "完成并关闭  " fills (the main window's angle).
    TForm5(DialogService &dialogs, QLineEdit *angleBox, QWidget *parent = nullptr);

    // The text of d + m/60 + s/3600, or "无效的输入" when a part is no number.
    QString DmsToDegreesText() const;
    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    // Puts Edit4's text, whatever it holds, into Form1's Edit3 and closes.
    void Button1Click();

    QLabel *Label1;
    QLineEdit *Edit1;
    QLabel *Label2;
    QLineEdit *Edit2;
    QLabel *Label3;
    QLineEdit *Edit3;
    QLabel *Label4;
    QLineEdit *Edit4;
    QLabel *Label5;
    QPushButton *Button1;

private:
    QLineEdit *m_angleBox;
};
