#pragma once
// The intersection-point table of the JD window: start point, JDs, end point,
// one a row, and the curve-element texts shown for each JD.
//
// Columns: 0 name, 1 X, 2 Y, 3 radius R, 4 Ls1, 5 Ls2. Row 0 is the header,
// unless its X and Y read as numbers: a table saved without its header starts
// with the start point. Rows in use run from there to the first blank X cell,
// and no row after it may hold anything: a blank row in the middle of a line
// is a mistake, and reading on or stopping there would both be guesses. The
// first row in use is the start point and the last the end point (their R and
// Ls cells are not read); the rows between are the JDs, a blank Ls meaning no
// transition.
//
//   file or window table -> ReadJdFile / ReadJdTable -> JdLine
//   -> ComputeJdLine -> JdCurveTexts (stations with the start's "DK" kept)
#include "core/designdata/jdmethod.h"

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

// The window's table. Throws CalcError naming the row (counted from the start
// point as 第1行), its JD and the column of a cell that is not a number, the
// blank row of a table that goes on after one, or fewer than two rows in use.
JdLine ReadJdTable(const TextTable &table, double startStation);
// A JD table file (the parameter file format): the same rules, rows named by
// their line in the file. A file with more rows than MaxJdPoints JDs is refused
// before its rows are split into cells, so memory stays near the file's size.
JdLine ReadJdFile(const QString &fileName, double startStation);

// The kilometre mark a start station was typed with: "DK" for "DK12+345.6",
// "K" for a K-text without a letter before the K or a plain number.
QString JdStationPrefix(const QString &startStationText);

// 交点, 转角, R, Ls1, Ls2, T1, T2, 曲线长L, 外距E, ZH, HY, QZ, YH, HZ; the main
// points' stations written with `prefix` in place of the K.
QStringList JdCurveHeader();
QStringList JdCurveTexts(const JdCurve &curve, const QString &prefix = QStringLiteral("K"));

} // namespace survey
