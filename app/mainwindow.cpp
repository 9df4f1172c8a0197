/*
 * Builds the main window and runs its two stake-out calculations, one point at a time or a whole
 * run into a workbook. The grid edits the same table that m_alignment reads, so element lookups
 * work on what the user sees. Both calculations take their inputs as text from the edit boxes, get
 * the station equations through readEquations and then look stations up by internal value.
 * Elevations come from Form4, so that window must exist before either calculation starts. An
 * exception during a calculation ends in a message and leaves the window open. The remaining menu
 * commands mostly just bring up another window.
 */
#include "app/mainwindow.h"
#include "widgets/busyguard.h"
#include "widgets/clicklabel.h"
#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"
#include "widgets/parametertable.h"
#include "widgets/stationbatch.h"
#include "widgets/tablewindowframe.h"
#include "app/windowregistry.h"
#include "tunnel/assignmentwindow.h"
#include "tunnel/excavationwindow.h"
#include "tunnel/transformwindow.h"
#include "inverse/inversewindow.h"
#include "profile/profilewindow.h"
#include "profile/singlecurvewindow.h"
#include "road/roadedgewindow.h"
#include "road/roadpointwindow.h"
#include "road/roadtableswindow.h"
#include "road/slopestakewindow.h"
#include "scan/scanwindow.h"
#include "scan/thicknesswindow.h"
#include "tools/degreestodms.h"
#include "tools/dmstodegrees.h"
#include "tools/drawingassistant.h"
#include "tools/fansuan.h"
#include "tools/shiqu.h"
#include "tools/zhengsuan.h"
#include "design/jdwindow.h"
#include "design/landxmlwindow.h"
#include "views/planwindow.h"
#include "views/profileviewwindow.h"
#include "views/sectionviewwindow.h"
#include "stations/equationwindow.h"


#include "core/base/calcerror.h"
#include "core/designdata/exampletables.h"
#include "core/base/messages.h"
#include "core/base/numberformat.h"
#include "core/line/stakeout.h"
#include "core/line/stakerow.h"
#include "core/files/texttable.h"
#include "core/stations/equationtable.h"
#include "core/stations/stationbatch.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>

using survey::FormatGeneral;
using survey::ParseNumber;
using survey::Round3;

namespace {

// Client area of the main window, pixels.
constexpr int kClientWidth = 727;
constexpr int kClientHeight = 378;
// Element table column widths, pixels, columns 0 to 8; 75 for any other.
const QList<int> kColumnWidths{75, 75, 75, 88, 85, 84, 56, 66, 65};
constexpr int kDefaultColumnWidth = 75;

// Shown by the single-point calculation when no element covers the station; the batch run reports
// its gaps with survey::StationOutsideLineText instead.
const QString kOutsideText = QStringLiteral("所求里程不在复合曲线范围内");
const QString kCloseQuestion = QStringLiteral("您确认退出程序吗，请别忘记保存数据!");

// The parent owns the button, as is usual for Qt widgets, so no caller deletes it.
QPushButton *Button(QWidget *parent, const QString &name, const QString &text, int left, int top, int width,
                    int height)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    form::Place(b, left, top, width, height);
    return b;
}

// A label above its edit box, the label being the box's buddy.
QLineEdit *LabelledEdit(QWidget *parent, QLabel *&label, const QString &labelName, const QString &labelText,
                        int labelLeft, int labelTop, const QString &editName, const QString &text, int left, int top,
                        int width)
{
    // label is a reference to the caller's pointer member, so this assignment is what sets Label1,
    // Label2 and the like.
    label = form::Label(parent, labelName, labelText, labelLeft, labelTop);
    QLineEdit *edit = form::Edit(parent, editName, text, left, top, width);
    label->setBuddy(edit);
    return edit;
}

