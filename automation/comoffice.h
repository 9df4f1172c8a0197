#pragma once
// The spreadsheet and CAD programs of the user's PC behind the Spreadsheet and
// Cad interfaces, through COM automation by late binding (Windows only).
//
// The programs are found by ProgID, tried in the order of the lists below:
// the first whose program is running answers; when none runs and the call may
// start one, the first installed is started. Each list has the common
// program first, then the compatible ones Chinese offices use.
//
// The environment variables SURVEYCALC_SPREADSHEET_PROGIDS and
// SURVEYCALC_CAD_PROGIDS, when set, replace a list with their own ProgIDs
// (separated by ';' or ','), in their order: for a compatible program the list
// does not name, and for the tests, which reach a test server of their own.
#include "automation/cad.h"
#include "automation/comdispatch.h"
#include "automation/spreadsheet.h"

namespace automation::com {

// Microsoft Excel; WPS Spreadsheets (current, then older releases); or
// SURVEYCALC_SPREADSHEET_PROGIDS.
QStringList SpreadsheetProgIds();
// AutoCAD; GstarCAD; ZWCAD; BricsCAD; or SURVEYCALC_CAD_PROGIDS.
QStringList CadProgIds();

class ComSpreadsheet : public Spreadsheet {
public:
    explicit ComSpreadsheet(Connector connect = ConnectByProgId, QStringList progIds = SpreadsheetProgIds());

    bool attach(Attach mode) override;
    bool setVisible() override;
    bool addWorkbook() override;
    bool setCell(int row, int column, const QString &text) override;
    std::optional<CellValue> cellValue(int row, int column) override;
    std::optional<CellPosition> activeCell() override;
    QString lastError() const override { return m_lastError; }

    // The ProgID of the program attached to, once attached.
    QString progId() const { return m_progId; }

private:
    std::optional<Object> cell(int row, int column);
    bool fail(const QString &error);
    bool fail(const Object &object);

    Connector m_connect;
    QStringList m_progIds;
    Object m_application;
    QString m_progId;
    QString m_lastError;
};

class ComCad : public Cad {
public:
    explicit ComCad(Connector connect = ConnectByProgId, QStringList progIds = CadProgIds());

    bool attach(Attach mode) override;
    bool setVisible() override;
    bool hasActiveDocument() override;
    std::optional<CadPoint> getPoint(const QString &prompt) override;
    std::optional<CadPoint> translateCoordinates(const CadPoint &point, CoordinateSystem from,
                                                 CoordinateSystem to) override;
    bool addLine(const CadPoint &start, const CadPoint &end) override;
    bool addText(const QString &text, const CadPoint &insertion, int height) override;
    bool update() override;
    bool zoomExtents() override;
    QString lastError() const override { return m_lastError; }

    QString progId() const { return m_progId; }

private:
    std::optional<Object> document();
    std::optional<Object> modelSpace();
    std::optional<CadPoint> point(const std::optional<Variant> &value, const QString &what);
    bool fail(const QString &error);
    bool fail(const Object &object);

    Connector m_connect;
    QStringList m_progIds;
    Object m_application;
    QString m_progId;
    QString m_lastError;
};

} // namespace automation::com
