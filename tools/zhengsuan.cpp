/*
 * Works out point B from point A, a distance and an azimuth, and refreshes the answer at every
 * edit. The constructor builds four input fields and two read-only result fields, then connects
 * each input's textChanged to a slot that forwards to ComputePointB. That method rereads all four
 * inputs each time, so the results depend only on the texts now shown and no value is carried
 * between edits.
 */
#include "tools/zhengsuan.h"
#include "widgets/formstyle.h"

#include "core/base/bearing.h"
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using survey::FormatGeneral;
using survey::ParseNumber;

TFormzhengsuan::TFormzhengsuan(DialogService &, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Formzhengsuan"));
    setWindowTitle(QStringLiteral("由方位角求坐标"));
    form::CentreWhenFirstShown(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(form::FormFont());
    setFixedSize(300, 212);

    Edit1 = form::LabelledEdit(this, Label1, QStringLiteral("Label1"), QStringLiteral("点A坐标XA"), 16, 12, QStringLiteral("Edit1"),
                               QStringLiteral("0"));
    Edit2 = form::LabelledEdit(this, Label2, QStringLiteral("Label2"), QStringLiteral("YA"), 156, 12, QStringLiteral("Edit2"),
                               QStringLiteral("0"));
    Edit3 = form::LabelledEdit(this, Label3, QStringLiteral("Label3"), QStringLiteral("AB点间距"), 16, 60, QStringLiteral("Edit3"),
                               QStringLiteral("100"));
    Edit4 = form::LabelledEdit(this, Label4, QStringLiteral("Label4"), QStringLiteral("A>B方位角"), 156, 60, QStringLiteral("Edit4"),
                               QStringLiteral("45"));
    Label7 = form::Label(this, QStringLiteral("Label7"), QStringLiteral("度"), 280, 79);
    Label7->setBuddy(Edit4);

    GroupBox1 = form::Group(this, QStringLiteral("GroupBox1"), QStringLiteral("所求B点坐标"), 8, 112, 284, 88);
    Label5 = form::Label(GroupBox1, QStringLiteral("Label5"), QStringLiteral("XB"), 8, 24);
    // The initial results are literals that must agree with the input defaults, because the
    // signals are connected later and nothing is computed during construction: 100 at 45 degrees
    // from (0, 0) gives 100 x cos 45 = 100 x sin 45 = 70.710678.
    Edit5 = form::Edit(GroupBox1, QStringLiteral("Edit5"), QStringLiteral("70.710678"), 8, 42, 120);
    Label6 = form::Label(GroupBox1, QStringLiteral("Label6"), QStringLiteral("YB"), 148, 24);
    Edit6 = form::Edit(GroupBox1, QStringLiteral("Edit6"), QStringLiteral("70.710678"), 148, 42, 120);
    Edit5->setReadOnly(true);
    Edit6->setReadOnly(true);
    Label5->setBuddy(Edit5);
    Label6->setBuddy(Edit6);

    connect(Edit1, &QLineEdit::textChanged, this, &TFormzhengsuan::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TFormzhengsuan::Edit2Change);
    connect(Edit3, &QLineEdit::textChanged, this, &TFormzhengsuan::Edit3Change);
    connect(Edit4, &QLineEdit::textChanged, this, &TFormzhengsuan::Edit4Change);
}

void TFormzhengsuan::ComputePointB()
{
    // One try block covers parsing and calculation, so a single bad input replaces both results
    // and no half-updated pair is left. The failure goes into the fields, not a message box, since
    // this runs at each keystroke and a number is often half typed.
    try {
        const double xa = ParseNumber(Edit1->text());
        const double ya = ParseNumber(Edit2->text());
        const double d = ParseNumber(Edit3->text());
        const double a = ParseNumber(Edit4->text());
        const survey::PlanePoint b = survey::ComputePointB(xa, ya, d, a);
        Edit5->setText(FormatGeneral(b.X));
        Edit6->setText(FormatGeneral(b.Y));
    } catch (const survey::CalcError &) {
        Edit5->setText(QStringLiteral("结果无效"));
        Edit6->setText(QStringLiteral("结果无效"));
    }
}
