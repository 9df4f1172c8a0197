#pragma once
// The curve element table: one straight, transition or arc per row.
//
// Columns: 0 name, 1 start station, 2 end station, 3 start X, 4 start Y,
// 5 start azimuth (decimal degrees from +X towards +Y), 6 turn ("左" turns
// left, any other text right), 7 start radius, 8 end radius (0 = infinite).
// Row 0 is the header. These plain functions read the table afresh on every
// call; Alignment (alignment.h) is the parsed view the engine works with.
//
// The turn cell's text stays in the table; an element read from it carries
// the turn as the engine takes it (TurnOfCell), so nothing downstream compares
// texts.
#include "core/base/angles.h"

#include <QString>
#include <numbers>

namespace survey {

class TextTable;

// Which way an element bends: the sign of its curvature. Right turns the
// tangent towards increasing azimuth (clockwise, with X north and Y east);
// Left negates both radii before the engine integrates them, so a radius typed
// negative reverses the turn again. With both radii 0 the turn changes nothing.
enum class TurnDirection : unsigned char { Right, Left };

// The turn cell's texts as the program writes them: left, right, and the
// straight's "none" (which the engine reads as right, like any other text).
inline const QString LeftTurnText = QStringLiteral("左");
inline const QString RightTurnText = QStringLiteral("右");
inline const QString NoTurnText = QStringLiteral("无");

// The engine's reading of a turn cell: exactly "左" turns left; every other
// text turns right, "右" and "无" as well as the empty cell, " 左" with a blank
// before it or "左 " after it. Nothing is trimmed or folded.
TurnDirection TurnOfCell(const QString &text);
// LeftTurnText or RightTurnText.
QString TurnText(TurnDirection turn);

struct Tinput {
    QString name;
    double startStation = 0;
    double endStation = 0;
    double startX = 0;
    double startY = 0;
    double startAzimuth = 0;
    TurnDirection turn = TurnDirection::Right; // TurnOfCell of the row's turn cell
    double startRadius = 0;
    double endRadius = 0;
};

namespace ElementColumn {
enum : int { Name, StartStation, EndStation, StartX, StartY, StartAzimuth, Turn, StartRadius, EndRadius, Count };
}

// The most an element's tangent may turn along its length, radians: a full
// circle and one degree more, so that a whole-circle tunnel arc whose length
// was rounded up to the millimetre still reads. An element turning further is
// no road or tunnel element (a length or radius typed wrong), and integrating
// it would cost thousands of times what a real element costs.
constexpr double MaxElementTurn = 2 * std::numbers::pi + kRadiansPerDegree;

// The longest element read, metres. No road or tunnel element is a thousand
// kilometres long, and beyond about 1e10 m the integration's rounding alone
// exceeds its 0.00001 m tolerance, so it would run to its attempt cap.
constexpr double MaxElementLength = 1.0e6;

// The angle the tangent turns through along an element, radians: the integral
// of |k| over its length, the curvature k running linearly from 1/Rs to 1/Re
// (a radius of 0 is straight). NaN or infinity for radii too small to invert.
double ElementTurn(const Tinput &element);

// Why ReadElement refuses an element whose cells all read.
enum class ElementRefusal {
    None,
    TooLong,     // longer than MaxElementLength either way
    TurnsTooFar, // its tangent turns more than MaxElementTurn
};
ElementRefusal RefusalOf(const Tinput &element);

// True when the curvature changes side inside the element: start and end
// radius both non-zero and of opposite signs. The engine integrates such an
// element, but LandXML has no element for it, so the export refuses it.
bool CurvatureReverses(const Tinput &element);

// The element of a grid row (1 = first). Numbers are read in column order; the
// first cell that does not read throws its ConversionError. An element longer
// than MaxElementLength or turning more than MaxElementTurn throws CalcError
// naming the row.
Tinput ReadElement(const TextTable &table, int row);

// Element rows counted from row 1 up to the first start-station cell that is
// empty or exactly one space (what an empty file field leaves).
int CountElements(const TextTable &table);

// The last counted row whose start <= station <= end, or 0. Every counted row
// is read, so an unreadable cell anywhere fails the lookup.
int FindElement(const TextTable &table, double station);

} // namespace survey
