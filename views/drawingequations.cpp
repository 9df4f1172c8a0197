/*
 * Keeps a drawing going when its equation table fails to read: the CalcError ends here as text,
 * which the label shows and later withdraws.
 */
#include "views/drawingequations.h"

#include "core/base/calcerror.h"

#include <QLabel>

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

void ShowEquationMessage(QLabel &label, const QString &why)
{
    // The message shown last, kept on the label itself.
    static const char *const kShown = "equationMessage";
    if (!why.isEmpty()) {
        label.setText(why);
        label.setProperty(kShown, why);
        return;
    }
    // Only an unchanged message is cleared; text written to the label since then differs from the
    // stored one and stays.
    const QString shown = label.property(kShown).toString();
    if (!shown.isEmpty() && label.text() == shown)
        label.clear();
    label.setProperty(kShown, QString());
}

} // namespace views
