#pragma once
// The promises of everything that writes element and profile rows from
// outside input (the LandXML import, the JD method): each cell that holds a
// number reads back as a finite number, the engine gives a point at the start,
// middle and end of every element row and an elevation at every grade-change
// point, and the rows exported as LandXML read back in. Equation rows (the
// LandXML import's) read as an equation table on the line the element rows
// make, and come back from the export as many as they went.
#include <QList>
#include <QStringList>

namespace fuzz {

// Stops the run (fuzz::Broken) when one of the promises does not hold.
// profileRows may be empty (no design profile).
void CheckProducedRows(const QList<QStringList> &elementRows, const QList<QStringList> &profileRows,
                       const QList<QStringList> &equationRows = {});

} // namespace fuzz
