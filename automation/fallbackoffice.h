#pragma once
// A spreadsheet and a CAD program of the user's PC, with the program's own
// workbook and drawing windows standing in when none answers: each attach
// tries the preferred backend first and, when it fails, the stand-in, and the
// calls that follow go to the one that attached. The program is told each
// time the backend in use changes (a line in the status bar): true when the
// stand-in is now in use.
#include "automation/cad.h"
#include "automation/spreadsheet.h"

#include <functional>
#include <utility>

namespace automation {

using BackendAnnouncer = std::function<void(bool standIn)>;

// The choice between the preferred backend and the stand-in, shared by the
// spreadsheet and the CAD program.
template <class Backend>
class BackendChoice {
public:
    BackendChoice(Backend &preferred, Backend &standIn, BackendAnnouncer announce)
        : m_preferred(preferred), m_standIn(standIn), m_current(&preferred), m_announce(std::move(announce))
    {
    }

    bool attach(Attach mode)
    {
        m_current = m_preferred.attach(mode) ? &m_preferred : &m_standIn;
        const bool attached = m_current == &m_preferred || m_standIn.attach(mode);
        if (attached && m_announced != m_current && m_announce) {
            m_announced = m_current;
            m_announce(usesStandIn());
        }
        return attached;
    }

    Backend *operator->() const { return m_current; }
    bool usesStandIn() const { return m_current == &m_standIn; }

private:
    Backend &m_preferred;
    Backend &m_standIn;
    Backend *m_current;
    BackendAnnouncer m_announce;
    const Backend *m_announced = nullptr;
};

class FallbackSpreadsheet : public Spreadsheet {
public:
    FallbackSpreadsheet(Spreadsheet &preferred, Spreadsheet &standIn, BackendAnnouncer announce)
        : m_current(preferred, standIn, std::move(announce))
    {
    }

    bool attach(Attach mode) override { return m_current.attach(mode); }
    bool setVisible() override { return m_current->setVisible(); }
    bool addWorkbook() override { return m_current->addWorkbook(); }
    bool setCell(int row, int column, const QString &text) override { return m_current->setCell(row, column, text); }
    std::optional<CellValue> cellValue(int row, int column) override { return m_current->cellValue(row, column); }
    std::optional<CellPosition> activeCell() override { return m_current->activeCell(); }
    QString lastError() const override { return m_current->lastError(); }

    bool usesStandIn() const { return m_current.usesStandIn(); }

private:
    BackendChoice<Spreadsheet> m_current;
};

class FallbackCad : public Cad {
public:
    FallbackCad(Cad &preferred, Cad &standIn, BackendAnnouncer announce)
        : m_current(preferred, standIn, std::move(announce))
    {
    }

    bool attach(Attach mode) override { return m_current.attach(mode); }
    bool setVisible() override { return m_current->setVisible(); }
    bool hasActiveDocument() override { return m_current->hasActiveDocument(); }
    std::optional<CadPoint> getPoint(const QString &prompt) override { return m_current->getPoint(prompt); }
    std::optional<CadPoint> translateCoordinates(const CadPoint &point, CoordinateSystem from,
                                                 CoordinateSystem to) override
    {
        return m_current->translateCoordinates(point, from, to);
    }
    bool addLine(const CadPoint &start, const CadPoint &end) override { return m_current->addLine(start, end); }
    bool addText(const QString &text, const CadPoint &insertion, int height) override
    {
        return m_current->addText(text, insertion, height);
    }
    bool update() override { return m_current->update(); }
    bool zoomExtents() override { return m_current->zoomExtents(); }
    QString lastError() const override { return m_current->lastError(); }

    bool usesStandIn() const { return m_current.usesStandIn(); }

private:
    BackendChoice<Cad> m_current;
};

} // namespace automation
