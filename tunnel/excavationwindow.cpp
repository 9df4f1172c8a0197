/*
 * Judges one measured point against the tunnel outline, in a window that also edits the outline's
 * table. Button3Click keeps a second run out, runChain gives the texts, route, profile and table
 * to the core and reduces the outcome to a ChainEnd, and showChain copies whatever was reached
 * into this window and the transform and inverse windows. The result structure is filled in place,
 * so steps finished before an exception can still be shown. The order of display matters: the
 * inverse window is written twice in a full run, and the base point has to be taken from it
 * between the two.
 */
#include "tunnel/excavationwindow.h"
#include "widgets/busyguard.h"
#include "widgets/cancelkey.h"
#include "widgets/clicklabel.h"
#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"
#include "profile/profilewindow.h"
#include "widgets/parametertable.h"
#include "widgets/tablewindowframe.h"
#include "inverse/inversewindow.h"
#include "tunnel/sectiondiagram.h"
#include "tunnel/transformwindow.h"

#include "core/line/alignment.h"
#include "core/base/calcerror.h"
#include "core/line/elementtable.h"
#include "core/designdata/exampletables.h"
#include "core/line/inverse.h"
#include "core/base/messages.h"
#include "core/files/texttable.h"
#include "core/tunnel/tunnel.h"

#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int kClientWidth = 900;
constexpr int kClientHeight = 300;
const QList<int> kColumnWidths{86, 80, 71, 89, 83, 82, 60, 66, 67};

const QString kMemoText = QStringLiteral(
    "说明：\n"
    "本功能用于判断隧道内实测点是超挖还是欠挖。输入实测点坐标，点击“计算”按钮即可得到结果。\n"
    "计算时把隧道断面看作一条从右侧走向左侧的线路，详细原理见菜单“隧道超欠挖计算”中“手动计算”的说明。\n"
    "注意：计算前请先打开正确的线路平曲线、竖曲线和隧道断面平曲线参数文件。");

// Puts a label 18 pixels above its edit and names it after the edit: mid(4) drops the prefix
// "Edit", so "Edit3" gives "Label3". A name must therefore start with that four-letter prefix. The
// edit is returned and the label comes back through labelOut.
QLineEdit *Field(QWidget *parent, const QString &name, const QString &label, int left, int top, int width,
                 QLabel **labelOut)
{
    *labelOut = form::Label(parent, QStringLiteral("Label") + name.mid(4), label, left, top);
    QLineEdit *edit = form::Edit(parent, name, QString(), left, top + 18, width);
    (*labelOut)->setBuddy(edit);
    return edit;
}

} // namespace