// Builds on LabelledEdit with a starting text of "0". Read-only stops typing only: the user can
// still select and copy the text, and the calculation still writes it with setText.
QLineEdit *ResultEdit(QWidget *parent, QLabel *&label, const QString &labelName, const QString &labelText,
                      int labelLeft, int labelTop, const QString &editName, int left, int top, int width)
{
    QLineEdit *e = LabelledEdit(parent, label, labelName, labelText, labelLeft, labelTop, editName,
                                QStringLiteral("0"), left, top, width);
    e->setReadOnly(true);
    return e;
}

} // namespace

// m_alignment is bound to *m_table, so the table has to be constructed first. Members are
// initialised in the order the class declares them, not the order written here, so m_table must
// stay declared ahead of m_alignment.
TForm1::TForm1(DialogService &dialogs, automation::Spreadsheet &excel, QWidget *parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_excel(excel), m_table(new survey::TextTable(survey::ElementColumn::Count, 0, this)),
      m_alignment(*m_table)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(ApplicationTitle);
    setFont(form::FormFont());
    // Filling the table before the grid is created means the grid opens on complete example rows,
    // and a stake-out can be tried without loading a file.
    survey::FillTable(*m_table, survey::ElementTableHeader(), survey::ExampleElementRows());
    // Has to run before buildMenu, which connects N2, N3 and N4 and looks up the file menu; all of
    // these come from the table frame built here.
    buildControls();
    buildMenu();
}

// Members are destroyed before the QObject base deletes the window's children, so m_alignment is
// gone before the table it refers to.
TForm1::~TForm1() = default;

