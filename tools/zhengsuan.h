#pragma once
// Point B from point A, the distance AB and the azimuth A->B, computed while
// the user types:
//   Edit1 XA, Edit2 YA, Edit3 distance, Edit4 azimuth (degrees)
//   -> core ComputePointB -> Edit5 XB, Edit6 YB (millimetres), or "结果无效"
//      in both when an input is not a number.
#include <QWidget>

class DialogService;
class QGroupBox;
class QLabel;
class QLineEdit;

class TFormzhengsuan : public QWidget {
    Q_OBJECT
public:
    explicit TFormzhengsuan(DialogService &dialogs, QWidget *parent = nullptr);

    void Edit1Change() { ComputePointB(); }
    void Edit2Change() { ComputePointB(); }
    void Edit3Change() { ComputePointB(); }
    void Edit4Change() { ComputePointB(); }
    void ComputePointB();

    QLabel *Label1;
    QLineEdit *Edit1;
    QLabel *Label2;
    QLineEdit *Edit2;
    QLabel *Label3;
    QLineEdit *Edit3;
    QLabel *Label4;
    QLineEdit *Edit4;
    QLabel *Label7; // "度"
    QGroupBox *GroupBox1;
    QLabel *Label5;
    QLineEdit *Edit5;
    QLabel *Label6;
    QLineEdit *Edit6;
};
