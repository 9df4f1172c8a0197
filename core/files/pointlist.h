#pragma once
// Small rules of the point lists that the picking tool builds and the drawing
// assistant reads from a workbook.
#include <QString>

namespace survey {

// The station proposed for the next picked point: the prefix followed by the
// start station plus the count of points already listed plus one
// ("K0+", "100", 0 -> "K0+101"). Throws ConversionError when the start
// station is not a number.
QString SuggestedStation(const QString &prefix, const QString &startStation, int listed);

// One line of the picked-point list: "K0+101 x=5.5 y=3.25".
QString PickedPointLine(const QString &station, const QString &x, const QString &y);

// A cell value as the auto-search of the drawing assistant counts it: the
// nearest whole number, an exact half to the even neighbour (0.4 -> 0,
// 2.5 -> 2). Throws ArithmeticError for a value beyond the 32-bit whole-number
// range. The search stops at the first cell whose value is 0.
int WholeCellNumber(double value);

} // namespace survey
