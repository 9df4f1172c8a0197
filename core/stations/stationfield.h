#pragma once
// A window's station fields and station columns: displayed stations across the
// line's equations, and exactly the plain number texts when it has none.
//
//   const std::optional<StationEquations> eq = source();   // none: an empty table
//   double x = ReadStationField(eq, edit->text());           // internal, for the engine
//   QString shown = StationFieldText(eq, x);                  // "1060(2)" in a repeated range
#include "core/stations/stationequations.h"

#include <functional>
#include <optional>

namespace survey {

// Where a window asks for the line's equations when a command runs: none for
// an empty table. May throw CalcError naming the row and column of a table
// that does not read.
using EquationSource = std::function<std::optional<StationEquations>()>;

// The internal station a typed station means. Without equations the text is
// read by ParseNumber, as ever; with them by StationEquations::read (K-texts,
// a pass "(2)", a prefix), which refuses a bare station the line passes twice,
// naming both places. Throws ConversionError.
double ReadStationField(const std::optional<StationEquations> &equations, const QString &text);

// The displayed station of an internal one, in metres, in the form that reads
// back; FormatGeneral(internal) without equations.
QString StationFieldText(const std::optional<StationEquations> &equations, double internal);

} // namespace survey
