#include "app/windowaccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

// A widget Qt knows only as a QWidget: the window role while it is a window,
// the plain client role (as Qt gives it) once a layout has taken it in. The
// role is asked each time, since the cache keeps an interface for the
// widget's life and a widget built without a parent is a window until it is
// placed.
class PlainWidget : public QAccessibleWidget {
public:
    explicit PlainWidget(QWidget *widget) : QAccessibleWidget(widget) {}
    QAccessible::Role role() const override
    {
        return widget()->isWindow() ? QAccessible::Window : QAccessibleWidget::role();
    }
};

// Qt asks the factories for each class of an object from the most derived
// up, the last installed factory first, and keeps the first answer. Answering
// only for the class name "QWidget" leaves every class Qt has an interface
// of its own for (a menu, a combo box, a dialog, a main window) to that
// interface: those are asked for by their own names before "QWidget" is
// reached.
QAccessibleInterface *WindowFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String("QWidget"))
        return nullptr;
    auto *widget = qobject_cast<QWidget *>(object);
    return widget ? new PlainWidget(widget) : nullptr;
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
