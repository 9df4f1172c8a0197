/*
 * Shows distance and azimuth between two typed or picked points and paints a small sketch of the
 * direction. Typing or a pick changes a coordinate box, whose textChanged runs ComputeBearing,
 * which reads all four boxes anew and fills the three result boxes. The sketch travels by state:
 * the computation sets m_sketchDegrees and m_invalidFigure and asks for an update, and paintEvent
 * later draws from these two. A pick therefore just writes texts and needs no computation call of
 * its own.
 */
#include "tools/fansuan.h"
#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"

#include "widgets/officecalls.h"
#include "core/base/bearing.h"
#include "core/base/calcerror.h"
#include "core/base/messages.h"
#include "core/base/numberformat.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

using survey::FormatGeneral;
using survey::ParseNumber;

namespace {

const QString kInvalidFigure = QStringLiteral("无效图形");
// Inputs and outputs are shown large, pixels.
constexpr int kLargeFontPixels = 24;
constexpr int kBoxHeight = 34;
const QColor kMagenta{0xff, 0x00, 0xff};

QLineEdit *LargeEdit(QWidget *parent, const QString &name, const QString &text, int left, int top, int width)
{
    QLineEdit *e = form::Edit(parent, name, text, left, top, width, kBoxHeight);
    QFont f = e->font();
    f.setPixelSize(kLargeFontPixels);
    e->setFont(f);
    return e;
}

// A result box shows the start of its text, however long.
void SetResult(QLineEdit *e, const QString &text)
{
    e->setText(text);
    // setText leaves the cursor at the end, which would scroll a text wider than the box to its
    // tail.
    e->setCursorPosition(0);
}

void SetEditTextColour(QLineEdit *e, const QColor &colour)
{
    QPalette p = e->palette();
    p.setColor(QPalette::Text, colour);
    e->setPalette(p);
}

} // namespace

