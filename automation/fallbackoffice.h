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

namespace automation {

using BackendAnnouncer = std::function<void(bool standIn)>;

class FallbackSpreadsheet : public Spreadsheet {
public:
    FallbackSpreadsheet(Spreadsheet &preferred, Spreadsheet &standIn, BackendAnnouncer announce);

    bool attach(Attach mode) override;
    bool setVisible() override { return m_current->setVisible(); }
    bool addWorkbook() override { return m_current->addWorkbook(); }
    bool setCell(int row, int column, const QString &text) override { return m_current->setCell(row, column, text); }
    std::optional<CellValue> cellValue(int row, int column) override { return m_current->cellValue(row, column); }
    std::optional<CellPosition> activeCell() override { return m_current->activeCell(); }
    QString lastError() const override { return m_current->lastError(); }

    bool usesStandIn() const { return m_current == &m_standIn; }

private:
    Spreadsheet &m_preferred;
    Spreadsheet &m_standIn;
    Spreadsheet *m_current;
    BackendAnnouncer m_announce;
    const Spreadsheet *m_announced = nullptr;
};

class FallbackCad : public Cad {
public:
    FallbackCad(Cad &preferred, Cad &standIn, BackendAnnouncer announce);

    bool attach(Attach mode) override;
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

    bool usesStandIn() const { return m_current == &m_standIn; }

private:
    Cad &m_preferred;
    Cad &m_standIn;
    Cad *m_current;
    BackendAnnouncer m_announce;
    const Cad *m_announced = nullptr;
};

} // namespace automation
