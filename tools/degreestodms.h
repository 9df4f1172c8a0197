#pragma once
// Degrees to degrees, minutes and seconds, converted while the user types:
// Edit1 "56.896" -> Edit2 "56度53分45.6秒", or "无效输入" for a text that is no number.
#include <QDialog>

class DialogService;
class QLabel;
class QLineEdit;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(DialogService &dialogs, QWidget *parent = nullptr);

    void Edit1Change();

    QLabel *Label1;
    QLineEdit *Edit1;
    QLabel *Label2;
    QLineEdit *Edit2;
};
