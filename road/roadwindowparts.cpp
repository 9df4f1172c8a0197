/*
 * Holds what the road windows share: reading the road tables with the line's equations, building a
 * labelled field, and turning a section into surface vertices for plotting.
 */
#include "road/roadwindowparts.h"

#include "core/road/crosssection.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

survey::RoadDesign ReadRoadTables(const RoadTableRefs &tables, const RoadEquationsSource &source,
                                  survey::StationEquations &equations)
{
    // The source may be an empty function or return nothing; in both cases the caller's equations
    // stay as passed in.
    if (source)
        if (const std::optional<survey::StationEquations> e = source())
            equations = *e;
    return ReadRoadTables(tables, equations);
}

survey::RoadDesign ReadRoadTables(const RoadTableRefs &tables, const survey::StationEquations &equations)
{
    return survey::ReadRoadDesign(tables.section, tables.superelevation, tables.widening, equations);
}

QLineEdit *LabelledField(QFormLayout *form, const QString &name, const QString &label, bool readOnly,
                         const QString &text)
{
    auto *edit = new QLineEdit(text);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    auto *l = new QLabel(label);
    l->setBuddy(edit);
    form->addRow(l, edit);
    return edit;
}

std::vector<QPointF> SectionSurface(const survey::RoadSectionAt &section)
{
    std::vector<QPointF> surface;
    // Parts are stored from the centre outwards, so the left side runs backwards with its offsets
    // negated: outer edges 3.75 and 4.5 give -4.5, then -3.75.
    for (auto it = section.left.parts.rbegin(); it != section.left.parts.rend(); ++it)
        surface.emplace_back(-it->outer, it->outerHeight);
    surface.emplace_back(0, section.left.centreHeight);
    // Sides with different centre heights get a second vertex at offset 0, which draws a vertical
    // step.
    if (section.right.centreHeight != section.left.centreHeight)
        surface.emplace_back(0, section.right.centreHeight);
    for (const survey::PartAt &p : section.right.parts)
        surface.emplace_back(p.outer, p.outerHeight);
    return surface;
}
