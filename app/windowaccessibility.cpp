#include "app/windowaccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QMainWindow>

namespace {

// Plain QWidget windows only: dialogs and main windows have roles of their own.
QAccessibleInterface *WindowFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget || !widget->isWindow() || qobject_cast<QDialog *>(widget) || qobject_cast<QMainWindow *>(widget))
        return nullptr;
    if (qstrcmp(widget->metaObject()->superClass()->className(), "QWidget") != 0)
        return nullptr; // a window class of Qt's own (a menu, a tooltip) keeps its role
    return new QAccessibleWidget(widget, QAccessible::Window);
}

} // namespace

void InstallWindowAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(WindowFactory);
}