// Places the widgets at fixed pixel positions, without layouts. A child's position counts from its
// own parent: Label3 at (64, 15) inside GroupBox1 at (8, 232) appears at (72, 247) in the client
// area. Moving a group box therefore moves its contents with it.
void TForm1::buildControls()
{
    // Designated initialisers must follow the order in which TableFrame's argument type declares
    // its fields; a reordered entry does not compile.
    const TableFrame frame = BuildTableFrame(this, {
        .clientSize = {kClientWidth, kClientHeight},
        .clearName = QStringLiteral("Button4"),
        .fileLabelName = QStringLiteral("Label11"),
        .addRow = {8, 17, 75, 25},
        .clear = {118, 17, 75, 25},
        .fileLabel = {216, 22},
        .fileLabelMinimum = {144, 16},
        .editSwitch = {615, 25, 97, 17},
        .editSwitchTip = QStringLiteral("选中则可以修改表中数据"),
        .openText = QStringLiteral("打开平曲线参数"),
        .saveText = QStringLiteral("保存平曲线参数")
    });
    // The frame has already created these widgets and actions. The members only keep pointers to
    // them, under the names the handlers use.
    QWidget *client = frame.client;
    Button1 = frame.addRow;
    Button4 = frame.clear;
    Label11 = frame.fileLabel;
    CheckBox1 = frame.editSwitch;
    N2 = frame.open;
    N3 = frame.save;
    N4 = frame.exit;

    Gauge1 = form::Gauge(client, QStringLiteral("Gauge1"));
    // The gauge ends at 370 + 349 = 719, the same right edge as the table below it (8 + 711).
    form::Place(Gauge1, 370, 2, 349, 17);

    StringGrid1 = new ParameterTable(*m_table, m_dialogs, client);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    form::Place(StringGrid1, 8, 48, 711, 169);
    StringGrid1->setDefaultColumnWidth(kDefaultColumnWidth);
    StringGrid1->setColumnWidths(kColumnWidths);
    StringGrid1->setHeaderColour(form::GradientActiveCaption);
    // The second argument is the room left for the file name before the edit switch. With the
    // positions given to the frame that is 615 - 216 = 399 pixels, less the margin, so moving
    // either control adjusts it.
    StringGrid1->setFileLabel(Label11, CheckBox1->x() - Label11->x() - form::kFileLabelMargin);
    StringGrid1->setFileKind(QStringLiteral("txt"), QStringLiteral("平曲线参数"));

    // Side-stake parameters.
    GroupBox1 = form::Group(client, QStringLiteral("GroupBox1"), QStringLiteral("边桩参数"), 8, 232, 249, 113);
    Label3 = new ClickLabel(QStringLiteral("与线路夹角(度)"), GroupBox1);
    Label3->setObjectName(QStringLiteral("Label3"));
    form::SetTextColour(Label3, form::Blue);
    Label3->move(64, 15);
    // No layout sizes this label, so it must take its size from its text here.
    Label3->adjustSize();
    Edit3 = form::Edit(GroupBox1, QStringLiteral("Edit3"), QStringLiteral("90"), 64, 34, 121);
    Label3->setBuddy(Edit3);
    Edit1 = LabelledEdit(GroupBox1, Label1, QStringLiteral("Label1"), QStringLiteral("左边桩距"), 3, 61,
                         QStringLiteral("Edit1"), QStringLiteral("0"), 3, 80, 90);
    Edit2 = LabelledEdit(GroupBox1, Label2, QStringLiteral("Label2"), QStringLiteral("右边桩距"), 144, 61,
                         QStringLiteral("Edit2"), QStringLiteral("0"), 144, 80, 90);
    Edit1->setToolTip(QStringLiteral("输入0则是计算中桩"));
    Edit2->setToolTip(QStringLiteral("输入0则是计算中桩"));

    // Batch stake-out.
    GroupBox2 = form::Group(client, QStringLiteral("GroupBox2"), QStringLiteral("批量计算"), 272, 232, 121, 105);
    Edit4 = LabelledEdit(GroupBox2, Label4, QStringLiteral("Label4"), QStringLiteral("批量计算间距"), 16, 21,
                         QStringLiteral("Edit4"), QStringLiteral("10"), 16, 40, 90);
    Button2 = Button(GroupBox2, QStringLiteral("Button2"), QStringLiteral("输出到Ecxcel"), 24, 69, 81, 25);

    // Single-point stake-out.
    GroupBox3 = form::Group(client, QStringLiteral("GroupBox3"), QStringLiteral("单点计算"), 399, 232, 313, 136);
    Edit5 = LabelledEdit(GroupBox3, Label5, QStringLiteral("Label5"), QStringLiteral("所求里程Li"), 16, 21,
                         QStringLiteral("Edit5"), QStringLiteral("120"), 16, 40, 73);
    Button3 = Button(GroupBox3, QStringLiteral("Button3"), QStringLiteral("计算"), 16, 75, 75, 25);
    Edit6 = ResultEdit(GroupBox3, Label6, QStringLiteral("Label6"), QStringLiteral("左边桩X"), 112, 12,
                       QStringLiteral("Edit6"), 112, 31, 81);
    Edit7 = ResultEdit(GroupBox3, Label7, QStringLiteral("Label7"), QStringLiteral("左边桩Y"), 216, 12,
                       QStringLiteral("Edit7"), 215, 31, 81);
    Edit8 = ResultEdit(GroupBox3, Label8, QStringLiteral("Label8"), QStringLiteral("右边桩X"), 112, 58,
                       QStringLiteral("Edit8"), 112, 77, 81);
    Edit9 = ResultEdit(GroupBox3, Label9, QStringLiteral("Label9"), QStringLiteral("右边桩Y"), 216, 58,
                       QStringLiteral("Edit9"), 216, 77, 81);
    Edit10 = ResultEdit(GroupBox3, Label10, QStringLiteral("Label10"), QStringLiteral("线切角(度分秒)"), 26, 106,
                        QStringLiteral("Edit10"), 112, 104, 185);

    // This pair sits on the client area below the group boxes, yet Button3Click fills it together
    // with the results in GroupBox3.
    Label12 = form::Label(client, QStringLiteral("Label12"), QStringLiteral("根据竖曲线要素计算的单点高程"), 98, 351);
    form::SetTextColour(Label12, form::Maroon);
    Edit11 = form::Edit(client, QStringLiteral("Edit11"), QStringLiteral("0"), 288, 349, 90);
    Edit11->setReadOnly(true);
    Edit11->setToolTip(QStringLiteral("未输入新竖曲线要素，则调用示例计算"));
    Label12->setBuddy(Edit11);

    // Keyboard order: table commands, table, side stakes, batch, single point.
    form::SetTabOrder({CheckBox1, Button1, Button4, StringGrid1, Label3, Edit3, Edit1, Edit2, Edit4, Button2, Edit5,
                       Button3, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11});

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    // toggled also fires when code changes the check box, not just on a click, so the buttons and
    // the table follow the switch in both cases.
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm1::CheckBox1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Label3, &ClickLabel::clicked, this, &TForm1::Label3Click);
}

