#pragma once
// The look the windows share: the form font, the few named colours and small
// helpers for placing controls the way the forms lay them out (pixel positions
// relative to the parent's client area).
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QWidget;

namespace form {

// The forms' font: Tahoma, 11 pixels high. A machine without Tahoma falls back
// to its own sans-serif face; Chinese text comes from the CJK font.
QFont FormFont();
// The file-name labels: "隶书", 16 pixels (falls back likewise).
QFont CaptionLabelFont();
// Cell font of the parameter tables: Tahoma, 12 pixels.
QFont TableFont();

inline const QColor Maroon{0x80, 0x00, 0x00};
inline const QColor Green{0x00, 0x80, 0x00};
inline const QColor Blue{0x00, 0x00, 0xff};
// Space kept between the opened file's name and the control at its right, pixels.
constexpr int kFileLabelMargin = 8;
// The header row of the element table (the gradient active-caption colour).
inline const QColor GradientActiveCaption{0xb9, 0xd1, 0xea};
// The header row of the profile table.
inline const QColor SkyBlue{0xa6, 0xca, 0xf0};

// Places a widget at (left, top) with the given size.
void Place(QWidget *w, int left, int top, int width, int height);
// A label at (left, top), sized to its text.
QLabel *Label(QWidget *parent, const QString &name, const QString &text, int left, int top);
// An edit box at (left, top) with its size and text.
QLineEdit *Edit(QWidget *parent, const QString &name, const QString &text, int left, int top, int width,
                int height = 21);
// A label at (left, top) with its edit box 16 pixels below it, the label
// being the box's buddy; returns the box.
QLineEdit *LabelledEdit(QWidget *parent, QLabel *&label, const QString &labelName, const QString &labelText, int left,
                        int top, const QString &editName, const QString &text, int width = 120);
// A label set to a colour.
void SetTextColour(QLabel *label, const QColor &colour);
// A group box at (left, top) with its size; its title sits on the frame line.
QGroupBox *Group(QWidget *parent, const QString &name, const QString &title, int left, int top, int width,
                 int height);
// A progress gauge with a blue bar, hidden.
QProgressBar *Gauge(QWidget *parent, const QString &name);
// A read-only explanatory text on a light green ground, with the hint that
// tells the user the arrow keys scroll it.
QPlainTextEdit *NoteMemo(QWidget *parent, const QString &name, const QString &text);
// Shows a window, brings it to the front and gives it the focus; nothing for null.
void ShowWindow(QWidget *window);
// The Tab key moves through the widgets in this order.
void SetTabOrder(const QList<QWidget *> &order);
// Centres a top-level window on its screen the first time it is shown; later
// showings keep wherever the user left it.
void CentreWhenFirstShown(QWidget *window);
// Moves a top-level window to the centre of its screen.
void CentreOnScreen(QWidget *window);

} // namespace form
