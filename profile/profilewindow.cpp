/*
 * Lets the user edit a profile table and turns stations into design elevations, one at a time or
 * as a workbook list. Both commands follow the same path: fetch the line's equations, convert the
 * station fields to internal stations with them, then evaluate against the table through
 * ElevationAtStation. The two read helpers show their own message and return false, so a command
 * just stops. The table is shared state: it is handed to the core afresh for each elevation, so an
 * edit counts from the next call on.
 */
#include "profile/profilewindow.h"
#include "widgets/busyguard.h"
#include "widgets/stationbatch.h"
#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"
#include "widgets/parametertable.h"
#include "widgets/notedtable.h"
#include "widgets/tablewindowframe.h"
#include "profile/elevationlist.h"


#include "core/base/calcerror.h"
#include "core/designdata/exampletables.h"
#include "core/base/messages.h"
#include "core/base/numberformat.h"
#include "core/profile/profile.h"
#include "core/files/texttable.h"
#include "core/stations/stationbatch.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr int kClientWidth = 800;
constexpr int kClientHeight = 382;
// Empty rows below the example rows when the window is created.
constexpr int kSpareRows = 3;
// Profile table column widths, pixels, wide enough for each header text.
const QList<int> kColumnWidths{112, 86, 86, 86, 98, 98};


const QStringList kMemoLines{
    QStringLiteral("说明："),
    QStringLiteral("上坡为正，如5%则输入0.05"),
    QStringLiteral("下坡为负，如-4%则输入"),
    QStringLiteral("-0.04。"),
    QStringLiteral("注意：在主界面计算的三维"),
    QStringLiteral("坐标的高程，如未在此界面"),
    QStringLiteral("输入或打开新的竖曲线要素"),
    QStringLiteral("参数，则调用默认的示例计"),
    QStringLiteral("算高程。"),
};

QPushButton *Button(QWidget *parent, const QString &name, const QString &text, int left, int top, int width = 75)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    form::Place(b, left, top, width, 25);
    return b;
}

} // namespace

TForm4::TForm4(DialogService &dialogs, automation::Spreadsheet &excel, QWidget *parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_excel(excel), m_table(new survey::TextTable(survey::ProfileColumn::Count, 0, this))
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("全线路高程计算"));
    form::CentreWhenFirstShown(this);
    setFont(form::FormFont());
    survey::FillTable(*m_table, survey::ProfileTableHeader(), survey::ExampleProfileRows(), kSpareRows);

    const NotedTable noted = BuildNotedTable(this, *m_table, m_dialogs, {
        .frame = {
            .clientSize = {kClientWidth, kClientHeight},
            .clearName = QStringLiteral("Button2"),
            .fileLabelName = QStringLiteral("Label6"),
            .addRow = {8, 12, 75, 25},
            .clear = {96, 12, 75, 25},
            .fileLabel = {190, 16},
            .editSwitch = {520, 16, 80, 17},
            .editSwitchTip = QStringLiteral("选中可以修改表格数据"),
            .openText = QStringLiteral("打开竖曲线参数"),
            .saveText = QStringLiteral("保存竖曲线参数")
        },
        .tableName = QStringLiteral("StringGrid1"),
        .tableWidth = 600,
        .columnWidths = kColumnWidths,
        .fileSuffix = QStringLiteral("ini"),
        .fileKind = QStringLiteral("竖曲线参数"),
        .noteName = QStringLiteral("Memo1"),
        .noteLeft = 616,
        .noteWidth = 176,
        .noteLines = kMemoLines
    });
    // The builder made these widgets; their pointers are copied into the public fields so that the
    // commands below can reach them by name. The single-point and batch controls are then added to
    // the same client area.
    QWidget *client = noted.frame.client;
    Button1 = noted.frame.addRow;
    Button2 = noted.frame.clear;
    Label6 = noted.frame.fileLabel;
    CheckBox1 = noted.frame.editSwitch;
    N2 = noted.frame.open;
    N3 = noted.frame.save;
    N4 = noted.frame.exit;
    StringGrid1 = noted.table;
    Memo1 = noted.note;

    // Single point.
    Label1 = form::Label(client, QStringLiteral("Label1"), QStringLiteral("请输入点计算里程"), 8, 256);
    Edit1 = form::Edit(client, QStringLiteral("Edit1"), QStringLiteral("3100"), 8, 274, 121);
    Button3 = Button(client, QStringLiteral("Button3"), QStringLiteral("单点计算"), 140, 272);
    Label2 = form::Label(client, QStringLiteral("Label2"), QStringLiteral("所求点高程"), 8, 306);
    Edit2 = form::Edit(client, QStringLiteral("Edit2"), QString(), 8, 324, 121);
    Edit2->setReadOnly(true);
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Edit2);

    // Batch into a workbook.
    GroupBox1 = form::Group(client, QStringLiteral("GroupBox1"), QStringLiteral("批量计算高程"), 240, 250, 368, 96);
    Label3 = form::Label(GroupBox1, QStringLiteral("Label3"), QStringLiteral("计算里程起点"), 12, 22);
    Edit3 = form::Edit(GroupBox1, QStringLiteral("Edit3"), QStringLiteral("2000"), 12, 40, 100);
    Label4 = form::Label(GroupBox1, QStringLiteral("Label4"), QStringLiteral("计算里程终点"), 130, 22);
    Edit4 = form::Edit(GroupBox1, QStringLiteral("Edit4"), QStringLiteral("6000"), 130, 40, 100);
    Label5 = form::Label(GroupBox1, QStringLiteral("Label5"), QStringLiteral("批量间距"), 248, 22);
    Edit5 = form::Edit(GroupBox1, QStringLiteral("Edit5"), QStringLiteral("10"), 248, 40, 100);
    Label3->setBuddy(Edit3);
    Label4->setBuddy(Edit4);
    Label5->setBuddy(Edit5);
    Button4 = Button(GroupBox1, QStringLiteral("Button4"), QStringLiteral("输出到excel"), 248, 66, 100);

    Gauge1 = form::Gauge(client, QStringLiteral("Gauge1"));
    // Spans 356 to 373, below the group box that ends at 250 + 96 = 346 and inside the client
    // height of 382.
    form::Place(Gauge1, 240, 356, 368, 17);

    form::SetTabOrder({Memo1, Edit1, Button3, Edit2, Edit3, Edit4, Edit5, Button4});

    connect(Button3, &QPushButton::clicked, this, &TForm4::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm4::Button4Click);
}

