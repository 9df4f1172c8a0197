/*
 * Takes a point's X and Y as text, searches the route for the matching station and writes the
 * station, offset, foot point and elevation into read-only boxes. Button1Click runs the search on
 * the calling thread; its progress hook moves the gauge, lets waiting events run and checks for a
 * cancel. Both a search made here and one handed to ShowResult end in showResult, which updates
 * m_result and the boxes together. The station box may show a converted text, while m_result keeps
 * the text the search gave.
 */
#include "inverse/inversewindow.h"
#include "widgets/busyguard.h"
#include "widgets/cancelkey.h"
#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"

#include "core/line/alignment.h"
#include "core/base/calcerror.h"
#include "core/line/inverse.h"
#include "core/base/numberformat.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

const QString kNotComputed = QStringLiteral("未计算");
const QString kIdleCaption = QStringLiteral("计算");
const QString kBusyCaption = QStringLiteral("正在计算");

// Puts the button caption and the gauge back to idle however the search ends.
class IdleRestorer {
public:
    // The widgets are borrowed, not owned, and must outlive the search.
    IdleRestorer(QPushButton *button, QProgressBar *gauge) : m_button(button), m_gauge(gauge) {}
    ~IdleRestorer()
    {
        // Hiding the gauge also readies it for the next search, whose first progress call finds it
        // hidden, sets the range again and shows it.
        m_gauge->setValue(m_gauge->maximum());
        m_button->setText(kIdleCaption);
        m_gauge->hide();
    }
    // A copy would put the widgets back to idle a second time, when it is destroyed.
    IdleRestorer(const IdleRestorer &) = delete;
    IdleRestorer &operator=(const IdleRestorer &) = delete;

private:
    QPushButton *m_button;
    QProgressBar *m_gauge;
};

} // namespace

// The dialogs and the route are kept by reference, so both must outlive the window. Each search
// therefore works on the route object as it stands at that moment.
TForm3::TForm3(DialogService &dialogs, const survey::Alignment &route, std::function<double(double)> elevation,
               QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_dialogs(dialogs), m_route(route), m_elevation(std::move(elevation))
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("由坐标反算里程"));
    form::CentreWhenFirstShown(this);
    setFont(form::FormFont());
    setFixedSize(304, 330);

    GroupBox1 = form::Group(this, QStringLiteral("GroupBox1"), QStringLiteral("所求点情况"), 8, 8, 288, 290);

    // Builds one label and edit box and stores both in the members through the reference
    // parameters. The label sits 3 pixels lower than its box: top 22 puts it at 25.
    auto row = [this](QLabel *&label, const QString &labelName, const QString &labelText, QLineEdit *&edit,
                      const QString &editName, const QString &text, int top) {
        label = form::Label(GroupBox1, labelName, labelText, 12, top + 3);
        edit = form::Edit(GroupBox1, editName, text, 112, top, 160);
        label->setBuddy(edit);
    };
    row(Label1, QStringLiteral("Label1"), QStringLiteral("X坐标"), Edit1, QStringLiteral("Edit1"),
        QStringLiteral("404491.729"), 22);
    row(Label2, QStringLiteral("Label2"), QStringLiteral("Y坐标"), Edit2, QStringLiteral("Edit2"),
        QStringLiteral("598087.503"), 50);
    Button1 = new QPushButton(kIdleCaption, GroupBox1);
    Button1->setObjectName(QStringLiteral("Button1"));
    form::Place(Button1, 112, 78, 75, 25);
    Label8 = form::Label(GroupBox1, QStringLiteral("Label8"), QStringLiteral("下面显示反算结果"), 12, 114);
    row(Label3, QStringLiteral("Label3"), QStringLiteral("里程"), Edit3, QStringLiteral("Edit3"), kNotComputed, 136);
    row(Label4, QStringLiteral("Label4"), QStringLiteral("边距"), Edit4, QStringLiteral("Edit4"), kNotComputed, 164);
    row(Label5, QStringLiteral("Label5"), QStringLiteral("对应中桩X坐标"), Edit5, QStringLiteral("Edit5"),
        kNotComputed, 192);
    row(Label6, QStringLiteral("Label6"), QStringLiteral("对应中桩Y坐标"), Edit6, QStringLiteral("Edit6"),
        kNotComputed, 220);
    row(Label7, QStringLiteral("Label7"), QStringLiteral("对应中桩高程"), Edit7, QStringLiteral("Edit7"),
        kNotComputed, 248);
    for (QLineEdit *e : {Edit3, Edit4, Edit5, Edit6, Edit7})
        e->setReadOnly(true);

    // A child of the window, not of the group: the group ends at 8 + 290 = 298, and the gauge lies
    // below it from 306 to 323.
    Gauge1 = form::Gauge(this, QStringLiteral("Gauge1"));
    form::Place(Gauge1, 8, 306, 288, 17);

    // Keeps Result() in step with the boxes before the first search.
    m_result.texts = {kNotComputed, kNotComputed, kNotComputed, kNotComputed, kNotComputed};
    connect(Button1, &QPushButton::clicked, this, [this] { RunReported(m_dialogs, [this] { Button1Click(); }); });
    // Enter in either coordinate box computes, as the button does.
    for (QLineEdit *e : {Edit1, Edit2})
        connect(e, &QLineEdit::returnPressed, Button1, &QPushButton::click);
}

