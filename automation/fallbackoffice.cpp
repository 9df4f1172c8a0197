#include "automation/fallbackoffice.h"

#include <utility>

namespace automation {

FallbackSpreadsheet::FallbackSpreadsheet(Spreadsheet &preferred, Spreadsheet &standIn, BackendAnnouncer announce)
    : m_preferred(preferred), m_standIn(standIn), m_current(&preferred), m_announce(std::move(announce))
{
}

bool FallbackSpreadsheet::attach(Attach mode)
{
    m_current = m_preferred.attach(mode) ? &m_preferred : &m_standIn;
    const bool attached = m_current == &m_preferred || m_standIn.attach(mode);
    if (attached && m_announced != m_current && m_announce) {
        m_announced = m_current;
        m_announce(usesStandIn());
    }
    return attached;
}

FallbackCad::FallbackCad(Cad &preferred, Cad &standIn, BackendAnnouncer announce)
    : m_preferred(preferred), m_standIn(standIn), m_current(&preferred), m_announce(std::move(announce))
{
}

bool FallbackCad::attach(Attach mode)
{
    m_current = m_preferred.attach(mode) ? &m_preferred : &m_standIn;
    const bool attached = m_current == &m_preferred || m_standIn.attach(mode);
    // A failed attach announces nothing and leaves m_announced as it was.
    if (attached && m_announced != m_current && m_announce) {
        m_announced = m_current;
        m_announce(usesStandIn());
    }
    return attached;
}

} // namespace automation
