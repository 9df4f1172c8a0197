/*
 * Builds one labelled line edit as a form row; the edit is returned to the caller, while the
 * form's parent widget owns it.
 */
#include "road/roadform.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

QLineEdit *RoadFormField(QFormLayout *form, const QString &name, const QString &label, bool readOnly,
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