// Creates the menus and their actions first, then makes all the connections in one block at the
// end. A new command needs an entry in both parts, or it appears in the menu and does nothing.
void TForm1::buildMenu()
{
    // The menu owns the action it creates, so the N… members are plain pointers that nobody
    // deletes.
    auto item = [this](QMenu *menu, const QString &name, const QString &text) {
        QAction *a = menu->addAction(text);
        a->setObjectName(name);
        return a;
    };
    QMenu *tools = menuBar()->addMenu(QStringLiteral("工具"));
    tools->setObjectName(QStringLiteral("N5"));
    N6 = item(tools, QStringLiteral("N6"), QStringLiteral("度分秒转度"));
    N9 = item(tools, QStringLiteral("N9"), QStringLiteral("度转度分秒"));
    N11 = item(tools, QStringLiteral("N11"), QStringLiteral("坐标正算"));
    N10 = item(tools, QStringLiteral("N10"), QStringLiteral("坐标反算"));
    CAD1 = item(tools, QStringLiteral("CAD1"), QStringLiteral("拾取CAD坐标"));
    N321 = item(tools, QStringLiteral("N321"), QStringLiteral("Plotwise3.4"));

    // The equation table beside the element table's own file commands.
    QMenu *file = menuBar()->findChild<QMenu *>(QStringLiteral("N1"));
    // The file menu was made by the table frame and is found by its object name "N1". The frame
    // must keep that name, because the result is used without a null test.
    Equations1 = new QAction(QStringLiteral("断链表"), file);
    Equations1->setObjectName(QStringLiteral("Equations1"));
    // Inserting before N4 puts the equation table directly above the exit command instead of at
    // the end of the menu.
    file->insertAction(N4, Equations1);

    QMenu *profile = menuBar()->addMenu(QStringLiteral("竖曲线"));
    profile->setObjectName(QStringLiteral("N13"));
    N14 = item(profile, QStringLiteral("N14"), QStringLiteral("单竖曲线计算"));
    qd1 = item(profile, QStringLiteral("qd1"), QStringLiteral("全线纵坡高程计算"));

    QMenu *inverse = menuBar()->addMenu(QStringLiteral("反算里程"));
    inverse->setObjectName(QStringLiteral("N15"));
    N16 = item(inverse, QStringLiteral("N16"), QStringLiteral("反算里程"));

    QMenu *tunnel = menuBar()->addMenu(QStringLiteral("隧道超欠挖计算"));
    tunnel->setObjectName(QStringLiteral("N7"));
    N17 = item(tunnel, QStringLiteral("N17"), QStringLiteral("手动计算"));
    N18 = item(tunnel, QStringLiteral("N18"), QStringLiteral("一键计算"));
    N19 = item(tunnel, QStringLiteral("N19"), QStringLiteral("批量计算"));
    SectionView1 = item(tunnel, QStringLiteral("SectionView1"), QStringLiteral("断面图"));
    SectionAssignment1 = item(tunnel, QStringLiteral("SectionAssignment1"), QStringLiteral("断面分配表"));
    LayerThickness1 = item(tunnel, QStringLiteral("LayerThickness1"), QStringLiteral("两次扫描厚度"));

    QMenu *road = menuBar()->addMenu(QStringLiteral("路基"));
    road->setObjectName(QStringLiteral("Road1"));
    RoadPoint1 = item(road, QStringLiteral("RoadPoint1"), QStringLiteral("路基设计高程"));
    RoadEdges1 = item(road, QStringLiteral("RoadEdges1"), QStringLiteral("逐桩边桩坐标、高程表"));
    RoadTables1 = item(road, QStringLiteral("RoadTables1"), QStringLiteral("横断面、超高、加宽表"));
    SlopeStake1 = item(road, QStringLiteral("SlopeStake1"), QStringLiteral("边坡放样"));

    QMenu *drawings = menuBar()->addMenu(QStringLiteral("图形"));
    drawings->setObjectName(QStringLiteral("Drawings1"));
    PlanView1 = item(drawings, QStringLiteral("PlanView1"), QStringLiteral("线路平面图"));
    ProfileView1 = item(drawings, QStringLiteral("ProfileView1"), QStringLiteral("纵断面图"));

    QMenu *design = menuBar()->addMenu(QStringLiteral("导入/导出"));
    design->setObjectName(QStringLiteral("ImportExport1"));
    N20 = item(design, QStringLiteral("N20"), QStringLiteral("LandXML导入/导出"));
    N21 = item(design, QStringLiteral("N21"), QStringLiteral("交点法计算平曲线"));

    // N2, N3 and N4 come from the table frame; the other actions were created above.
    connect(N2, &QAction::triggered, this, &TForm1::N2Click);
    connect(N3, &QAction::triggered, this, &TForm1::N3Click);
    connect(N4, &QAction::triggered, this, &TForm1::N4Click);
    connect(N6, &QAction::triggered, this, &TForm1::N6Click);
    connect(N9, &QAction::triggered, this, &TForm1::N9Click);
    connect(N11, &QAction::triggered, this, &TForm1::N11Click);
    connect(N10, &QAction::triggered, this, &TForm1::N10Click);
    connect(CAD1, &QAction::triggered, this, &TForm1::CAD1Click);
    connect(N321, &QAction::triggered, this, &TForm1::N321Click);
    connect(N14, &QAction::triggered, this, &TForm1::N14Click);
    connect(qd1, &QAction::triggered, this, &TForm1::qd1Click);
    connect(N16, &QAction::triggered, this, &TForm1::N16Click);
    connect(N17, &QAction::triggered, this, &TForm1::N17Click);
    connect(N18, &QAction::triggered, this, &TForm1::N18Click);
    connect(N20, &QAction::triggered, this, &TForm1::N20Click);
    connect(N21, &QAction::triggered, this, &TForm1::N21Click);
    connect(PlanView1, &QAction::triggered, this, &TForm1::PlanView1Click);
    connect(ProfileView1, &QAction::triggered, this, &TForm1::ProfileView1Click);
    connect(SectionView1, &QAction::triggered, this, &TForm1::SectionView1Click);
    connect(SectionAssignment1, &QAction::triggered, this, &TForm1::SectionAssignment1Click);
    connect(N19, &QAction::triggered, this, &TForm1::N19Click);
    connect(LayerThickness1, &QAction::triggered, this, &TForm1::LayerThickness1Click);
    connect(Equations1, &QAction::triggered, this, &TForm1::Equations1Click);
    connect(RoadPoint1, &QAction::triggered, this, &TForm1::RoadPoint1Click);
    connect(RoadEdges1, &QAction::triggered, this, &TForm1::RoadEdges1Click);
    connect(RoadTables1, &QAction::triggered, this, &TForm1::RoadTables1Click);
    connect(SlopeStake1, &QAction::triggered, this, &TForm1::SlopeStake1Click);
}

