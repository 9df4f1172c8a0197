#pragma once
// A spin edit holding a whole number. A typed text is read as typed, even
// outside the range; a text that is no whole number reads as a fixed value
// (the minimum, or 0 for a field without a range). When the field loses
// focus, and whenever the program sets a value, it is pulled into the range.
#include <QSpinBox>

class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    // A field with a range.
    SpinEdit(QWidget *parent, const QString &name, int minimum, int maximum, int value);
    // A field without a range; an unreadable text reads as 0.
    SpinEdit(QWidget *parent, const QString &name, int value);

    int Value() const;

protected:
    void fixup(QString &input) const override;

private:
    int m_unreadable;
};
