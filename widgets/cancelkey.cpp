/*
 * Catches Esc through an event filter on the application object, which must exist before a
 * CancelKey is built.
 */
#include "widgets/cancelkey.h"

#include "core/base/calcerror.h"

#include <QCoreApplication>
#include <QKeyEvent>

CancelKey::CancelKey(std::function<void()> onPress) : m_onPress(std::move(onPress))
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
        if (m_onPress)
            m_onPress();
        // Returning true swallows the key, so the window that has focus does not act on it too.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
