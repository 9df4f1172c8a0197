#pragma once
// The equation table the window tests across equations load, on the example
// line 0 .. 357.14 (internal). A short chain at internal 100: displayed 100
// jumps to 150. A long chain at internal 200 (displayed 250 on the second
// segment) back to 230, so displayed 230 .. 250 is run twice. Hence
//
//   displayed = internal            internal < 100
//   displayed = internal + 50       100 <= internal < 200
//   displayed = internal + 30       200 <= internal
#include "stations/equationwindow.h"

#include "core/base/calcerror.h"
#include "core/files/texttable.h"
#include "core/stations/equationtable.h"
#include "core/stations/stationequations.h"

inline void SetEquationChains(EquationWindow &window)
{
    survey::TextTable &t = window.EquationTable();
    t.setRowTexts(1, {QStringLiteral("100"), QStringLiteral("K0+150"), QString(), QString()});
    t.setRowTexts(2, {QStringLiteral("250"), QStringLiteral("230"), QString(), QStringLiteral("改线")});
}

// The message the core refuses a station text with (empty when it reads).
inline QString RefusalOf(const survey::StationEquations &equations, const QString &text)
{
    try {
        equations.read(text);
    } catch (const survey::CalcError &e) {
        return e.message();
    }
    return QString();
}
