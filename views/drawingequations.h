#pragma once
// The line's station equations as a drawing takes them when it refreshes.
#include "core/stations/stationfield.h"

#include <QString>

class QLabel;

namespace views {

// The equations `source` gives; none without a source or with an empty
// table. A table that does not read gives none too, and its message (naming
// the row and column) in `why`, for the window to show where its drawing is:
// the drawing then labels internal stations.
survey::StationEquations DrawingEquations(const survey::EquationSource &source, QString &why);

// Shows `why` (DrawingEquations' message) in a window's readout label, and
// clears the label once the table reads again, if it still shows that message.
void ShowEquationMessage(QLabel &label, const QString &why);

} // namespace views
