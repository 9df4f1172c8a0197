/*
 * Turns rows of text cells into typed elements and refuses those too long or too strongly curved
 * to integrate. Reading a row parses its cells first and then applies the two limits, the second
 * resting on the angle the tangent turns through. The station lookup reads the counted rows one by
 * one through the same path, so a refused row stops it too.
 */
#include "core/line/elementtable.h"
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/files/texttable.h"

#include <cmath>

namespace survey {

TurnDirection TurnOfCell(const QString &text)
{
    return text == LeftTurnText ? TurnDirection::Left : TurnDirection::Right;
}

QString TurnText(TurnDirection turn) { return turn == TurnDirection::Left ? LeftTurnText : RightTurnText; }

double ElementTurn(const Tinput &e)
{
    const double length = std::fabs(e.endStation - e.startStation);
    const double ks = e.startRadius == 0 ? 0 : 1 / e.startRadius;
    const double ke = e.endRadius == 0 ? 0 : 1 / e.endRadius;
    // Same side or one end straight: the mean curvature times the length, so 100 m from straight
    // to R 500 turns 100 * 0.002 / 2 = 0.1 rad.
    if (ks * ke >= 0)
        return length * (std::fabs(ks) + std::fabs(ke)) / 2;
    // The curvature crosses zero: two triangles either side of it.
    return length * (ks * ks + ke * ke) / (2 * (std::fabs(ks) + std::fabs(ke)));
}

ElementRefusal RefusalOf(const Tinput &e)
{
    // Negated so that a NaN, which fails every comparison, is refused rather than let through.
    if (!(std::fabs(e.endStation - e.startStation) <= MaxElementLength))
        return ElementRefusal::TooLong;
    if (!(ElementTurn(e) <= MaxElementTurn))
        return ElementRefusal::TurnsTooFar;
    return ElementRefusal::None;
}

bool CurvatureReverses(const Tinput &e)
{
    // Signs are compared one by one, as a product of tiny radii could underflow to zero.
    return (e.startRadius > 0 && e.endRadius < 0) || (e.startRadius < 0 && e.endRadius > 0);
}

Tinput ReadElement(const TextTable &t, int row)
{
    Tinput e;
    e.name = t.cell(row, ElementColumn::Name);
    e.startStation = ParseNumber(t.cell(row, ElementColumn::StartStation));
    e.endStation = ParseNumber(t.cell(row, ElementColumn::EndStation));
    e.startX = ParseNumber(t.cell(row, ElementColumn::StartX));
    e.startY = ParseNumber(t.cell(row, ElementColumn::StartY));
    e.startAzimuth = ParseNumber(t.cell(row, ElementColumn::StartAzimuth));
    e.turn = TurnOfCell(t.cell(row, ElementColumn::Turn));
    e.startRadius = ParseNumber(t.cell(row, ElementColumn::StartRadius));
    e.endRadius = ParseNumber(t.cell(row, ElementColumn::EndRadius));
    switch (RefusalOf(e)) {
    case ElementRefusal::None:
        break;
    case ElementRefusal::TooLong:
        throw CalcError(QStringLiteral("第%1行曲线元素“%2”长度超过%3米，不是道路或隧道线形，请检查起止里程")
                            .arg(row)
                            .arg(e.name.trimmed())
                            .arg(MaxElementLength, 0, 'f', 0));
    case ElementRefusal::TurnsTooFar:
        throw CalcError(QStringLiteral("第%1行曲线元素“%2”的切线转角超过一周，不是道路或隧道线形，请检查长度和半径")
                            .arg(row)
                            .arg(e.name.trimmed()));
    }
    return e;
}

int CountElements(const TextTable &t) { return CountRowsUntilBlank(t, ElementColumn::StartStation); }

int FindElement(const TextTable &t, double station)
{
    const int n = CountElements(t);
    int result = 0;
    for (int i = 1; i <= n; ++i) {
        const Tinput e = ReadElement(t, i);
        // No early exit: with rows 0 to 100 and 100 to 200, station 100 gives row 2. A row whose
        // end station is below its start never matches.
        if (e.startStation <= station && station <= e.endStation)
            result = i;
    }
    return result;
}

} // namespace survey
