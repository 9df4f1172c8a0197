#pragma once
// The program's own drawing window behind the CAD interface. It is part of
// the running program, so attaching always succeeds; the drawing calls fail
// while no drawing is open, and a pick fails when the user cancels it.
#include "automation/cad.h"

namespace automation {

class DrawingWindow;

class BuiltInCad : public Cad {
public:
    explicit BuiltInCad(DrawingWindow &window) : m_window(window) {}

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

private:
    bool fail(const QString &error);

    DrawingWindow &m_window;
    QString m_lastError;
};

} // namespace automation
