#pragma once
// The longitudinal profile, painted on any QPainter: the design line
// (grades and vertical curves, from ElevationAtStation), the tangent lines
// through the grade-change points, each point with its station, elevation and
// curve (R, T, L, E), each grade in per mille with its length, a station and
// elevation grid, and an optional ground line.
//
// World: x station, y elevation, metres; the elevation scale is exaggerated
// (ProfileExaggeration) as profile drawings are.
#include "views/planpainter.h"

#include "core/profile.h"

#include <QList>
#include <QPointF>
#include <optional>
#include <vector>

namespace survey {
class TextTable;
}

namespace views {

// Vertical exaggeration of the profile: 1:1000 along, 1:100 up.
constexpr double ProfileExaggeration = 10;

struct ProfileData {
    std::vector<survey::Tnewinput> points; // readable rows in use, table order
    QRectF bounds;                         // x station, y elevation
};

// The rows in use that read; nothing when there are none.
std::optional<ProfileData> ReadProfileData(const survey::TextTable &table);

struct ProfileOverlay {
    QList<QPointF> ground; // (station, elevation) of the ground line, station order
    survey::ContinuityFindings findings;
};

void PaintProfile(QPainter &painter, const survey::TextTable &table, const ProfileData &data,
                  const CanvasViewport &view, const ProfileOverlay &overlay);

// Reads a ground line: one "station,elevation" per line (blank lines and lines
// starting with # skipped). Throws survey::CalcError naming the line that does not read.
QList<QPointF> ReadGroundLine(const QString &path);

} // namespace views