// Every way of closing the window passes through here, including N4Click through close(), so the
// question is asked in one place. Ignoring the event keeps the window open and the program
// running.
void TForm1::closeEvent(QCloseEvent *event)
{
    if (!m_dialogs.question(this, kCloseQuestion, survey::NoteCaption)) {
        event->ignore();
        return;
    }
    event->accept();
    // The main window ends the program, whatever other windows are open.
    QCoreApplication::quit();
}

void TForm1::Button1Click() { StringGrid1->addRow(); }

void TForm1::Button4Click() { StringGrid1->clear(); }

void TForm1::CheckBox1Click()
{
    FollowEditSwitch(CheckBox1, Button1, Button4, StringGrid1);
}

void TForm1::N2Click() { StringGrid1->openFile(); }

void TForm1::N3Click() { StringGrid1->saveFile(); }

void TForm1::N4Click() { close(); }

// Fills a StationBatch with the station range, the header, the column order and a function that
// makes one row, then leaves the run to RunStationBatch. When there are station equations, a
// second row function wraps the first, adding displayed stations and a remark column.
void TForm1::Button2Click()
{
    // The guard tests false while an earlier run is still going, so a second start returns at once
    // instead of running two batches over the same gauge.
    BusyGuard busy(m_batchRunning, Button2);
    if (!busy)
        return;
    // Columns count from 1 here, while the list of texts counts from 0: column 9 is texts[8]. The
    // remark added for station equations is then texts[9], column 10.
    constexpr int kElevationColumn = 9;
    bool gapShown = false;
    try {
        const double dL = ParseNumber(Edit1->text());
        const double dR = ParseNumber(Edit2->text());
        const double theta = ParseNumber(Edit3->text());
        StationBatch batch;
        batch.interval = ParseNumber(Edit4->text());
        const int n = CountElements();
        // Elements are numbered from 1, so 1 and n are the ends of the line. Elements covering 0
        // to 100 and 100 to 250 give a run from 0 to 250.
        batch.first = ReadElement(1).startStation;
        batch.last = ReadElement(n).endStation;
        // The header takes the two distances as the user typed them, not the parsed numbers.
        batch.header = survey::StakeSheetHeader(Edit1->text(), Edit2->text());
        // The order in which the cells of a station's row are written.
        batch.cellOrder = {6, 7, 4, 5, 2, 3, 1, 8, kElevationColumn};
        // Expects an internal station. It captures the inputs by reference, which holds because
        // the run finishes inside this same block.
        const auto stationRow = [&](double station) {
            if (FindElement(station) == 0) {
                // A gap between two elements: the row keeps its station and
                // nothing else; the message comes once for the whole run.
                if (!gapShown) {
                    gapShown = true;
                    m_dialogs.message(survey::StationOutsideLineText);
                }
                // Nine empty texts keep every column present. With elements covering 0 to 100 and
                // 120 to 200, station 110 belongs to neither: its row holds 110 in columns 1 and 8
                // (indexes 0 and 7) and blanks elsewhere.
                QStringList texts(kElevationColumn);
                texts[0] = texts[7] = FormatGeneral(station);
                return texts;
            }
            // The profile is read from Form4's table, so the elevations follow what that window
            // holds when the row is computed.
            const survey::StakeSheetRow row =
                survey::StakeSheetRowAt(m_alignment, Form4->ProfileTable(), station, dL, dR, theta);
            // A broken profile is reported by the elevation window, once per station.
            Form4->ReportElevation(row.elevation);
            return row.texts;
        };
        batch.row = stationRow;
        // Across station equations the stations are displayed ones, as
        // K-texts naming their prefix, and each break is one row.
        std::optional<survey::StationEquations> equations;
        // readEquations has already shown its message, so the run stops quietly here, before
        // RunStationBatch is called.
        if (!readEquations(equations))
            return;
        std::optional<survey::StationBatch> across;
        if (equations) {
            across.emplace(*equations, batch.first, batch.last, batch.interval);
            // The heading and the column number must be added together; they belong to the tenth
            // text that rowAt appends.
            batch.header << QStringLiteral("备注");
            batch.cellOrder << kElevationColumn + 1;
            batch.rowCount = across->count();
            // Takes a row index rather than a station, because breaks add rows of their own. It
            // refers to across and stationRow, both of which live until the run has returned.
            batch.rowAt = [&](std::int64_t k) {
                const survey::BatchStation s = across->at(k);
                // Lookup and geometry use the internal station; just the texts shown to the user
                // are converted to displayed ones.
                QStringList texts = stationRow(s.internal);
                // Both station columns are overwritten, in gap rows too, so a row never mixes
                // internal and displayed stations.
                texts[0] = texts[7] = survey::BatchStationText(across->equations(), s, survey::StationNotation::KText);
                texts << survey::BatchStationRemark(across->equations(), s);
                return texts;
            };
        }
        // A false result skips the completion message below.
        if (!RunStationBatch({m_excel, m_dialogs, Gauge1, GaugeShown::BeforeRange}, batch))
            return;
    } catch (const std::exception &) {
        // Covers the parsing, the table reading and the row calculations alike. The exception's
        // own text is not shown, which is why readEquations reports its errors itself.
        m_dialogs.message(survey::DataInputErrorText);
        return;
    }
    // The message comes first, and the gauge is reset and hidden after that call returns.
    m_dialogs.message(QStringLiteral("坐标计算完成"));
    Gauge1->setValue(0);
    Gauge1->hide();
}

