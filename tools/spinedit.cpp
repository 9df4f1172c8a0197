#include "tools/spinedit.h"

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

void SpinEdit::fixup(QString &input) const
{
    bool ok = false;
    const int typed = input.trimmed().toInt(&ok);
    input = QString::number(qBound(minimum(), ok ? typed : m_unreadable, maximum()));
}
