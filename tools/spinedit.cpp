#include "tools/spinedit.h"

#include <QRegularExpression>

#include <limits>

SpinEdit::SpinEdit(QWidget *parent, const QString &name, int minimum, int maximum, int value)
    : QSpinBox(parent), m_unreadable(minimum)
{
    setObjectName(name);
    setRange(minimum, maximum);
    setValue(value);
}

SpinEdit::SpinEdit(QWidget *parent, const QString &name, int value)
    : SpinEdit(parent, name, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value)
{
    m_unreadable = 0;
}

int SpinEdit::Value() const
{
    bool ok = false;
    const int typed = cleanText().toInt(&ok);
    return ok ? typed : m_unreadable;
}

bool SpinEdit::HoldsNumberThatIsNotWhole() const
{
    bool whole = false;
    bool number = false;
    cleanText().toInt(&whole);
    cleanText().toDouble(&number);
    return number && !whole;
}

QValidator::State SpinEdit::validate(QString &input, int &pos) const
{
    const QValidator::State state = QSpinBox::validate(input, pos);
    if (state != QValidator::Invalid)
        return state;
    // A number that is not whole ("12.5", ".5", "4e5"), or the start of one,
    // stays as typed, to be read as the fixed value; only a text that cannot
    // become a number is refused key by key.
    static const QRegularExpression numberOrItsStart(QStringLiteral(R"(^\s*[+-]?\d*\.?\d*([eE][+-]?\d*)?\s*$)"));
    return numberOrItsStart.match(input).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

void SpinEdit::fixup(QString &input) const
{
    bool ok = false;
    const int typed = input.trimmed().toInt(&ok);
    input = QString::number(qBound(minimum(), ok ? typed : m_unreadable, maximum()));
}