// Turns the typed station into an internal one, checks that an element covers it, and then fills
// the elevation, the tangent angle and the two stakes. An early return leaves the earlier results
// in their boxes.
void TForm1::Button3Click()
{
    try {
        const double dL = ParseNumber(Edit1->text());
        const double dR = ParseNumber(Edit2->text());
        const double theta = ParseNumber(Edit3->text());
        std::optional<survey::StationEquations> equations;
        if (!readEquations(equations))
            return;
        double station = 0;
        if (equations) {
            survey::DisplayedStation displayed;
            // Caught separately so that a station the equations cannot read is explained in its
            // own words; the outer handler would replace that with the general input message.
            try {
                displayed = equations->read(Edit5->text());
            } catch (const survey::CalcError &e) {
                m_dialogs.message(e.message());
                return;
            }
            // The elements and the profile are looked up by internal station, so the displayed one
            // is converted before any lookup.
            station = equations->toInternal(displayed);
        } else {
            // Without equations the displayed and internal stations are the same number.
            station = ParseNumber(Edit5->text());
        }
        // find returns an element number counted from 1, so 0 means that no element covers the
        // station.
        if (FindElement(station) == 0) {
            m_dialogs.message(kOutsideText);
            return;
        }
        Edit11->setText(FormatGeneral(Form4->ElevationAtStation(station)));
        const std::optional<survey::StakePoint> centre = PointAtStation(station);
        if (!centre) // FindElement found the element, so the engine has one too
            throw survey::CalcError(kOutsideText);
        // An azimuth of 62.3213 degrees splits into 62 degrees, 19 minutes (0.3213 × 60 = 19.278)
        // and about 16.7 seconds (0.278 × 60 = 16.68).
        Edit10->setText(survey::DmsWordsText(survey::DegreesToDms(centre->azimuth)));
        // Both stakes are set out from the centre point along the line at angle theta; a distance
        // of 0 leaves that side's stake on the centre line.
        const survey::SideStakes stakes = survey::ComputeSideStakes(*centre, dL, dR, theta);
        // Rounding is applied to the finished coordinates as they are displayed, so it does not
        // enter the calculation.
        Edit8->setText(FormatGeneral(Round3(stakes.right.X)));
        Edit9->setText(FormatGeneral(Round3(stakes.right.Y)));
        Edit6->setText(FormatGeneral(Round3(stakes.left.X)));
        Edit7->setText(FormatGeneral(Round3(stakes.left.Y)));
    } catch (const std::exception &) {
        m_dialogs.message(survey::DataInputErrorText);
        return;
    }
    m_dialogs.message(QStringLiteral("计算完成"));
}

