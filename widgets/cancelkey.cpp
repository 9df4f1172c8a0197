#include "widgets/cancelkey.h"

#include "core/base/calcerror.h"

#include <QCoreApplication>
#include <QKeyEvent>

CancelKey::CancelKey(std::function<void()> onPressed) : m_onPressed(std::move(onPressed))
{
    QCoreApplication::instance()->installEventFilter(this);
}

CancelKey::~CancelKey()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

void CancelKey::throwIfPressed() const
{
    if (m_pressed)
        throw survey::CalcError(CancelledText);
}

bool CancelKey::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        m_pressed = true;
        if (m_onPressed)
            m_onPressed();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