double TForm4::ElevationAtStation(double station)
{
    return ReportElevation(survey::ElevationAtStation(*m_table, station));
}

double TForm4::ReportElevation(const survey::ElevationResult &r)
{
    // 0 can also be a real elevation, so the return value alone does not tell a caller that the
    // table was refused; the message does.
    if (!r.ok) {
        m_dialogs.message(survey::InputDataErrorText);
        return 0;
    }
    return r.value;
}

void TForm4::Button1Click() { StringGrid1->addRow(); }

void TForm4::Button2Click() { StringGrid1->clear(); }

void TForm4::CheckBox1Click()
{
    FollowEditSwitch(CheckBox1, Button1, Button2, StringGrid1);
}

bool TForm4::readEquations(std::optional<survey::StationEquations> &equations)
{
    // An unset source counts as a line without equations. If the source throws, the assignment
    // does not happen and `equations` keeps the value the caller gave it.
    try {
        equations = m_equations ? m_equations() : std::nullopt;
        return true;
    } catch (const survey::CalcError &e) {
        m_dialogs.message(e.message());
        return false;
    }
}

bool TForm4::readStation(const std::optional<survey::StationEquations> &equations, const QLineEdit *edit,
                         double &station)
{
    // With no equations a displayed station is the internal one, so the number is taken as typed:
    // "3100" gives 3100. Otherwise the text has to be resolved against the equations, which can
    // fail with a reason of its own.
    if (!equations) {
        if (survey::TryParseNumber(edit->text(), station))
            return true;
        m_dialogs.message(survey::InputDataErrorText);
        return false;
    }
    try {
        station = survey::ReadStationField(equations, edit->text());
        return true;
    } catch (const survey::CalcError &e) {
        // The core's own words: a bare station the line passes twice is
        // refused naming both places.
        m_dialogs.message(e.message());
        return false;
    }
}

void TForm4::Button3Click()
{
    std::optional<survey::StationEquations> equations;
    double station = 0;
    // The order matters: the station text is interpreted with the equations, so they come first,
    // and || stops at the first failure, which keeps it to one message.
    if (!readEquations(equations) || !readStation(equations, Edit1, station))
        return;
    try {
        // A result that is not ok has been reported inside ElevationAtStation; the handler below
        // is for a thrown CalcError, which leaves the former text in Edit2.
        Edit2->setText(survey::FormatGeneral(ElevationAtStation(station)));
    } catch (const survey::CalcError &) {
        m_dialogs.message(survey::InputDataErrorText);
        return;
    }
    m_dialogs.message(QStringLiteral("单点高程计算完成"));
}

void TForm4::Button4Click()
{
    // A named local, so the guard holds until the command returns by whichever path. A second
    // press during a run finds m_batchRunning set and leaves without a message from here.
    BusyGuard busy(m_batchRunning, Button4);
    if (!busy)
        return;
    std::optional<survey::StationEquations> equations;
    double first = 0;
    double last = 0;
    if (!readEquations(equations) || !readStation(equations, Edit3, first) || !readStation(equations, Edit4, last))
        return;
    try {
        // The interval is a distance, not a station, so it is parsed as a plain number and does
        // not go through the equations.
        const double interval = survey::ParseNumber(Edit5->text());
        // Across equations the stations are displayed ones and each break is
        // one row, its note in a third column.
        std::optional<survey::StationBatch> across;
        if (equations)
            across.emplace(*equations, first, last, interval);
        // `batch` points into `across`, so `across` is declared outside the if and before `batch`
        // to outlive it. With the opening texts, 2000 to 6000 by 10, the range holds 400
        // intervals.
        const StationBatch batch =
            ElevationList(first, last, interval, [this](double station) { return ElevationAtStation(station); },
                          across ? &*across : nullptr);
        // A false result skips the completion message and the gauge reset below.
        if (!RunStationBatch({m_excel, m_dialogs, Gauge1, GaugeShown::WithRange}, batch))
            return;
    } catch (const std::exception &) {
        // The handler takes std::exception, wider than the CalcError of the single point, so
        // standard library failures during the list end here as well.
        m_dialogs.message(survey::InputDataErrorText);
        return;
    }
    m_dialogs.message(QStringLiteral("批量计算高程完成"));
    Gauge1->hide();
    Gauge1->setValue(0);
}

void TForm4::N2Click() { StringGrid1->openFile(); }

void TForm4::N3Click() { StringGrid1->saveFile(); }

// Unless Qt::WA_DeleteOnClose is set, close() only hides the window, so the table stays available
// to callers of ElevationAtStation.
void TForm4::N4Click() { close(); }
