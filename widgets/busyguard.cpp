#include "widgets/busyguard.h"

BusyGuard::BusyGuard(bool &running, QWidget *control) : m_running(running), m_control(control)
{
    if (m_running)
        return;
    m_running = true;
    m_engaged = true;
    if (m_control) {
        // The control's own state (a table button switched off) comes back, not "enabled".
        m_wasEnabled = m_control->isEnabled();
        m_control->setEnabled(false);
    }
}

BusyGuard::~BusyGuard()
{
    if (!m_engaged)
        return;
    if (m_control)
        m_control->setEnabled(m_wasEnabled);
    m_running = false;
}
