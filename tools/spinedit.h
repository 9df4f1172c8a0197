#pragma once
// A spin edit holding a whole number. A typed text is read as typed, even
// outside the range; a text that is no whole number reads as a fixed value
// (the minimum, or 0 for a field without a range), never as another number:
// a decimal point or exponent is kept as typed, not dropped, so "12.5" does
// not become 125. When the field loses focus, and whenever the program sets
// a value, it is pulled into the range (a text that is no whole number then
// shows the fixed value).
#include <QSpinBox>

class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    // A field with a range.
    SpinEdit(QWidget *parent, const QString &name, int minimum, int maximum, int value);
    // A field without a range; an unreadable text reads as 0.
    SpinEdit(QWidget *parent, const QString &name, int value);

    int Value() const;
    // The text is a number that does not read as a whole number ("12.5",
    // "1e3"): Value() gives the fixed value, not that number.
    bool HoldsNumberThatIsNotWhole() const;

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    int m_unreadable;
};
