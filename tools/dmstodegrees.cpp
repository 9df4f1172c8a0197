/*
 * Builds the modal dialog that turns three typed parts of an angle into decimal degrees. A change
 * in one of the input boxes recomputes the read-only result from all three, and the button copies
 * that result into a box owned by the caller and accepts the dialog. The result box is the only
 * store of the converted value, so the button hands over its text without converting again.
 */
#include "tools/dmstodegrees.h"
#include "widgets/formstyle.h"

#include "core/base/calcerror.h"
#include "core/base/messages.h"
#include "core/base/numberformat.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The dialog keeps only the pointer to angleBox, which must stay alive until the button has been
// handled.
TForm5::TForm5(DialogService &, QLineEdit *angleBox, QWidget *parent) : QDialog(parent), m_angleBox(angleBox)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("度分秒转换工具"));
    setFont(form::FormFont());
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);
    setFixedSize(404, 88);

    // d [Edit1] 度 [Edit2] 分 [Edit3] 秒 = [Edit4] 度; each unit label names the box before it.
    Edit1 = form::Edit(this, QStringLiteral("Edit1"), QStringLiteral("90"), 12, 16, 56);
    Label1 = form::Label(this, QStringLiteral("Label1"), QStringLiteral("度"), 72, 19);
    Edit2 = form::Edit(this, QStringLiteral("Edit2"), QStringLiteral("0"), 92, 16, 44);
    Label2 = form::Label(this, QStringLiteral("Label2"), QStringLiteral("分"), 140, 19);
    Edit3 = form::Edit(this, QStringLiteral("Edit3"), QStringLiteral("0"), 160, 16, 64);
    Label3 = form::Label(this, QStringLiteral("Label3"), QStringLiteral("秒"), 228, 19);
    Label5 = form::Label(this, QStringLiteral("Label5"), QStringLiteral("="), 250, 19);
    Edit4 = form::Edit(this, QStringLiteral("Edit4"), QStringLiteral("90"), 264, 16, 108);
    Edit4->setReadOnly(true);
    Label4 = form::Label(this, QStringLiteral("Label4"), QStringLiteral("度"), 376, 19);
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Edit2);
    Label3->setBuddy(Edit3);
    Label4->setBuddy(Edit4);
    // The "=" between the input and the result names nothing: the result box
    // is announced by what it holds.
    Edit4->setAccessibleName(QStringLiteral("结果（度）"));

    Button1 = new QPushButton(QStringLiteral("完成并关闭  "), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    form::Place(Button1, 272, 52, 100, 25);
    Button1->setAutoDefault(false);
    // Enter in any box completes, as the button does.
    Button1->setDefault(true);

    // Connected after the boxes are filled, so the starting texts trigger no conversion; 90, 0, 0
    // and the result 90 have to agree by themselves.
    connect(Edit1, &QLineEdit::textChanged, this, &TForm5::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TForm5::Edit2Change);
    connect(Edit3, &QLineEdit::textChanged, this, &TForm5::Edit3Change);
    connect(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);
}

// ParseNumber throws CalcError for a text it can't read, so one bad box makes the whole result the
// invalid-input text. For example 90, 30 and 36 give 90 + 0.5 + 0.01 = 90.51.
QString TForm5::DmsToDegreesText() const
{
    try {
        const double d = survey::ParseNumber(Edit1->text());
        const double m = survey::ParseNumber(Edit2->text());
        const double s = survey::ParseNumber(Edit3->text());
        return survey::FormatGeneral(survey::DmsToDegrees(d, m, s));
    } catch (const survey::CalcError &) {
        return survey::InvalidInputText;
    }
}

void TForm5::Edit1Change() { Edit4->setText(DmsToDegreesText()); }
void TForm5::Edit2Change() { Edit4->setText(DmsToDegreesText()); }
void TForm5::Edit3Change() { Edit4->setText(DmsToDegreesText()); }

void TForm5::Button1Click()
{
    m_angleBox->setText(Edit4->text());
    accept();
}
