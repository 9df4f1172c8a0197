#pragma once
// The intersection-point table of the JD window: start point, JDs, end point,
// one a row, and the curve-element texts shown for each JD.
//
// Columns: 0 name, 1 X, 2 Y, 3 radius R, 4 Ls1, 5 Ls2. Row 0 is the header;
// rows in use run from row 1 to the first blank X cell. The first row in use
// is the start point and the last the end point (their R and Ls cells are not
// read); the rows between are the JDs, a blank Ls meaning no transition.
#include "core/jdmethod.h"

#include <QList>
#include <QStringList>

namespace survey {

class TextTable;

namespace JdColumn {
enum : int { Name, X, Y, Radius, SpiralIn, SpiralOut, Count };
}

QStringList JdTableHeader();
// The published example the tests check (BP, JD1 - JD4, end at JD5).
QList<QStringList> ExampleJdRows();

// Throws ConversionError for a cell that is not a number and CalcError when
// fewer than two rows are in use.
JdLine ReadJdTable(const TextTable &table, double startStation);

// 交点, 转角, R, Ls1, Ls2, T1, T2, 曲线长L, 外距E, ZH, HY, QZ, YH, HZ
QStringList JdCurveHeader();
QStringList JdCurveTexts(const JdCurve &curve);

} // namespace survey
