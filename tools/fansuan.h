#pragma once
// Distance and azimuth from point A to point B, computed while the user types,
// with a small bearing sketch in the window's bottom-left corner:
//   Edit1 XA, Edit2 YA, Edit3 XB, Edit4 YB
//   -> core ComputeBearing -> Edit7 "AB间距=141.421", Edit5 azimuth (decimal
//      degrees, unrounded), Edit6 "45-0-0", sketch of the whole-degree azimuth.
// A and B can be picked in the CAD program (user coordinate system); the
// window stays in the topmost layer meanwhile.
//
// The sketch is part of the window's painting: it shows the last computed
// azimuth until the next computation replaces it, and survives any repaint.
// An invalid input adds "无效图形" over the last sketch.
#include <QWidget>
#include <optional>

class DialogService;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace automation {
class Cad;
}

class TFormfansuan : public QWidget {
    Q_OBJECT
public:
    TFormfansuan(DialogService &dialogs, automation::Cad &cad, QWidget *parent = nullptr);

    void Edit1Change() { ComputeBearing(); }
    void Edit2Change() { ComputeBearing(); }
    void Edit3Change() { ComputeBearing(); }
    void Edit4Change() { ComputeBearing(); }
    void ComputeBearing();
    void DrawBearingSketch(int degrees);
    void Button1Click(); // "拾取A点..."
    void Button2Click(); // "拾取B点..."

    // What the sketch shows: the whole-degree azimuth of the last valid
    // computation (nothing before the first one), and whether "无效图形" is
    // written over it.
    std::optional<int> SketchDegrees() const { return m_sketchDegrees; }
    bool ShowsInvalidFigure() const { return m_invalidFigure; }

    QLabel *Label1;
    QLineEdit *Edit1;
    QLabel *Label2;
    QLineEdit *Edit2;
    QLabel *Label3;
    QLineEdit *Edit3;
    QLabel *Label4;
    QLineEdit *Edit4;
    QLineEdit *Edit7;
    QLabel *Label5;
    QLineEdit *Edit5;
    QLabel *Label6; // "度"
    QLineEdit *Edit6;
    QLabel *Label8; // "度、分、秒"
    QPushButton *Button1;
    QPushButton *Button2;
    QCheckBox *CheckBox1;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void pickPoint(QLineEdit *xBox, QLineEdit *yBox, const QString &ordinal);

    DialogService &m_dialogs;
    automation::Cad &m_cad;
    std::optional<int> m_sketchDegrees;
    bool m_invalidFigure = false;
};
