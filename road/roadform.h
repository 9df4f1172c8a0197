#pragma once
// The labelled fields of the road windows' forms.
#include <QString>

class QFormLayout;
class QLineEdit;

// A labelled field of a form, the label its buddy (so its mnemonic reaches it
// and a screen reader names it).
QLineEdit *RoadFormField(QFormLayout *form, const QString &name, const QString &label, bool readOnly,
                         const QString &text = QString());
