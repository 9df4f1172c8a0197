#pragma once
// The longitudinal profile, painted on any QPainter: the design line
// (grades and vertical curves, from ElevationAtStation), the tangent lines
// through the grade-change points, each point with its station, elevation and
// curve (R, T, L, E), each grade in per mille (with its length between two
// points) written along its line, the route's start and end (heights beyond
// them come from a grade run on), a station and elevation grid, and an
// optional ground line.
//
// World: x station, y elevation, metres; the elevation scale is exaggerated
// (ProfileExaggeration) as profile drawings are. The stations are the line's
// internal ones, as the profile table holds them; across station equations
// the labels give displayed stations and the station grid stands at whole
// displayed stations of each chain segment.
#include "views/planpainter.h"

#include "core/profile/profile.h"
#include "core/stations/stationequations.h"

#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <optional>
#include <vector>

class QFont;

namespace survey {
class Alignment;
class TextTable;
} // namespace survey

namespace views {

// Vertical exaggeration of the profile: 1:1000 along, 1:100 up.
constexpr double ProfileExaggeration = 10;

// Elevation grid steps, metres, tried until they stand far enough apart.
inline constexpr double ElevationSteps[] = {0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};

// The stations the route (the element table) runs over.
struct StationRange {
    double start = 0;
    double end = 0;
};
// The route's first and last station; nothing while a row does not read.
std::optional<StationRange> RouteRange(const survey::Alignment &route);

struct ProfileData {
    std::vector<survey::Tnewinput> points; // readable rows in use, table order
    std::optional<StationRange> route;     // marked on the profile
    QRectF bounds;                         // x station, y elevation
    survey::StationEquations equations{};  // the route's: stations labelled as displayed
};

// The rows in use that read; nothing when there are none. The bounds hold the
// points' curves, a stretch of the outer grades and the route.
std::optional<ProfileData> ReadProfileData(const survey::TextTable &table,
                                           std::optional<StationRange> route = std::nullopt);

// A stretch of one grade as the profile labels it: between two grade-change
// points, or the first (last) grade run on to the drawing's start (end).
struct GradeSpan {
    double from = 0; // station, m
    double to = 0;
    double fromElevation = 0; // on the tangent, m
    double toElevation = 0;
    double grade = 0;      // rising positive, ratio
    bool between = false;  // between two points: its length is the design's
};
std::vector<GradeSpan> GradeSpans(const ProfileData &data);

// Texts of the profile's labels.
QString GradeText(const GradeSpan &span); // "-40.0‰"
QString RouteStartText(double station, const survey::StationEquations &equations = {}); // "线路起点 K0+000"
QString RouteEndText(double station, const survey::StationEquations &equations = {});   // "线路终点 K0+357.14"
QString PointStationText(const survey::Tnewinput &point, const survey::StationEquations &equations); // "变坡点 K3+030"

// The row, from 0, a text from `start` to `end` along the station axis goes
// in so that it touches no text before it in that row (`gap` apart); each
// row's right end is kept in `rowEnds`. The break marks stack their texts
// this way where breaks lie close together.
int StaggeredRow(std::vector<double> &rowEnds, double start, double end, double gap);

struct ProfileOverlay {
    QList<QPointF> ground; // (station, elevation) of the ground line, station order
    survey::ContinuityFindings findings;
};

// Room a fitted profile leaves around the drawing for its labels, pixels:
// the point texts above and beside the last point, the route's marks below.
QMarginsF ProfileFitMargins(const QFont &font);

void PaintProfile(QPainter &painter, const survey::TextTable &table, const ProfileData &data,
                  const CanvasViewport &view, const ProfileOverlay &overlay);

// Reads a ground line: one "station,elevation" per line (blank lines and lines
// starting with # skipped). Throws survey::CalcError naming the line that does
// not read. Across station equations the stations are displayed ones, read
// as the station fields read them (a bare station the line passes twice is
// refused, naming both places), and the points come back at internal stations.
QList<QPointF> ReadGroundLine(const QString &path, const survey::StationEquations &equations = {});

} // namespace views