void TForm3::Button1Click()
{
    // The progress hook lets events run, so a second click or a direct call can arrive in
    // mid-search; it returns here without effect. The guard is declared first and so released
    // last, after the caption and gauge are idle again.
    BusyGuard busy(m_searching, Button1);
    if (!busy)
        return;
    // Both texts are parsed before anything on the window changes, so a bad number throws with the
    // caption and results as they were. It throws even when the element table is empty.
    const double x = survey::ParseNumber(Edit1->text());
    const double y = survey::ParseNumber(Edit2->text());
    const survey::Alignment &elements = m_route;
    if (elements.count() == 0) {
        m_dialogs.message(survey::EmptyElementTableText);
        return;
    }

    Button1->setText(kBusyCaption);
    IdleRestorer restore(Button1, Gauge1);
    // Esc stops the search; the stop reaches the error report like any failure, the results untouched.
    const CancelKey cancel;
    survey::InverseHooks hooks;
    hooks.progress = [this, &cancel](int position, int maximum) {
        // The range is set on the first call and again whenever the search reports another
        // maximum.
        if (Gauge1->maximum() != maximum || Gauge1->isHidden()) {
            Gauge1->setRange(0, maximum);
            Gauge1->show();
        }
        Gauge1->setValue(position);
        // Running the events repaints the gauge during the search. The cancel check follows, so
        // that an Esc pressed by then ends the search at this step, by an exception thrown through
        // InverseStation.
        QCoreApplication::processEvents();
        cancel.throwIfPressed();
    };
    // The elevation function returns a bare number, so just the value is filled in and the other
    // fields keep their defaults.
    hooks.elevation = [this](double station) {
        survey::ElevationResult r;
        r.value = m_elevation(station);
        return r;
    };
    showResult(survey::InverseStation(elements, x, y, hooks), SearchedLine::Route);
}

// The coordinates are written even for an empty table. The similarly named showResult, with a
// small s, writes the result boxes.
void TForm3::ShowResult(const QString &x, const QString &y, const survey::InverseResult &r, SearchedLine line)
{
    Edit1->setText(x);
    Edit2->setText(y);
    if (!r.emptyTable)
        showResult(r, line);
}

QString TForm3::RouteStationText(const survey::InverseResult &r) const
{
    // An unset m_stationText must not be called, as an empty std::function throws. A point off the
    // line has no station to convert, so its own text is kept.
    if (m_stationText && r.side != survey::LineSide::Outside) {
        const QString displayed = m_stationText(r.station);
        if (!displayed.isEmpty())
            return displayed;
    }
    return r.texts.station;
}

void TForm3::showResult(const survey::InverseResult &r, SearchedLine line)
{
    // Worked out before anything is assigned, because the conversion may throw; m_result and the
    // boxes then still agree on the previous result.
    const QString station = line == SearchedLine::Route ? RouteStationText(r) : r.texts.station;
    m_result = r;
    Edit7->setText(r.texts.elevation);
    Edit4->setText(r.texts.offset);
    Edit3->setText(station);
    Edit5->setText(r.texts.footX);
    Edit6->setText(r.texts.footY);
}