TFormfansuan::TFormfansuan(DialogService &dialogs, automation::Cad &cad, QWidget *parent)
    : QWidget(parent), m_dialogs(dialogs), m_cad(cad)
{
    setObjectName(QStringLiteral("Formfansuan"));
    setWindowTitle(QStringLiteral("方位角计算"));
    form::CentreWhenFirstShown(this);
    // CustomizeWindowHint drops the default title bar buttons, so minimise and close have to be
    // named and maximise stays away, in keeping with the fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFont(form::FormFont());
    // The bottom-left 80 x 80 pixels are kept free for the sketch.
    setFixedSize(470, 300);

    Label1 = form::Label(this, QStringLiteral("Label1"), QStringLiteral("点A坐标XA"), 8, 8);
    Edit1 = LargeEdit(this, QStringLiteral("Edit1"), QStringLiteral("0"), 8, 24, 150);
    Label2 = form::Label(this, QStringLiteral("Label2"), QStringLiteral("YA"), 168, 8);
    Edit2 = LargeEdit(this, QStringLiteral("Edit2"), QStringLiteral("0"), 168, 24, 150);
    Label3 = form::Label(this, QStringLiteral("Label3"), QStringLiteral("点B的坐标XB"), 8, 66);
    Edit3 = LargeEdit(this, QStringLiteral("Edit3"), QStringLiteral("100"), 8, 82, 150);
    Label4 = form::Label(this, QStringLiteral("Label4"), QStringLiteral("YB"), 168, 66);
    Edit4 = LargeEdit(this, QStringLiteral("Edit4"), QStringLiteral("100"), 168, 82, 150);
    SetEditTextColour(Edit2, kMagenta);
    SetEditTextColour(Edit4, kMagenta);
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Edit2);
    Label3->setBuddy(Edit3);
    Label4->setBuddy(Edit4);

    Button1 = new QPushButton(QStringLiteral("拾取A点..."), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    form::Place(Button1, 332, 28, 116, 27);
    Button2 = new QPushButton(QStringLiteral("拾取B点..."), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    form::Place(Button2, 332, 86, 116, 27);
    CheckBox1 = new QCheckBox(QStringLiteral("XY坐标互换"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setToolTip(QStringLiteral("如果XY需要互换，请在拾取坐标之前选择"));
    form::Place(CheckBox1, 332, 126, 116, 17);

    // The starting results are written out by hand and must fit the starting coordinates: from 0,
    // 0 to 100, 100 the distance is the root of 20000, 141.421, and the azimuth is 45 degrees.
    // Change one and the other has to follow.
    Edit7 = LargeEdit(this, QStringLiteral("Edit7"), QStringLiteral("AB间距=141.421"), 8, 128, 310);
    Edit7->setReadOnly(true);
    Edit7->setAccessibleName(QStringLiteral("AB间距")); // the box has no label of its own
    Label5 = form::Label(this, QStringLiteral("Label5"), QStringLiteral("A＞B方位角："), 96, 172);
    Edit5 = LargeEdit(this, QStringLiteral("Edit5"), QStringLiteral("45"), 96, 188, 250);
    Edit5->setReadOnly(true);
    Label6 = form::Label(this, QStringLiteral("Label6"), QStringLiteral("度"), 352, 199);
    Edit6 = LargeEdit(this, QStringLiteral("Edit6"), QStringLiteral("45-0-0"), 96, 240, 250);
    Edit6->setReadOnly(true);
    Label8 = form::Label(this, QStringLiteral("Label8"), QStringLiteral("度、分、秒"), 352, 251);
    Label5->setBuddy(Edit5);
    Label6->setBuddy(Edit5);
    Label8->setBuddy(Edit6);

    form::SetTabOrder({Edit1, Edit2, Button1, Edit3, Edit4, Button2, CheckBox1, Edit7, Edit5, Edit6});

    // Connected after the boxes have their starting texts, so filling them computes nothing and
    // there is no sketch until the first change. textChanged, unlike textEdited, also reports
    // texts set by the program, which pickPoint relies on.
    connect(Edit1, &QLineEdit::textChanged, this, &TFormfansuan::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TFormfansuan::Edit2Change);
    connect(Edit3, &QLineEdit::textChanged, this, &TFormfansuan::Edit3Change);
    connect(Edit4, &QLineEdit::textChanged, this, &TFormfansuan::Edit4Change);
    connect(Button1, &QPushButton::clicked, this, &TFormfansuan::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormfansuan::Button2Click);
}

// Two ways lead to the invalid marks at the end: a CalcError, as from a box that holds no number,
// and an empty result from the core function. A valid result returns before them. The result boxes
// are not connected to this method, so writing them does not call it again.
void TFormfansuan::ComputeBearing()
{
    try {
        const double xa = ParseNumber(Edit1->text());
        const double ya = ParseNumber(Edit2->text());
        const double xb = ParseNumber(Edit3->text());
        const double yb = ParseNumber(Edit4->text());
        if (const std::optional<survey::Bearing> b = survey::ComputeBearing(xa, ya, xb, yb)) {
            SetResult(Edit7, QStringLiteral("AB间距=") + FormatGeneral(b->distance));
            DrawBearingSketch(b->sketchDegrees);
            SetResult(Edit5, FormatGeneral(b->azimuth));
            SetResult(Edit6, survey::DmsDashText(b->dms));
            return;
        }
    } catch (const survey::CalcError &) {
    }
    // Not a number, or A equal to B: no direction. The last sketch stays,
    // marked invalid.
    SetResult(Edit5, survey::InvalidInputText);
    SetResult(Edit6, survey::InvalidInputText);
    SetResult(Edit7, survey::InvalidInputText);
    m_invalidFigure = true;
    update();
}

// Records what to show and leaves the drawing to paintEvent, where painting on a widget belongs.
// update() merely schedules a repaint, so several computations in a row can end in a single one.
void TFormfansuan::DrawBearingSketch(int degrees)
{
    m_sketchDegrees = degrees;
    m_invalidFigure = false;
    update();
}

void TFormfansuan::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The tests of m_sketchDegrees ask whether a value is there, not whether it is nonzero: an
    // azimuth of 0, due north, is still drawn.
    if (!m_sketchDegrees && !m_invalidFigure)
        return;
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    const int h = height();
    // y grows downwards in a widget, so the inset is taken off the height to measure from the
    // bottom edge, and the north line ends at a smaller y than the centre.
    const QPoint centre(survey::kSketchInset, h - survey::kSketchInset);
    if (m_sketchDegrees) {
        const QList<QPoint> arc = survey::BearingSketchArc(*m_sketchDegrees, h);
        painter.drawLine(centre, QPoint(centre.x(), centre.y() - survey::kSketchRadius)); // north
        painter.drawPolyline(arc.constData(), int(arc.size()));
        painter.drawLine(centre, arc.last()); // the bearing
    }
    if (m_invalidFigure) {
        const QRect box(centre, QSize(width() - centre.x(), survey::kSketchInset));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, kInvalidFigure);
    }
}

void TFormfansuan::Button1Click() { pickPoint(Edit1, Edit2, QStringLiteral("第一")); }

void TFormfansuan::Button2Click() { pickPoint(Edit3, Edit4, QStringLiteral("第二")); }

void TFormfansuan::pickPoint(QLineEdit *xBox, QLineEdit *yBox, const QString &ordinal)
{
    const automation::CadPick pick =
        automation::PickCadPoint(m_cad, QStringLiteral("Quorvel请你拾取") + ordinal + QStringLiteral("点:"));
    if (pick.ok)
        m_dialogs.message(QStringLiteral("拾取") + ordinal + QStringLiteral("点成功"));
    else
        m_dialogs.message(QStringLiteral("拾取") + ordinal + QStringLiteral("点失败,请检查是否打开AutoCAD"));
    // After a failed pick the point is 0, 0. Each text fires ComputeBearing.
    xBox->setText(FormatGeneral(survey::RoundMillimetreHalfEven(pick.x)));
    yBox->setText(FormatGeneral(survey::RoundMillimetreHalfEven(pick.y)));
    // The swap goes by the texts, with the old X kept aside: a pick of 5, 3 first fills the boxes
    // with 5 and 3, then with 3 and 5. Results computed between these setText calls mix old and
    // new coordinates; the last change sees the final texts and settles the result.
    if (CheckBox1->isChecked()) {
        const QString x = xBox->text();
        xBox->setText(yBox->text());
        yBox->setText(x);
    }
}