// The other windows and the route are held by reference and have to outlive this window; only the
// section table is its own, as a child object.
TForm6::TForm6(DialogService &dialogs, const survey::Alignment &route, TForm4 &profile, TForm3 &inverse,
               Tsuidao &transform, Tsuidaofutu &diagram, QWidget *parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_route(route), m_profile(profile), m_inverse(inverse),
      m_transform(transform), m_diagram(diagram),
      m_table(new survey::TextTable(survey::ElementColumn::Count, 0, this))
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("一键计算隧道超欠挖------表格中数据为隧道标准断面平曲线参数"));
    form::CentreWhenFirstShown(this);
    setFont(form::FormFont());
    // The table starts with the example section, so a calculation has an outline to work on before
    // any file is opened.
    survey::FillTable(*m_table, survey::ElementTableHeader(), survey::ExampleSectionRows());

    const TableFrame frame = BuildTableFrame(this, {
        .clientSize = {kClientWidth, kClientHeight},
        .clearName = QStringLiteral("Button2"),
        .fileLabelName = QStringLiteral("Label8"),
        .addRow = {8, 10, 75, 25},
        .clear = {96, 10, 75, 25},
        .fileLabel = {190, 14},
        .editSwitch = {620, 14, 80, 17},
        .editSwitchTip = QStringLiteral("选中则可修改表格中数据"),
        .openText = QStringLiteral("打开断面平曲线"),
        .saveText = QStringLiteral("保存断面平曲线"),
        .fileShortcuts = false
    });
    QWidget *client = frame.client;
    Button1 = frame.addRow;
    Button2 = frame.clear;
    Label8 = frame.fileLabel;
    CheckBox1 = frame.editSwitch;
    N2 = frame.open;
    N3 = frame.save;
    N4 = frame.exit;
    Label7 = new ClickLabel(QStringLiteral("隧道断面自定义坐标系示意图"), client);
    Label7->setObjectName(QStringLiteral("Label7"));
    form::SetTextColour(Label7, form::Blue);
    Label7->move(710, 14);
    Label7->adjustSize();

    StringGrid1 = new ParameterTable(*m_table, m_dialogs, client);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    form::Place(StringGrid1, 8, 42, 706, 169);
    StringGrid1->setColumnWidths(kColumnWidths);
    StringGrid1->setHeaderColour(form::GradientActiveCaption);
    // The file label may grow only as far as the edit switch: with the frame positions above that
    // is 620 - 190 = 430 pixels, less the margin.
    StringGrid1->setFileLabel(Label8, CheckBox1->x() - Label8->x() - form::kFileLabelMargin);
    StringGrid1->setFileKind(QStringLiteral("log"), QStringLiteral("隧道断面平曲线"));
    // Until the edit switch is first used the section table neither resizes its
    // columns nor moves between cells with the Tab key.
    StringGrid1->setTabKeyNavigation(false);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    Memo1 = form::NoteMemo(client, QStringLiteral("Memo1"), kMemoText);
    form::Place(Memo1, 722, 42, 170, 169);

    GroupBox1 = form::Group(client, QStringLiteral("GroupBox1"), QStringLiteral("实测点坐标"), 8, 222, 410, 70);
    GroupBox1->setToolTip(QStringLiteral("输入需要计算的超欠挖点坐标"));
    Edit1 = Field(GroupBox1, QStringLiteral("Edit1"), QStringLiteral("Xa"), 12, 18, 120, &Label1);
    Edit2 = Field(GroupBox1, QStringLiteral("Edit2"), QStringLiteral("Ya"), 144, 18, 120, &Label2);
    Edit3 = Field(GroupBox1, QStringLiteral("Edit3"), QStringLiteral("Za"), 276, 18, 120, &Label3);
    Edit1->setText(QStringLiteral("404481.28"));
    Edit2->setText(QStringLiteral("598092.984"));
    Edit3->setText(QStringLiteral("286.575"));
    Button3 = new QPushButton(QStringLiteral("计算"), client);
    Button3->setObjectName(QStringLiteral("Button3"));
    form::Place(Button3, 430, 252, 75, 30);

    Edit4 = Field(client, QStringLiteral("Edit4"), QStringLiteral("超欠挖"), 520, 230, 110, &Label4);
    Edit5 = Field(client, QStringLiteral("Edit5"), QStringLiteral("实测点位置"), 640, 230, 120, &Label5);
    Edit6 = Field(client, QStringLiteral("Edit6"), QStringLiteral("实测点里程"), 770, 230, 120, &Label6);
    Edit5->setToolTip(QStringLiteral("实测点位于大里程方向的位置和距离"));
    Edit6->setToolTip(QStringLiteral("实测点对应的中桩里程"));
    for (QLineEdit *e : {Edit4, Edit5, Edit6})
        e->setReadOnly(true);

    form::SetTabOrder({Edit1, Edit2, Edit3, Button3, Edit4, Edit5, Edit6, CheckBox1, Button1, Button2, StringGrid1,
                       Label7, Memo1});


    connect(Button1, &QPushButton::clicked, this, &TForm6::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm6::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm6::Button3Click);
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm6::CheckBox1Click);
    connect(Label7, &ClickLabel::clicked, this, &TForm6::Label7Click);
    connect(N2, &QAction::triggered, this, &TForm6::N2Click);
    connect(N3, &QAction::triggered, this, &TForm6::N3Click);
    connect(N4, &QAction::triggered, this, &TForm6::N4Click);
}

void TForm6::Button1Click() { StringGrid1->addRow(); }
void TForm6::Button2Click() { StringGrid1->clear(); }

// Each toggle is passed on to the buttons and the grid, but Tab navigation and resizable columns
// are turned on at the first toggle only. m_editSwitchUsed is never reset, so they stay on when
// the switch is cleared again.
void TForm6::CheckBox1Click()
{
    FollowEditSwitch(CheckBox1, Button1, Button2, StringGrid1);
    if (!m_editSwitchUsed) {
        m_editSwitchUsed = true;
        StringGrid1->setTabKeyNavigation(true);
        StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    }
}

void TForm6::N2Click() { StringGrid1->openFile(); }
void TForm6::N3Click() { StringGrid1->saveFile(); }
// Hiding keeps the section table and the typed point for the next time the window is shown.
void TForm6::N4Click() { hide(); }
void TForm6::Label7Click() { form::ShowWindow(&m_diagram); }

