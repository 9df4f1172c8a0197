/*
 * Builds a small dialog whose read-only second box follows the first: each change of the text is
 * parsed and rewritten as degrees, minutes and seconds, or replaced by an error text.
 */
#include "tools/degreestodms.h"
#include "widgets/formstyle.h"

#include "core/base/numberformat.h"

#include <QLabel>
#include <QLineEdit>

TForm2::TForm2(DialogService &, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("度转度分秒"));
    setFont(form::FormFont());
    setFixedSize(280, 84);

    Label1 = form::Label(this, QStringLiteral("Label1"), QStringLiteral("度"), 16, 19);
    Edit1 = form::Edit(this, QStringLiteral("Edit1"), QStringLiteral("56.896"), 72, 16, 184);
    Label2 = form::Label(this, QStringLiteral("Label2"), QStringLiteral("度分秒"), 16, 51);
    // Must match Edit1's starting text, since the connection is made later and nothing converts
    // it: 0.896 * 60 = 53.76 minutes, 0.76 * 60 = 45.6 seconds.
    Edit2 = form::Edit(this, QStringLiteral("Edit2"), QStringLiteral("56度53分45.6秒"), 72, 48, 184);
    Edit2->setReadOnly(true);
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Edit2);

    connect(Edit1, &QLineEdit::textChanged, this, &TForm2::Edit1Change);
}

void TForm2::Edit1Change()
{
    double degrees = 0;
    if (!survey::TryParseNumber(Edit1->text(), degrees)) {
        Edit2->setText(QStringLiteral("无效输入"));
        return;
    }
    Edit2->setText(survey::DmsWordsText(survey::DegreesToDms(degrees)));
}
