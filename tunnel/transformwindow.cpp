/*
 * Converts a measured point to the section's own coordinates, relative to a base point on the
 * route. The base point is typed in or fetched by Button3Click, which drives the inverse window
 * and copies its result; Button1Click then transforms whatever texts the fields hold, so the base
 * point has to be in place first. The Show methods write the same fields and are public entry
 * points for a caller that has already done the calculation. A timer restores the button's caption
 * after a successful transform.
 */
#include "tunnel/transformwindow.h"
#include "widgets/clicklabel.h"
#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"
#include "inverse/inversewindow.h"

#include "core/line/alignment.h"
#include "core/base/calcerror.h"
#include "core/line/inverse.h"
#include "core/base/messages.h"
#include "core/tunnel/tunnel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kClientWidth = 560;
constexpr int kClientHeight = 330;
// The caption reads "已经计算" for this many timer ticks after a transform.
constexpr int kCaptionTicks = 1;
constexpr int kTimerIntervalMs = 1000;
const QString kIdleCaption = QStringLiteral("计算");
const QString kDoneCaption = QStringLiteral("已经计算");

const QString kMemoText = QStringLiteral(
    "说明：\n"
    "1、以隧道断面上的一点（一般为设计图给出的断面中线或车道中线上、位于设计标高处的点）"
    "作为坐标原点建立自定义坐标系：X轴竖直向上（设计中心线），Y轴水平向右（设计标高线）。"
    "把隧道断面轮廓线看作一条从右侧（小里程）走向左侧（大里程）的线路，"
    "这样就能像平曲线一样计算，轮廓线在这个坐标系中相当于线路中线。\n"
    "2、用本工具把实测点转换成自定义坐标后，再用断面轮廓线参数表反算里程："
    "结果为“左边距=0.35”表示该点在轮廓线以内，欠挖0.35米；"
    "“右边距=0.35”表示该点在轮廓线以外，超挖0.35米；为0则既不超挖也不欠挖。\n"
    "3、基准点(x0,y0,z0)是实测点(xa,ya,za)所在里程的断面设计基准点。\n"
    "4、提示：可同时打开两个本程序，一个打开线路平曲线和竖曲线参数，"
    "另一个打开隧道断面轮廓线参数表，把第一个算出的自定义坐标复制到第二个的反算里程窗口中计算。");

// The label's name is made from the edit's by replacing the four-letter prefix, so "Edit7" gives
// "Label7". The label sits 3 pixels lower than the edit to bring their texts level.
QLineEdit *Field(QGroupBox *group, const QString &name, const QString &label, const QString &text, int top,
                 QLabel **labelOut)
{
    *labelOut = form::Label(group, QStringLiteral("Label") + name.mid(4), label, 12, top + 3);
    QLineEdit *edit = form::Edit(group, name, text, 44, top, 150);
    (*labelOut)->setBuddy(edit);
    return edit;
}

} // namespace

