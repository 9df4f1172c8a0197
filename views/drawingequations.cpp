/*
 * A CalcError from the source ends up as text in `why`, emptied first so an earlier message cannot
 * outlast a good read.
 */
#include "views/drawingequations.h"

#include "core/base/calcerror.h"

namespace views {

survey::StationEquations DrawingEquations(const survey::EquationSource &source, QString &why)
{
    why.clear();
    if (!source)
        return {};
    try {
        return source().value_or(survey::StationEquations());
    } catch (const survey::CalcError &e) {
        why = e.message();
        return {};
    }
}

} // namespace views