void TForm1::Label3Click() { Form5->exec(); }

void TForm1::N6Click()
{
    // Form5 puts its result into Edit3. exec returns once the dialog is closed, so saving the text
    // before and restoring it afterwards makes this menu command leave the stake-line angle
    // unchanged.
    const QString kept = Edit3->text();
    Form5->exec();
    Edit3->setText(kept);
}

// Unlike Form5, which blocks in exec, this window and those opened by the commands below stay open
// beside the main window.
void TForm1::N9Click() { form::ShowWindow(Form2); }

void TForm1::N11Click() { form::ShowWindow(Formzhengsuan); }

void TForm1::N10Click() { form::ShowWindow(Formfansuan); }

void TForm1::CAD1Click() { form::ShowWindow(Formshiqu); }

void TForm1::N321Click() { form::ShowWindow(Form8); }

void TForm1::N14Click() { form::ShowWindow(Formshuquxian); }

void TForm1::qd1Click() { form::ShowWindow(Form4); }

void TForm1::N16Click() { form::ShowWindow(Form3); }

void TForm1::N17Click() { form::ShowWindow(suidao); }

void TForm1::N18Click() { form::ShowWindow(Form6); }

void TForm1::N20Click() { form::ShowWindow(landXmlWindow); }

void TForm1::N21Click() { form::ShowWindow(jdMethodWindow); }
void TForm1::PlanView1Click() { form::ShowWindow(planWindow); }