// Shows the message belonging to a particular stop itself and returns Failed; Button3Click then
// adds the general one. A CalcError thrown while the results are being displayed is not handled
// here and reaches the caller.
TForm6::ChainEnd TForm6::runChain()
{
    survey::InverseHooks hooks;
    // The search lets pending events run, as every long loop does; Esc stops
    // it there, the windows keeping what the chain had shown.
    const CancelKey cancel;
    // Processing events here means other slots can run in the middle of a search, which is why
    // Button3Click needs its guard. The hook refers to the local cancel object, so hooks must not
    // be kept beyond this call.
    hooks.progress = [&cancel](int, int) {
        QCoreApplication::processEvents();
        cancel.throwIfPressed();
    };
    hooks.elevation = [this](double station) {
        survey::ElevationResult r;
        r.value = m_profile.ElevationAtStation(station); // shows its own message on a broken profile
        return r;
    };
    const survey::Alignment section(*m_table);
    // Declared outside the try block so that the handler can still show the steps completed before
    // the exception.
    survey::ExcavationResult r;
    try {
        // The same hooks serve as both hook arguments, so Esc and event processing work whichever
        // of the two the core calls.
        survey::RunExcavationInto(r, m_route, m_profile.ProfileTable(), section, Edit1->text(),
                                  Edit2->text(), Edit3->text(), hooks, hooks);
    } catch (const survey::CalcError &) {
        showChain(r);
        // Esc and a calculation error both arrive here. The key state tells them apart, so an
        // error raised after Esc was pressed also counts as cancelled.
        return cancel.pressed() ? ChainEnd::Cancelled : ChainEnd::Failed;
    }
    // This call stays outside the try block: an error in writing the station must reach
    // Button3Click with its own text and not be taken for a failed chain.
    showChain(r);
    switch (r.stopped) {
    case survey::ExcavationStop::None:
        return ChainEnd::Done;
    case survey::ExcavationStop::RouteTableEmpty:
    case survey::ExcavationStop::SectionTableEmpty:
        m_dialogs.message(survey::EmptyElementTableText); // as the inverse-station window says it
        break;
    case survey::ExcavationStop::OffTheRoute:
    case survey::ExcavationStop::TransformFailed:
        m_transform.ShowTransformFailed();
        break;
    case survey::ExcavationStop::NoSection: // this window has its one outline everywhere
        break;
    }
    return ChainEnd::Failed;
}

// Follows the chain in order and returns at the first step that was not reached, so controls
// belonging to later steps are not written. It is used for finished, stopped and cancelled runs
// alike and must rely on r.reached before reading a part of the result.
void TForm6::showChain(const survey::ExcavationResult &r)
{
    using survey::ExcavationStep;
    m_transform.ShowMeasuredPoint(Edit1->text(), Edit2->text(), Edit3->text());
    if (r.reached == ExcavationStep::Started) {
        // No search has finished at this point, so an empty-table result is passed in place of
        // r.onRoute, which holds nothing to show yet.
        m_inverse.ShowResult(Edit1->text(), Edit2->text(), survey::InverseResult{.emptyTable = true});
        return;
    }
    m_inverse.ShowResult(Edit1->text(), Edit2->text(), r.onRoute);
    // An empty route table leaves the inverse window's previous result, which is
    // what the base point is taken from, as the transform window's own command does.
    m_transform.ShowBasePoint(m_inverse.Result());
    if (r.reached == ExcavationStep::RouteSearched)
        return;
    m_transform.ShowTransform(r.section);
    // The route's station as the inverse window writes it: displayed across
    // station equations.
    const QString routeStation = m_inverse.RouteStationText(r.onRoute);
    // These are interim values from the route search. They remain if the outline search does not
    // finish and are replaced below if it does. The station text is made first because that can
    // throw, in which case neither field is changed.
    Edit5->setText(r.onRoute.texts.offset);
    Edit6->setText(routeStation);
    // The section coordinates now take the place of the measured X and Y, and the outline that of
    // the route. This overwrites the route result in the inverse window, so it has to come after
    // ShowBasePoint has read it.
    m_inverse.ShowResult(r.section.Xn, r.section.Yn,
                         r.reached == ExcavationStep::SectionSearched ? r.onSection
                                                                      : survey::InverseResult{.emptyTable = true},
                         TForm3::SearchedLine::SectionOutline);
    // A verdict needs both a finished outline search and no stop reason; reaching the last step
    // alone is not enough.
    if (r.reached != ExcavationStep::SectionSearched || r.stopped != survey::ExcavationStop::None)
        return;
    Edit4->setText(r.verdict);
    Edit5->setText(r.routeOffset);
    // Off the outline's ends the station says so, as the offset does.
    Edit6->setText(r.onSection.side == survey::LineSide::Outside ? r.routeStation : routeStation);
}

void TForm6::Button3Click()
{
    ChainEnd end = ChainEnd::Failed;
    {
        // The guard lives in an inner block so that it ends before the closing message appears;
        // otherwise the button would stay disabled while that dialog is open. It tests false when
        // a run is already in progress, and the second command then returns silently.
        BusyGuard busy(m_running, Button3);
        if (!busy)
            return;
        try {
            end = runChain();
        } catch (const survey::CalcError &e) {
            // Only the equation table gets here, when the route's station is
            // written: its message names the row and column.
            m_dialogs.message(e.message());
            return;
        }
    }
    // For Failed this may be the second message in a row, after the specific one from runChain.
    switch (end) {
    case ChainEnd::Done:
        m_dialogs.message(QStringLiteral("超欠挖计算完成"));
        break;
    case ChainEnd::Failed:
        m_dialogs.message(survey::InputDataErrorText);
        break;
    case ChainEnd::Cancelled:
        m_dialogs.message(CancelledText);
        break;
    }
}
