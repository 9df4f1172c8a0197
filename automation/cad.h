#pragma once
// The CAD program as the windows see it: picking points, translating them
// between the world and the user coordinate system, and drawing lines and
// texts into the model space of the active drawing.
//
// Coordinates are drawing units (metres in this program), x to the right and
// y up as a CAD program shows them; the caller swaps them when it needs the
// survey convention (X north). Every call answers false or nothing on failure,
// with lastError() telling why. The program's own drawing window is the
// default backend (BuiltInCad); tests use a scripted fake.
#include "automation/server.h"

#include <QString>
#include <optional>

namespace automation {

struct CadPoint {
    double x = 0;
    double y = 0;
    double z = 0;
    friend bool operator==(const CadPoint &, const CadPoint &) = default;
};

// The codes of the two coordinate systems a point can be given in.
enum class CoordinateSystem {
    World = 0,
    User = 1,
};

class Cad {
public:
    virtual ~Cad() = default;

    // Connects to the CAD program (and, with RunningOrStart, starts it when
    // none runs).
    virtual bool attach(Attach mode) = 0;
    // Shows the program's window.
    virtual bool setVisible() = 0;
    // True when a drawing is open: every call below works on it.
    virtual bool hasActiveDocument() = 0;
    // Asks the user to pick a point, showing the prompt; the point in world
    // coordinates, or nothing when the user cancels (ESC) or the pick fails.
    virtual std::optional<CadPoint> getPoint(const QString &prompt) = 0;
    // The point expressed in another coordinate system (a position, not a
    // displacement).
    virtual std::optional<CadPoint> translateCoordinates(const CadPoint &point, CoordinateSystem from,
                                                         CoordinateSystem to) = 0;
    // Model space of the active drawing, world coordinates.
    virtual bool addLine(const CadPoint &start, const CadPoint &end) = 0;
    virtual bool addText(const QString &text, const CadPoint &insertion, int height) = 0;
    // Brings the display up to date with what was added.
    virtual bool update() = 0;
    // Shows the whole drawing.
    virtual bool zoomExtents() = 0;

    // Why the last call that failed did so.
    virtual QString lastError() const = 0;
};

} // namespace automation
