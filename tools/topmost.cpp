#include "tools/topmost.h"

#include <QWidget>
#include <QWindow>

namespace form {

void SetTopmost(QWidget *window, bool on)
{
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    if (flags == window->windowFlags())
        return;
    // setWindowFlags() would hide a visible window; tell the widget and its
    // native window separately instead.
    window->overrideWindowFlags(flags);
    if (QWindow *handle = window->windowHandle())
        handle->setFlags(flags);
}

bool IsTopmost(const QWidget *window) { return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

TopmostPause::TopmostPause(QWidget *window) : m_window(window), m_wasTopmost(IsTopmost(window))
{
    SetTopmost(m_window, false);
}

TopmostPause::~TopmostPause() { SetTopmost(m_window, m_wasTopmost); }

} // namespace form