// The dialogs, the inverse window and the route are kept by reference and must outlive this
// window. The showDiagram callback must not be empty, since calling an empty std::function throws.
Tsuidao::Tsuidao(DialogService &dialogs, TForm3 &inverse, const survey::Alignment &route,
                 std::function<void()> showDiagram, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_dialogs(dialogs), m_inverse(inverse), m_route(route), m_showDiagram(std::move(showDiagram))
{
    setObjectName(QStringLiteral("suidao"));
    setWindowTitle(QStringLiteral("隧道超欠挖坐标转换自定义坐标工具"));
    form::CentreWhenFirstShown(this);
    setFont(form::FormFont());
    setFixedSize(kClientWidth, kClientHeight);

    GroupBox1 = form::Group(this, QStringLiteral("GroupBox1"), QStringLiteral("隧道某里程断面基准点三维坐标"), 8, 8,
                            210, 112);
    Edit1 = Field(GroupBox1, QStringLiteral("Edit1"), QStringLiteral("X0"), QStringLiteral("404485.530"), 22, &Label1);
    Edit2 = Field(GroupBox1, QStringLiteral("Edit2"), QStringLiteral("Y0"), QStringLiteral("598090.754"), 50, &Label2);
    Edit3 = Field(GroupBox1, QStringLiteral("Edit3"), QStringLiteral("Z0"), QStringLiteral("282.180"), 78, &Label3);

    GroupBox2 = form::Group(this, QStringLiteral("GroupBox2"), QStringLiteral("某里程断面是否超欠挖实测点三维坐标"),
                            8, 128, 330, 112);
    Edit4 = Field(GroupBox2, QStringLiteral("Edit4"), QStringLiteral("Xa"), QStringLiteral("404479.331"), 22, &Label4);
    Edit5 = Field(GroupBox2, QStringLiteral("Edit5"), QStringLiteral("Ya"), QStringLiteral("598094.006"), 50, &Label5);
    Edit6 = Field(GroupBox2, QStringLiteral("Edit6"), QStringLiteral("Za"), QStringLiteral("286.753"), 78, &Label6);
    Label9 = form::Label(GroupBox2, QStringLiteral("Label9"), QStringLiteral("位于线路位置"), 210, 22);
    ComboBox1 = new QComboBox(GroupBox2);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The items are the core's own side texts, because the chosen text is passed to the transform
    // as it stands and ShowBasePoint looks sides up by text. Their order matters to the next line,
    // where index 1 selects the right side.
    ComboBox1->addItems({survey::LeftSideText, survey::RightSideText});
    ComboBox1->setCurrentIndex(1);
    ComboBox1->setToolTip(QStringLiteral("此点位于线路大里程方向哪侧"));
    form::Place(ComboBox1, 210, 40, 108, 22);
    Label9->setBuddy(ComboBox1);
    Button3 = new QPushButton(QStringLiteral("计算基准点"), GroupBox2);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setToolTip(QStringLiteral("根据实测点计算断面基准点x0,y0,z0坐标，并填入左侧对应位置同时判断实测点在线路位置。"));
    form::Place(Button3, 210, 76, 108, 25);

    GroupBox3 = form::Group(this, QStringLiteral("GroupBox3"), QStringLiteral("自定义坐标"), 226, 8, 210, 84);
    Edit7 = Field(GroupBox3, QStringLiteral("Edit7"), QStringLiteral("Xn"), QString(), 22, &Label7);
    Edit8 = Field(GroupBox3, QStringLiteral("Edit8"), QStringLiteral("Yn"), QString(), 50, &Label8);
    Edit7->setReadOnly(true);
    Edit8->setReadOnly(true);

    Button1 = new QPushButton(kIdleCaption, this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setToolTip(QStringLiteral("转换坐标"));
    form::Place(Button1, 444, 16, 100, 30);
    Button2 = new QPushButton(QStringLiteral("清空"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    form::Place(Button2, 444, 58, 100, 25);
    Label10 = new ClickLabel(QStringLiteral("自定义坐标系示意图"), this);
    Label10->setObjectName(QStringLiteral("Label10"));
    form::SetTextColour(Label10, form::Blue);
    Label10->move(236, 100);
    Label10->adjustSize();

    Memo1 = form::NoteMemo(this, QStringLiteral("Memo1"), kMemoText);
    form::Place(Memo1, 346, 128, 206, 194);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimerIntervalMs);

    form::SetTabOrder({Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, ComboBox1, Button3, Edit7, Edit8, Button1, Button2,
                       Label10, Memo1});

    connect(Button1, &QPushButton::clicked, this, &Tsuidao::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tsuidao::Button2Click);
    // Button3Click has no handler of its own for calculation errors, so the click goes through
    // RunReported. Its bool result is dropped here and is of use only to direct callers.
    connect(Button3, &QPushButton::clicked, this, [this] { RunReported(m_dialogs, [this] { Button3Click(); }); });
    connect(Label10, &ClickLabel::clicked, this, &Tsuidao::Label10Click);
    connect(Timer1, &QTimer::timeout, this, &Tsuidao::Timer1Timer);
}

// The transform is evaluated before ShowTransform is entered, so on an error the previous Xn and
// Yn stay in their fields. The return value lets a direct caller tell the outcome; the button's
// signal ignores it.
bool Tsuidao::Button1Click()
{
    try {
        ShowTransform(survey::TransformToSectionTexts(Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text(),
                                                      Edit5->text(), Edit6->text(), ComboBox1->currentText()));
    } catch (const survey::CalcError &) {
        ShowTransformFailed();
        return false;
    }
    return true;
}

void Tsuidao::ShowTransform(const survey::SectionTexts &t)
{
    Edit7->setText(t.Xn);
    Edit8->setText(t.Yn);
    // The countdown is set again at each transform, but a running timer keeps its phase. A second
    // transform 0.7 s after the first therefore shows the done caption for only about 0.3 s more,
    // until the tick already due.
    CaptionResetCountdown = kCaptionTicks;
    Button1->setText(kDoneCaption);
    if (!Timer1->isActive()) // enabling a running timer does not restart its interval
        Timer1->start();
}

// Puts the caption back at once and stops the timer, since no tick is needed any more. The
// leftover countdown does no harm: ShowTransform sets it before starting the timer again.
void Tsuidao::ShowTransformFailed()
{
    Button1->setText(kIdleCaption);
    Timer1->stop();
    m_dialogs.message(survey::DataInputErrorText);
}

// The timer repeats until stopped, so it has to be stopped here. With kCaptionTicks at 1 the first
// tick takes the countdown from 1 to 0 and restores the caption; a larger value would keep it for
// that many seconds.
void Tsuidao::Timer1Timer()
{
    --CaptionResetCountdown;
    if (CaptionResetCountdown <= 0) {
        Button1->setText(kIdleCaption);
        Timer1->stop();
    }
}

// Clears inputs and results alike, but leaves the chosen side as it is.
void Tsuidao::Button2Click()
{
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8})
        e->clear();
}

// Uses the inverse window as the calculator: it copies Xa and Ya there, runs that window's own
// command and takes back the base point and the side. Za is not needed for this search. The result
// is false when the route has no elements, which tells a caller that the copied base point is not
// a new one.
bool Tsuidao::Button3Click()
{
    m_inverse.Edit1->setText(Edit4->text());
    m_inverse.Edit2->setText(Edit5->text());
    form::ShowWindow(&m_inverse);
    // The inverse window stops at its own message on an empty table and keeps
    // its previous result; it is copied as it stands, but the caller learns of it.
    const bool hasElements = m_route.count() > 0;
    // The command must run before Result() is read, as it is what refreshes the result.
    m_inverse.Button1Click();
    ShowBasePoint(m_inverse.Result());
    m_inverse.hide();
    return hasElements;
}

// Takes the texts as typed, with no conversion to numbers, so the digits shown are exactly those
// used by the caller.
void Tsuidao::ShowMeasuredPoint(const QString &xa, const QString &ya, const QString &za)
{
    Edit4->setText(xa);
    Edit5->setText(ya);
    Edit6->setText(za);
}

// The base point is the foot of the measured point on the route, with the design elevation there.
// Fields and side together complete the input that Button1Click reads.
void Tsuidao::ShowBasePoint(const survey::InverseResult &onRoute)
{
    Edit1->setText(onRoute.texts.footX);
    Edit2->setText(onRoute.texts.footY);
    Edit3->setText(onRoute.texts.elevation);
    const QString side = survey::SideText(onRoute.side, ComboBox1->currentText());
    // findText gives -1 for a text not in the list, which would leave the box without a selection,
    // so the side texts must match the items exactly.
    ComboBox1->setCurrentIndex(ComboBox1->findText(side));
}

void Tsuidao::Label10Click() { m_showDiagram(); }
