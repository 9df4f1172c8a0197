/*
 * Calculates elevations on one vertical curve or one straight grade from the values typed into the
 * window, and gives them as captions, a message or a workbook list. Each command reads the line's
 * equations once and uses that copy for the stations it reads and prints; the calculation runs on
 * internal stations. A tick box decides whether the last field of a half is an interval or the
 * wanted station. Lists go through RunElevationList and RunList to the shared batch runner, and
 * both list commands share one running flag and one gauge.
 */
#include "profile/singlecurvewindow.h"
#include "widgets/busyguard.h"
#include "widgets/clicklabel.h"
#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"
#include "widgets/stationbatch.h"
#include "profile/elevationlist.h"

#include "core/base/calcerror.h"
#include "core/base/messages.h"
#include "core/base/numberformat.h"
#include "core/profile/profile.h"
#include "core/profile/verticalcurve.h"
#include "core/stations/stationbatch.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using survey::FormatGeneral;
using survey::ParseNumber;

namespace {

constexpr int kClientWidth = 640;
constexpr int kClientHeight = 400;

// The example reads kilometres plus metres: 3 x 1000 + 30 = 3030.
const QString kStationHint = QStringLiteral("K3+030,则输 3030");
const QString kGradeHint = QStringLiteral("上坡为正,下坡为负,如5%,则输 0.05,-4%,则输 -0.04");

// A section title: "隶书", 19 pixels, maroon.
QLabel *Title(QWidget *parent, const QString &name, const QString &text, int left, int top)
{
    QLabel *l = form::Label(parent, name, text, left, top);
    QFont f = form::CaptionLabelFont();
    f.setPixelSize(19);
    l->setFont(f);
    form::SetTextColour(l, form::Maroon);
    // Last, because the size hint depends on the font set above.
    l->adjustSize();
    return l;
}

// A label left of its edit box, the label being the box's buddy.
QLineEdit *Field(QWidget *parent, QLabel *&label, const QString &labelName, const QString &labelText,
                 const QString &editName, const QString &text, int left, int top)
{
    // One call yields two widgets: the edit is returned and the label goes out through the
    // reference. The label sits 3 pixels lower to line up with the edit's text. With left = 16 the
    // edit spans 116 to 236, with left = 352 it spans 452 to 572.
    label = form::Label(parent, labelName, labelText, left, top + 3);
    QLineEdit *edit = form::Edit(parent, editName, text, left + 100, top, 120);
    label->setBuddy(edit);
    return edit;
}

QPushButton *Button(QWidget *parent, const QString &name, const QString &text, int left, int top)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    form::Place(b, left, top, 90, 25);
    return b;
}

// The tick triggers nothing by itself; the list commands read it when their button is pressed.
QCheckBox *SinglePointBox(QWidget *parent, const QString &name, int left, int top)
{
    auto *c = new QCheckBox(QStringLiteral("单点计算"), parent);
    c->setObjectName(name);
    c->setToolTip(QStringLiteral("选中可单点计算"));
    form::Place(c, left, top, 90, 17);
    return c;
}

// Takes the station as text, since the caller has the equations needed to display it.
QString PointText(const QString &station, double elevation)
{
    return QStringLiteral("里程：") + station + QStringLiteral(" 高程为：") + FormatGeneral(elevation);
}

} // namespace