void TForm1::ProfileView1Click() { form::ShowWindow(profileViewWindow); }

void TForm1::SectionView1Click() { form::ShowWindow(sectionViewWindow); }

void TForm1::SectionAssignment1Click() { form::ShowWindow(sectionAssignmentWindow); }
void TForm1::N19Click() { form::ShowWindow(Formscan); }
void TForm1::LayerThickness1Click() { form::ShowWindow(layerThicknessWindow); }

// A true result with an empty optional is normal and means the line has no equations; callers must
// test both. Only CalcError is handled here, so other exceptions reach the handlers of the two
// calculations.
bool TForm1::readEquations(std::optional<survey::StationEquations> &equations)
{
    try {
        // When LineEquations throws, the assignment does not happen and the caller's optional
        // keeps its earlier value.
        equations = LineEquations();
        return true;
    } catch (const survey::CalcError &e) {
        m_dialogs.message(e.message());
        return false;
    }
}

void TForm1::Equations1Click() { form::ShowWindow(equationWindow); }

void TForm1::RoadPoint1Click() { form::ShowWindow(roadPointWindow); }

void TForm1::RoadEdges1Click() { form::ShowWindow(roadEdgeWindow); }

void TForm1::RoadTables1Click() { form::ShowWindow(roadTablesWindow); }

void TForm1::SlopeStake1Click() { form::ShowWindow(slopeStakeWindow); }

// Shows no message itself: a faulty table leaves as a CalcError, which readEquations turns into a
// message for the stake-outs.
std::optional<survey::StationEquations> TForm1::LineEquations() const
{
    // Without an equation window there is no table to read, which counts as having no equations.
    if (!equationWindow)
        return std::nullopt;
    const int n = CountElements();
    if (n < 1) // no line to check the table against: as ever, the stake-out reports the missing line
        return std::nullopt;
    // The equations are checked against the whole line, from the first element's start to the last
    // element's end, so they are read afresh on each call and follow edits to either table.
    survey::StationEquations equations =
        equationWindow->Equations({ReadElement(1).startStation, ReadElement(n).endStation});
    // An empty set becomes nullopt, so callers need a single test, and a line without breaks keeps
    // plain station numbers and no remark column.
    if (equations.empty())
        return std::nullopt;
    return equations;
}
