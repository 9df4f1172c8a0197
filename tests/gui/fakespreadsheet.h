#pragma once
// A Spreadsheet for window tests: keeps the cells of one active sheet,
// records every call, and fails where a test tells it to.
#include "automation/spreadsheet.h"

#include <QMap>
#include <QPair>
#include <QSet>
#include <QStringList>

class FakeSpreadsheet : public automation::Spreadsheet {
public:
    using Cell = QPair<int, int>; // row, column

    // The program: running, or startable by RunningOrStart unless cannotStart.
    bool running = true;
    bool cannotStart = false;
    // Failing calls.
    bool failVisible = false;
    bool failAddWorkbook = false;
    QSet<Cell> rejectedCells;         // writes to these fail
    QSet<Cell> unreadableCells;       // reads of these fail
    bool noActiveCell = false;

    // State.
    bool visible = false;
    int workbooksAdded = 0;
    QMap<Cell, QString> cells;        // the active sheet: written and preset texts
    automation::CellPosition active;  // the active cell
    QStringList calls;                // "attach", "start", "visible", "add", "put r,c text", "read r,c", "active"

    QString cell(int row, int column) const { return cells.value({row, column}); }
    // The cells written with setCell, in order, as "r,c text".
    QStringList puts() const
    {
        QStringList p;
        for (const QString &c : calls)
            if (c.startsWith(QLatin1String("put ")))
                p.append(c.mid(4));
        return p;
    }

    bool attach(automation::Attach mode) override
    {
        calls.append(QStringLiteral("attach"));
        if (running)
            return true;
        if (mode == automation::Attach::RunningOrStart && !cannotStart) {
            calls.append(QStringLiteral("start"));
            running = true;
            return true;
        }
        return fail(QStringLiteral("no spreadsheet program"));
    }
    bool setVisible() override
    {
        calls.append(QStringLiteral("visible"));
        if (!running || failVisible)
            return fail(QStringLiteral("visible failed"));
        visible = true;
        return true;
    }
    bool addWorkbook() override
    {
        calls.append(QStringLiteral("add"));
        if (!running || failAddWorkbook)
            return fail(QStringLiteral("add workbook failed"));
        ++workbooksAdded;
        cells.clear();
        active = {};
        return true;
    }
    bool setCell(int row, int column, const QString &text) override
    {
        calls.append(QStringLiteral("put %1,%2 %3").arg(row).arg(column).arg(text));
        if (!running || rejectedCells.contains({row, column}))
            return fail(QStringLiteral("cell rejected"));
        cells[{row, column}] = text;
        return true;
    }
    std::optional<automation::CellValue> cellValue(int row, int column) override
    {
        calls.append(QStringLiteral("read %1,%2").arg(row).arg(column));
        if (!running || unreadableCells.contains({row, column})) {
            fail(QStringLiteral("cell unreadable"));
            return std::nullopt;
        }
        return automation::CellValue::fromCellText(cell(row, column));
    }
    std::optional<automation::CellPosition> activeCell() override
    {
        calls.append(QStringLiteral("active"));
        if (!running || noActiveCell) {
            fail(QStringLiteral("no active cell"));
            return std::nullopt;
        }
        return active;
    }
    QString lastError() const override { return m_error; }

private:
    bool fail(const QString &error)
    {
        m_error = error;
        return false;
    }
    QString m_error;
};