// With CustomizeWindowHint the frame shows just the parts listed, and a maximise button is not
// among them, which suits the fixed size set below.
TFormshuquxian::TFormshuquxian(DialogService &dialogs, automation::Spreadsheet &excel, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMinimizeButtonHint),
      m_dialogs(dialogs), m_excel(excel)
{
    setObjectName(QStringLiteral("Formshuquxian"));
    setWindowTitle(QStringLiteral("竖曲线高程计算v3.0"));
    form::CentreWhenFirstShown(this);
    setFont(form::FormFont());
    setFixedSize(kClientWidth, kClientHeight);

    // Curve half.
    Label7 = Title(this, QStringLiteral("Label7"), QStringLiteral("纵坡为圆曲线或者抛物线"), 16, 10);
    Edit1 = Field(this, Label1, QStringLiteral("Label1"), QStringLiteral("变坡点里程"), QStringLiteral("Edit1"),
                  QStringLiteral("3030"), 16, 44);
    Edit2 = Field(this, Label2, QStringLiteral("Label2"), QStringLiteral("变坡点高程"), QStringLiteral("Edit2"),
                  QStringLiteral("427.68"), 16, 72);
    Edit3 = Field(this, Label3, QStringLiteral("Label3"), QStringLiteral("前坡坡度 I1"), QStringLiteral("Edit3"),
                  QStringLiteral("0.05"), 16, 100);
    Edit4 = Field(this, Label4, QStringLiteral("Label4"), QStringLiteral("后坡坡度 I2"), QStringLiteral("Edit4"),
                  QStringLiteral("-0.04"), 16, 128);
    Edit5 = Field(this, Label5, QStringLiteral("Label5"), QStringLiteral("曲线半径R"), QStringLiteral("Edit5"),
                  QStringLiteral("2000"), 16, 156);
    Edit6 = Field(this, Label6, QStringLiteral("Label6"), QStringLiteral("批量计算间距"), QStringLiteral("Edit6"),
                  QStringLiteral("10"), 16, 184);
    Edit1->setToolTip(kStationHint);
    Edit3->setToolTip(kGradeHint);
    Edit4->setToolTip(kGradeHint);

    Label8 = form::Label(this, QStringLiteral("Label8"), QStringLiteral("1、坡型"), 16, 216);
    Label9 = form::Label(this, QStringLiteral("Label9"), QStringLiteral("2、曲线长"), 16, 236);
    Label10 = form::Label(this, QStringLiteral("Label10"), QStringLiteral("3、切线长"), 16, 256);
    Label11 = form::Label(this, QStringLiteral("Label11"), QStringLiteral("4、外距"), 16, 276);
    Label21 = form::Label(this, QStringLiteral("Label21"), QStringLiteral("5、曲线里程区间"), 16, 296);
    // The captions start short and grow when parameters are shown. The minimum keeps adjustSize
    // from shrinking them below 260, and 16 + 260 = 276 stays left of the gauge at 316.
    for (QLabel *l : {Label8, Label9, Label10, Label11, Label21})
        l->setMinimumWidth(260);
    Label12 = form::Label(this, QStringLiteral("Label12"), QStringLiteral("变坡点指切线交点,高程里程也是指此点。"),
                          16, 320);
    form::SetTextColour(Label12, form::Maroon);

    Button1 = Button(this, QStringLiteral("Button1"), QStringLiteral("显示参数"), 16, 344);
    Button2 = Button(this, QStringLiteral("Button2"), QStringLiteral("输出到Excel"), 116, 344);
    CheckBox1 = SinglePointBox(this, QStringLiteral("CheckBox1"), 216, 348);

    // Progress between the halves: vertical, always shown.
    Gauge1 = form::Gauge(this, QStringLiteral("Gauge1"));
    Gauge1->setOrientation(Qt::Vertical);
    form::Place(Gauge1, 316, 16, 17, 352);
    Gauge1->show();

    // Grade half.
    Label18 = Title(this, QStringLiteral("Label18"), QStringLiteral("单向直线坡"), 352, 10);
    Edit7 = Field(this, Label13, QStringLiteral("Label13"), QStringLiteral("直线起点里程"), QStringLiteral("Edit7"),
                  QStringLiteral("3030"), 352, 44);
    Edit8 = Field(this, Label14, QStringLiteral("Label14"), QStringLiteral("直线起点高程"), QStringLiteral("Edit8"),
                  QStringLiteral("427.68"), 352, 72);
    Edit9 = Field(this, Label15, QStringLiteral("Label15"), QStringLiteral("直线斜率"), QStringLiteral("Edit9"),
                  QStringLiteral("0.05"), 352, 100);
    Edit10 = Field(this, Label16, QStringLiteral("Label16"), QStringLiteral("直线结束里程"), QStringLiteral("Edit10"),
                   QStringLiteral("4030"), 352, 128);
    Edit11 = Field(this, Label17, QStringLiteral("Label17"), QStringLiteral("批量计算间距"), QStringLiteral("Edit11"),
                   QStringLiteral("10"), 352, 156);
    Edit7->setToolTip(kStationHint);
    Edit9->setToolTip(kGradeHint);
    Button3 = Button(this, QStringLiteral("Button3"), QStringLiteral("输出到Excel"), 352, 192);
    CheckBox2 = SinglePointBox(this, QStringLiteral("CheckBox2"), 452, 196);

    Label20 = form::Label(this, QStringLiteral("Label20"),
                          QStringLiteral("单点计算时请在 \"批量计算间距\" 输入所求里程"), 352, 236);
    form::SetTextColour(Label20, form::Maroon);

    Label19 = new ClickLabel(QStringLiteral("帮助"), this);
    Label19->setObjectName(QStringLiteral("Label19"));
    form::SetTextColour(Label19, form::Blue);
    Label19->setCursor(Qt::PointingHandCursor);
    Label19->move(580, 372);
    Label19->adjustSize();

    form::SetTabOrder({Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Button1, Button2, CheckBox1, Edit7, Edit8, Edit9,
                       Edit10, Edit11, Button3, CheckBox2, Label19});

    // The guard sits outside RunReported here, so it also covers the failure report. A direct call
    // of ShowCurveParameters passes through neither.
    connect(Button1, &QPushButton::clicked, this, [this] {
        BusyGuard busy(m_parametersRunning, Button1);
        if (busy)
            RunReported(m_dialogs, [this] { Button1Click(); });
    });
    connect(Button2, &QPushButton::clicked, this, [this] { RunReported(m_dialogs, [this] { Button2Click(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { RunReported(m_dialogs, [this] { Button3Click(); }); });
    connect(Label19, &ClickLabel::clicked, this, &TFormshuquxian::Label19Click);
}

bool TFormshuquxian::RunList(const StationBatch &list)
{
    // GaugeShown::Always matches the constructor, which shows the bar once; nothing in this class
    // hides it.
    return RunStationBatch({m_excel, m_dialogs, Gauge1, GaugeShown::Always, this}, list);
}

std::optional<survey::StationEquations> TFormshuquxian::lineEquations() const
{
    // An error from reading the equations passes on to the caller; an unset source simply gives
    // none.
    return m_equations ? m_equations() : std::nullopt;
}

bool TFormshuquxian::RunElevationList(const std::optional<survey::StationEquations> &equations, double first,
                                      double last, double interval, std::optional<double> length,
                                      const std::function<double(double)> &elevation)
{
    // The list's callbacks point at `across`, so it has to live in this scope rather than in the
    // if block, until RunList has returned.
    std::optional<survey::StationBatch> across;
    if (equations)
        across.emplace(*equations, first, last, interval);
    StationBatch list = ElevationList(first, last, interval, elevation, across ? &*across : nullptr);
    list.length = length;
    return RunList(list);
}

void TFormshuquxian::ShowCurveParameters()
{
    // Fetches the equations for a caller that has none yet; Button2Click passes its own, so its
    // captions and its list rest on the same ones.
    showCurveParameters(lineEquations());
}

void TFormshuquxian::showCurveParameters(const std::optional<survey::StationEquations> &equations)
{
    // Edit2 is not read for the parameters, so an elevation that does not parse does not stop them
    // from being shown.
    survey::Tnewinput curve;
    curve.station = survey::ReadStationField(equations, Edit1->text());
    curve.gradeIn = ParseNumber(Edit3->text());
    curve.gradeOut = ParseNumber(Edit4->text());
    curve.radius = ParseNumber(Edit5->text());
    // Everything is formed before the first caption changes (radius 0 fails here).
    const survey::VerticalCurveParameters p = survey::CurveParameters(curve);
    // With the opening values the grades differ by 0.05 + 0.04 = 0.09, so radius 2000 gives a
    // length of about 180 and tangents of about 90. Around station 3030 that is a range of about
    // 2940---3120.
    const QString omega = FormatGeneral(p.omega);
    const QString length = FormatGeneral(p.length);
    const QString tangent = FormatGeneral(p.tangent);
    const QString external = FormatGeneral(p.external);
    const QString range = survey::StationFieldText(equations, p.start) + QStringLiteral("---") +
                          survey::StationFieldText(equations, p.end);
    Label8->setText(QStringLiteral("ω=") + omega
                    + (p.crest() ? QStringLiteral("  凸形曲线") : QStringLiteral("  凹形曲线")));
    Label9->setText(QStringLiteral("L=") + length);
    Label10->setText(QStringLiteral("T=") + tangent);
    Label11->setText(QStringLiteral("E=") + external);
    Label21->setText(QStringLiteral("曲线起止：") + range);
    // The labels are in no layout, so they have to be resized by hand once their texts change.
    for (QLabel *l : {Label8, Label9, Label10, Label11, Label21})
        l->adjustSize();
}

void TFormshuquxian::Button1Click() { ShowCurveParameters(); }

void TFormshuquxian::Button2Click()
{
    // Both list commands test the same flag, so this press is dropped while either of them runs.
    BusyGuard busy(m_listRunning, Button2);
    if (!busy)
        return;
    const std::optional<survey::StationEquations> equations = lineEquations();
    // Refreshing the captions comes first, so they already show the new curve if a later step
    // fails, such as an elevation that does not parse.
    showCurveParameters(equations);
    survey::Tnewinput curve;
    curve.station = survey::ReadStationField(equations, Edit1->text());
    curve.elevation = ParseNumber(Edit2->text());
    curve.gradeIn = ParseNumber(Edit3->text());
    curve.gradeOut = ParseNumber(Edit4->text());
    curve.radius = ParseNumber(Edit5->text());
    // Edit6 holds the wanted station for one point, else the interval.
    const bool onePoint = CheckBox1->isChecked();
    // A wanted station is a displayed one and needs the equations; an interval is a plain
    // distance. The opening text "10" left in place with the box ticked means station 10, far
    // outside the example curve's range, and is refused below.
    const double value = onePoint ? survey::ReadStationField(equations, Edit6->text()) : ParseNumber(Edit6->text());
    const survey::VerticalCurveParameters p = survey::CurveParameters(curve);
    // Captures the locals by reference; the list is finished before this function returns, so they
    // are still alive for its rows.
    const auto elevation = [&](double x) { return survey::CurveElevation(curve, x); };

    if (onePoint) {
        const double x = value;
        // Both ends belong to the curve, and the comparison is between internal stations.
        if (x < p.start || x > p.end) {
            m_dialogs.message(QStringLiteral("所求里程不在曲线范围之内"));
            return;
        }
        m_dialogs.message(PointText(survey::StationFieldText(equations, x), elevation(x)));
    } else {
        // Counted over the curve's length, not end - start (without equations).
        if (!RunElevationList(equations, p.start, p.end, value, p.length, elevation))
            return;
    }
    // A refused point and a stopped list have returned already.
    showCompletion();
}

void TFormshuquxian::Button3Click()
{
    BusyGuard busy(m_listRunning, Button3);
    if (!busy)
        return;
    const std::optional<survey::StationEquations> equations = lineEquations();
    const double x0 = survey::ReadStationField(equations, Edit7->text());
    const double h0 = ParseNumber(Edit8->text());
    const double grade = ParseNumber(Edit9->text());
    const double x1 = survey::ReadStationField(equations, Edit10->text());
    // Edit11 holds the wanted station for one point, else the interval.
    const bool onePoint = CheckBox2->isChecked();
    const double value = onePoint ? survey::ReadStationField(equations, Edit11->text()) : ParseNumber(Edit11->text());
    // The start station is the last argument. On the opening values station 3040 gives 427.68 +
    // 0.05 x 10 = 428.18.
    const auto elevation = [&](double x) { return survey::GradeElevation(x, grade, h0, x0); };

    if (onePoint) {
        const double x = value;
        // Needs x0 <= x1: with the end before the start, every station fails one of the two tests.
        if (x < x0 || x > x1) {
            m_dialogs.message(QStringLiteral("所求里程不在此单向坡度范围内"));
            return;
        }
        m_dialogs.message(PointText(survey::StationFieldText(equations, x), elevation(x)));
    } else {
        if (!RunElevationList(equations, x0, x1, value, std::nullopt, elevation))
            return;
    }
    showCompletion();
}

void TFormshuquxian::showCompletion()
{
    m_dialogs.messageBox(this, QStringLiteral("坐标计算完成"), survey::NoteCaption);
    // Reset only after the box call has returned, so the bar of a finished list stays up until
    // then.
    Gauge1->setValue(0);
}

void TFormshuquxian::Label19Click() { m_dialogs.message(QStringLiteral("请参考相关资料")); }
