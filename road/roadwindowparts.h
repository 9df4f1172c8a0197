#pragma once
// What the road windows share: the three road tables they read, read with the
// line's station equations; a labelled field of a form; and the finished
// surface of a section as the plots draw it.
#include "core/road/roaddesign.h"
#include "core/stations/stationfield.h"

#include <QPointF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QFormLayout;
class QLineEdit;

namespace survey {
struct RoadSectionAt;
}

// The standard cross-section, superelevation and widening tables.
struct RoadTableRefs {
    const survey::TextTable &section;
    const survey::TextTable &superelevation;
    const survey::TextTable &widening;
};
// The line's station equations, nothing when it has none; throws CalcError
// for a table that does not read.
using RoadEquationsSource = survey::EquationSource;

// The road read with the line's equations, which are left in `equations`;
// throws CalcError naming the cell that does not read.
survey::RoadDesign ReadRoadTables(const RoadTableRefs &tables, const RoadEquationsSource &source,
                                  survey::StationEquations &equations);

// The road read with the given equations.
survey::RoadDesign ReadRoadTables(const RoadTableRefs &tables, const survey::StationEquations &equations);

// A field with its label, the label its buddy, added as a row of the form.
QLineEdit *LabelledField(QFormLayout *form, const QString &name, const QString &label, bool readOnly,
                         const QString &text = QString());

// The section's surface from the left edge to the right: (signed offset, height).
std::vector<QPointF> SectionSurface(const survey::RoadSectionAt &section);
