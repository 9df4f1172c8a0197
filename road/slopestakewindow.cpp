/*
 * Computes where side slopes meet the ground, for a single shot or for a whole set of ground
 * sections, and shows, draws and exports the results. ComputeClick stakes one shot and carries
 * m_shots and m_last over to the next click. Both open commands end in runBatch, which fills
 * m_batch, m_batchStations and the result table; table rows carry an index into these, by which
 * ShowBatchSection finds what to draw. The exports need a batch first and run it again before
 * writing. A CalcError that reaches a command handler is shown in a message box, while one raised
 * by a single section becomes part of the batch.
 */
#include "road/slopestakewindow.h"
#include "automation/slopedxf.h"
#include "road/slopesectionplot.h"
#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"
#include "widgets/parametertable.h"
#include "widgets/stationbatch.h"
#include "widgets/tablewindowframe.h"

#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/files/texttable.h"
#include "core/line/alignment.h"
#include "core/road/groundsections.h"
#include "core/road/roaddesign.h"
#include "core/road/roadpoint.h"
#include "core/road/slopetexts.h"
#include "core/stations/foundstation.h"
#include "core/tunnel/scanpoints.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kOpeningWidth = 980;
constexpr int kOpeningHeight = 680;
// Shared by the batch results and the slope table.
constexpr int kColumnWidth = 80;
// Lines of a ground point file looked at to guess its separator and columns.
constexpr int kPreviewLines = 20;

QString Number3(double v) { return survey::FormatGeneral(survey::Round3(v)); }


QPushButton *Button(const QString &name, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    return b;
}

// The order is tied to runBatch, which builds ten texts for a row by position. A column added or
// moved here must be added or moved in both of its branches, for found and for failed sides.
const QStringList &BatchHeader()
{
    static const QStringList header = {QStringLiteral("里程"), QStringLiteral("侧别"), QStringLiteral("填挖"),
                                       QStringLiteral("坡口坡脚"), QStringLiteral("位置"), QStringLiteral("偏距"),
                                       QStringLiteral("X"),    QStringLiteral("Y"),    QStringLiteral("H"),
                                       QStringLiteral("说明")};
    return header;
}

// Ground points come with signed offsets and are turned outwards for the side: -6 becomes 6 for
// the left and stays -6 for the right, where the plot drops it. A failed side keeps its slope and
// catch point unset, so its ground is drawn without a slope.
SlopeSectionPlot::Side PlotSide(const survey::SideCatch &s, const survey::GroundSection &ground)
{
    SlopeSectionPlot::Side side;
    const double sign = s.side == survey::RoadSide::Left ? -1 : 1;
    for (const survey::GroundPoint &p : ground.points)
        side.ground.push_back({sign * p.offset, p.height});
    if (!s.failure) {
        side.slope = s.line;
        side.catchPoint = s.point;
    }
    return side;
}

} // namespace

// The dialog service, spreadsheet, line and profile are held by reference and must outlive the
// window.
SlopeStakeWindow::SlopeStakeWindow(DialogService &dialogs, automation::Spreadsheet &excel,
                                   const survey::Alignment &line, const survey::TextTable &profile, Tables tables,
                                   EquationsSource equations, QWidget *parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_excel(excel), m_line(line), m_profile(profile), m_tables(tables),
      m_equations(std::move(equations))
{
    setObjectName(QStringLiteral("SlopeStakeWindow"));
    setWindowTitle(QStringLiteral("边坡放样"));
    setFont(form::FormFont());
    // Made before the pages, because createTablePage hands this table to the grid.
    m_slopeTable = new survey::TextTable(survey::SlopeColumn::Count, 1, this);
    m_slopeTable->setTexts(survey::MakeExampleSlopeTable()->texts());

    Tabs = new QTabWidget;
    Tabs->setObjectName(QStringLiteral("Tabs"));
    Tabs->addTab(createPointPage(), QStringLiteral("单点放样(&1)"));
    Tabs->addTab(createBatchPage(), QStringLiteral("批量(&2)"));
    Tabs->addTab(createTablePage(), QStringLiteral("边坡表(&3)"));
    setCentralWidget(Tabs);

    // The buttons and the result table are created by the page functions above, so the connections
    // have to follow them.
    connect(ComputeButton, &QPushButton::clicked, this, &SlopeStakeWindow::ComputeClick);
    connect(ClearShotsButton, &QPushButton::clicked, this, &SlopeStakeWindow::ClearShotsClick);
    connect(OpenGroundButton, &QPushButton::clicked, this, &SlopeStakeWindow::OpenGroundClick);
    connect(OpenShotsButton, &QPushButton::clicked, this, &SlopeStakeWindow::OpenShotsClick);
    connect(ExcelButton, &QPushButton::clicked, this, &SlopeStakeWindow::ExcelClick);
    connect(DxfButton, &QPushButton::clicked, this, &SlopeStakeWindow::DxfClick);
    // The signal also comes when runBatch selects a row itself, which is how the first section
    // gets drawn without a click.
    connect(ResultTable, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { ShowBatchSection(row); });
    resize(kOpeningWidth, kOpeningHeight);
    form::CentreWhenFirstShown(this);
}

SlopeStakeWindow::~SlopeStakeWindow() = default;

QWidget *SlopeStakeWindow::createPointPage()
{
    auto *page = new QWidget;
    auto *top = new QVBoxLayout(page);
    auto *groups = new QHBoxLayout;
    groups->addWidget(createPointFields());
    groups->addWidget(createPointResults(), 1);
    top->addLayout(groups);

    auto *reportLabel = new QLabel(QStringLiteral("放样报告(&R)："));
    ReportText = new QPlainTextEdit;
    ReportText->setObjectName(QStringLiteral("ReportText"));
    ReportText->setReadOnly(true);
    ReportText->setLineWrapMode(QPlainTextEdit::NoWrap);
    reportLabel->setBuddy(ReportText);
    top->addWidget(reportLabel);
    auto *row = new QHBoxLayout;
    row->addWidget(ReportText, 2);
    PointPlot = new SlopeSectionPlot;
    PointPlot->setObjectName(QStringLiteral("PointPlot"));
    row->addWidget(PointPlot, 3);
    top->addLayout(row, 1);
    return page;
}

QWidget *SlopeStakeWindow::createPointFields()
{
    auto *box = new QGroupBox(QStringLiteral("实测点"));
    box->setObjectName(QStringLiteral("ShotGroup"));
    auto *form = new QFormLayout(box);
    ShotXEdit = LabelledField(form, QStringLiteral("ShotXEdit"), QStringLiteral("实测X(&X)"), false);
    ShotYEdit = LabelledField(form, QStringLiteral("ShotYEdit"), QStringLiteral("实测Y(&Y)"), false);
    ShotHEdit = LabelledField(form, QStringLiteral("ShotHEdit"), QStringLiteral("实测高程(&H)"), false);
    StationEdit = LabelledField(form, QStringLiteral("StationEdit"), QStringLiteral("放样里程，空为实测点里程(&K)"), false);
    GuardEdit = LabelledField(form, QStringLiteral("GuardEdit"), QStringLiteral("护桩距离，空为不设(&G)"), false);
    KeepShotsCheck = new QCheckBox(QStringLiteral("用本里程前次测点取地面坡度(&U)"));
    KeepShotsCheck->setObjectName(QStringLiteral("KeepShotsCheck"));
    // Ticked from the start, so a second shot at a station takes the first into account without
    // further action.
    KeepShotsCheck->setChecked(true);
    form->addRow(KeepShotsCheck);
    auto *buttons = new QHBoxLayout;
    ComputeButton = Button(QStringLiteral("ComputeButton"), QStringLiteral("计算(&C)"));
    ClearShotsButton = Button(QStringLiteral("ClearShotsButton"), QStringLiteral("清除前次测点(&L)"));
    buttons->addWidget(ComputeButton);
    buttons->addWidget(ClearShotsButton);
    form->addRow(buttons);
    ShotsLabel = new QLabel(QStringLiteral("前次测点：无"));
    ShotsLabel->setObjectName(QStringLiteral("ShotsLabel"));
    form->addRow(ShotsLabel);
    return box;
}

QWidget *SlopeStakeWindow::createPointResults()
{
    auto *box = new QGroupBox(QStringLiteral("坡口、坡脚"));
    box->setObjectName(QStringLiteral("ResultGroup"));
    auto *form = new QFormLayout(box);
    FoundStationEdit = LabelledField(form, QStringLiteral("FoundStationEdit"), QStringLiteral("里程"), true);
    KindEdit = LabelledField(form, QStringLiteral("KindEdit"), QStringLiteral("侧别、填挖"), true);
    CatchOffsetEdit = LabelledField(form, QStringLiteral("CatchOffsetEdit"), QStringLiteral("距中线"), true);
    CatchHeightEdit = LabelledField(form, QStringLiteral("CatchHeightEdit"), QStringLiteral("高程"), true);
    CatchXEdit = LabelledField(form, QStringLiteral("CatchXEdit"), QStringLiteral("X坐标"), true);
    CatchYEdit = LabelledField(form, QStringLiteral("CatchYEdit"), QStringLiteral("Y坐标"), true);
    MoveEdit = LabelledField(form, QStringLiteral("MoveEdit"), QStringLiteral("移动"), true);
    CutFillEdit = LabelledField(form, QStringLiteral("CutFillEdit"), QStringLiteral("测点填挖"), true);
    TrialsEdit = LabelledField(form, QStringLiteral("TrialsEdit"), QStringLiteral("迭代"), true);
    return box;
}

QWidget *SlopeStakeWindow::createBatchPage()
{
    auto *page = new QWidget;
    auto *top = new QVBoxLayout(page);
    auto *buttons = new QHBoxLayout;
    OpenGroundButton = Button(QStringLiteral("OpenGroundButton"), QStringLiteral("打开地面线(HDM)(&O)..."));
    OpenShotsButton = Button(QStringLiteral("OpenShotsButton"), QStringLiteral("打开地面实测点(&P)..."));
    ExcelButton = Button(QStringLiteral("ExcelButton"), QStringLiteral("输出到Excel(&E)"));
    DxfButton = Button(QStringLiteral("DxfButton"), QStringLiteral("导出DXF(&D)..."));
    for (QPushButton *b : {OpenGroundButton, OpenShotsButton, ExcelButton, DxfButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    top->addLayout(buttons);
    GroundLabel = new QLabel(QStringLiteral("地面线：无"));
    GroundLabel->setObjectName(QStringLiteral("GroundLabel"));
    GroundLabel->setWordWrap(true);
    top->addWidget(GroundLabel);

    ResultTable = new QTableWidget(0, static_cast<int>(BatchHeader().size()));
    ResultTable->setObjectName(QStringLiteral("ResultTable"));
    ResultTable->setAccessibleName(QStringLiteral("坡口坡脚"));
    ResultTable->setHorizontalHeaderLabels(BatchHeader());
    ResultTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ResultTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    ResultTable->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    // The last column holds the reason a side failed, a free text of unknown length, so it gets
    // the remaining width.
    ResultTable->horizontalHeader()->setStretchLastSection(true);
    BatchPlot = new SlopeSectionPlot;
    BatchPlot->setObjectName(QStringLiteral("BatchPlot"));
    auto *split = new QSplitter(Qt::Vertical);
    split->addWidget(ResultTable);
    split->addWidget(BatchPlot);
    top->addWidget(split, 1);
    Gauge = new QProgressBar;
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setAccessibleName(QStringLiteral("输出进度"));
    // Hidden outside an export; ExcelClick passes it on for the run and hides it again afterwards.
    Gauge->hide();
    top->addWidget(Gauge);
    return page;
}

QWidget *SlopeStakeWindow::createTablePage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *buttons = new QHBoxLayout;
    QPushButton *open = Button(QStringLiteral("OpenTableButton"), QStringLiteral("打开(&O)"));
    QPushButton *save = Button(QStringLiteral("SaveTableButton"), QStringLiteral("保存(&S)"));
    QPushButton *addRow = Button(QStringLiteral("AddRowButton"), QStringLiteral("增加一行(&A)"));
    QPushButton *clear = Button(QStringLiteral("ClearButton"), QStringLiteral("清空"));
    auto *editSwitch = new QCheckBox(QStringLiteral("修改(&E)"));
    editSwitch->setObjectName(QStringLiteral("EditSwitch"));
    editSwitch->setToolTip(QStringLiteral("选中可以修改表格数据"));
    auto *fileLabel = new QLabel(QStringLiteral("当前打开文件：示例"));
    fileLabel->setObjectName(QStringLiteral("FileLabel"));
    for (QPushButton *b : {open, save, addRow, clear})
        buttons->addWidget(b);
    buttons->addWidget(editSwitch);
    buttons->addWidget(fileLabel, 1);
    layout->addLayout(buttons);

    // The grid gets the window's own table, the same one ComputeClick and runBatch read, not a
    // separate set of texts.
    SlopeGrid = new ParameterTable(*m_slopeTable, m_dialogs);
    SlopeGrid->setObjectName(QStringLiteral("SlopeGrid"));
    SlopeGrid->setAccessibleName(QStringLiteral("边坡表"));
    SlopeGrid->setDefaultColumnWidth(kColumnWidth);
    SlopeGrid->setHeaderColour(form::SkyBlue);
    SlopeGrid->setFileKind(QStringLiteral("txt"), QStringLiteral("边坡表"));
    SlopeGrid->setFileLabel(fileLabel);
    layout->addWidget(SlopeGrid, 1);
    auto *note = new QLabel(QStringLiteral(
        "每行一级边坡，自铰点向外；起点里程、终点里程、侧别、填挖空着表示接上一行。坡率填1:m的m；"
        "最后一级坡高可空着，表示直到与地面相交。平台在该级之后；平台横坡向外升为正。边沟只用于挖方，"
        "在铰点处；铰点偏距、高差（相对纵断面高程）都空着为横断面外边缘。"));
    note->setObjectName(QStringLiteral("NoteLabel"));
    note->setWordWrap(true);
    layout->addWidget(note);

    // Called once by hand, because toggled is not emitted for the state the box starts in.
    FollowEditSwitch(editSwitch, addRow, clear, SlopeGrid);
    // The widgets are locals of this function, so their pointers are captured by value; references
    // would dangle once it returns.
    connect(editSwitch, &QCheckBox::toggled, this,
            [=, this] { FollowEditSwitch(editSwitch, addRow, clear, SlopeGrid); });
    // The lambdas keep the button's checked flag from being passed on as an argument.
    connect(open, &QPushButton::clicked, SlopeGrid, [this] { SlopeGrid->openFile(); });
    connect(save, &QPushButton::clicked, SlopeGrid, [this] { SlopeGrid->saveFile(); });
    connect(addRow, &QPushButton::clicked, SlopeGrid, &ParameterTable::addRow);
    connect(clear, &QPushButton::clicked, SlopeGrid, &ParameterTable::clear);
    return page;
}

// The equations are an output: the caller passes an empty object and uses it afterwards to read
// the slope table and to read or write stations. This call therefore has to come first.
survey::RoadDesign SlopeStakeWindow::readRoad(survey::StationEquations &equations) const
{
    return ReadRoadTables(m_tables, m_equations, equations);
}

void SlopeStakeWindow::clearPointResults()
{
    for (QLineEdit *field : {FoundStationEdit, KindEdit, CatchOffsetEdit, CatchHeightEdit, CatchXEdit, CatchYEdit,
                             MoveEdit, CutFillEdit, TrialsEdit})
        field->clear();
    ReportText->clear();
    PointPlot->clear();
}

// Stakes the shot in one or two passes. Which station and side a shot belongs to is known only
// from the result, so the first pass takes the kept shots along, and a second pass without them
// follows if they turn out to belong elsewhere. A failure up to and including the first pass
// leaves m_shots and m_last as they were.
void SlopeStakeWindow::ComputeClick()
{
    clearPointResults();
    try {
        survey::StationEquations equations;
        const survey::RoadDesign road = readRoad(equations);
        const survey::SlopeDesign slopes = survey::ReadSlopeDesign(*m_slopeTable, equations);
        survey::SlopeStakeRequest request;
        request.shot = {survey::ParseNumber(ShotXEdit->text()), survey::ParseNumber(ShotYEdit->text()),
                        survey::ParseNumber(ShotHEdit->text())};
        // A blank field leaves the station unset, so the shot's own station is staked. A typed one
        // is read in the line's written form and converted to the internal station, which needs
        // the equations filled by readRoad.
        if (!StationEdit->text().trimmed().isEmpty())
            request.station = equations.toInternal(equations.read(StationEdit->text()));
        if (!GuardEdit->text().trimmed().isEmpty())
            request.guardDistance = survey::ParseNumber(GuardEdit->text());
        // A copy taken before it is known whether these shots fit; the comparison with m_last
        // below decides that.
        if (KeepShotsCheck->isChecked())
            request.earlier = m_shots;
        survey::SlopeStake s = survey::StakeSlopePoint(m_line, m_profile, road, slopes, request);
        // A shot of another station or side starts that station afresh.
        if (!m_last || !survey::SameSlopeStation(*m_last, s)) {
            m_shots.clear();
            // The first result leaned on shots of another station or side and is replaced. With
            // two shots kept on the left and a new one on the right, the first pass used both, the
            // second uses none, and m_shots ends up holding one. If no earlier shots were passed,
            // the first result stands.
            if (!request.earlier.empty()) {
                request.earlier.clear();
                s = survey::StakeSlopePoint(m_line, m_profile, road, slopes, request);
            }
        }
        // Kept even when the box is not ticked, so that ticking it later finds the shots of this
        // station. It is added after the computation, so the shot is not among its own earlier
        // shots.
        m_shots.push_back(request.shot);
        m_last = s;

        FoundStationEdit->setText(survey::FoundStationText(equations, s.station));
        // The four texts go in through one arg call, which replaces the markers in a single pass;
        // a percent sign inside a text is not taken for another marker.
        KindEdit->setText(QStringLiteral("%1侧 %2 %3在%4")
                              .arg(survey::RoadSideText(s.side), survey::SlopeKindText(s.slope.kind),
                                   survey::CatchPointName(s.slope.kind), survey::SlopePlaceText(s.line, s.catchPoint)));
        CatchOffsetEdit->setText(Number3(s.catchPoint.offset));
        CatchHeightEdit->setText(Number3(s.catchPoint.height));
        CatchXEdit->setText(Number3(s.catchPlane.x));
        CatchYEdit->setText(Number3(s.catchPlane.y));
        QString move = survey::MoveOutText(s.moveOut);
        // Tested after rounding, so a shift along the line that would print as zero is not
        // mentioned.
        if (survey::Round3(s.alongLine) != 0)
            move += QStringLiteral("，沿线") + survey::MoveAlongText(s.alongLine);
        MoveEdit->setText(move);
        CutFillEdit->setText(survey::CutFillText(s.fill));
        TrialsEdit->setText(QStringLiteral("%1次，%2").arg(s.trials).arg(s.converged ? QStringLiteral("已收敛")
                                                                                  : QStringLiteral("未收敛")));
        // The report gets its stations through this callback, so they read the same as the one in
        // the station field.
        ReportText->setPlainText(
            survey::SlopeStakeReport(s, [&](double st) { return survey::FoundStationText(equations, st); })
                .join(QLatin1Char('\n')));
        ShotsLabel->setText(QStringLiteral("前次测点：%1个").arg(m_shots.size()));
        // Comes after the fields are filled, because the plot's caption is put together from two
        // of them.
        showPoint(s);
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), QStringLiteral("错误"));
    }
}

// Draws the staked side alone; the caption is read back from the station and kind fields, which
// must already show this result.
void SlopeStakeWindow::showPoint(const survey::SlopeStake &s)
{
    const double sign = s.side == survey::RoadSide::Left ? -1 : 1;
    SlopeSectionPlot::Side side;
    side.slope = s.line;
    side.catchPoint = s.catchPoint;
    // The ground the shots describe, through the catch point.
    side.ground = s.shots;
    // Appended last whatever its offset; the plot sorts the ground before drawing it.
    side.ground.push_back({s.catchPoint.offset, s.catchPoint.height});
    // The stake's shots have outward offsets while the plot expects signed ones: 12.5 on the left
    // becomes -12.5.
    std::vector<QPointF> shots;
    for (const survey::SlopeVertex &v : s.shots)
        shots.emplace_back(sign * v.offset, v.height);
    // The opposite side stays empty, so nothing but the road surface appears there.
    SlopeSectionPlot::Side none;
    PointPlot->setSection(s.section, s.side == survey::RoadSide::Left ? side : none,
                          s.side == survey::RoadSide::Right ? side : none, shots,
                          FoundStationEdit->text() + QStringLiteral("  ") + KindEdit->text());
}

// With m_last unset, the next shot is treated as the start of a new station. The results and
// drawing of the last computation stay on screen.
void SlopeStakeWindow::ClearShotsClick()
{
    m_shots.clear();
    m_last.reset();
    ShotsLabel->setText(QStringLiteral("前次测点：无"));
}

void SlopeStakeWindow::OpenGroundClick()
{
    const QString path = m_dialogs.openFileName(
        this, {QStringLiteral("地面线|*.txt *.dat *.hdm|所有文件|*"), QStringLiteral("txt"), QString(), true, false});
    if (path.isEmpty())
        return;
    try {
        survey::StationEquations equations;
        // Called for the equations alone, which the loader needs to understand the stations
        // written in the file. The road itself is read again in runBatch.
        readRoad(equations);
        runBatch(survey::LoadGroundSections(path, equations), QFileInfo(path).fileName());
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), QStringLiteral("错误"));
    }
}

void SlopeStakeWindow::OpenShotsClick()
{
    const QString path = m_dialogs.openFileName(
        this, {QStringLiteral("实测点|*.txt *.csv *.dat|所有文件|*"), QStringLiteral("csv"), QString(), true, false});
    if (path.isEmpty())
        return;
    try {
        const QByteArray bytes = survey::ReadPointFileBytes(path);
        // The user is not asked for the format: it is guessed from the first lines, up to
        // kPreviewLines of them, and then applied to the whole file.
        const survey::ScanPointFile file =
            survey::ParseScanPoints(bytes, survey::GuessScanFormat(survey::PreviewLines(bytes, kPreviewLines)));
        std::vector<survey::GroundShot> shots;
        for (const survey::ScanPoint &p : file.points)
            shots.push_back({p.name, p.x, p.y, p.z});
        // The sections are formed from the points' positions relative to the line. No written
        // stations are involved, so unlike the HDM text this needs no equations beforehand.
        const survey::GatheredSections g = survey::GatherGroundSections(m_line, shots);
        QString source = QFileInfo(path).fileName();
        // With 3 unreadable lines and 2 points off the route both counts are added to the file
        // name; with none of either, the plain name is used. The suffix becomes part of
        // m_groundSource, so it is still on the label after a rerun.
        if (!file.badLines.empty() || !g.leftOut.empty())
            source += QStringLiteral("（%1行不是测点，%2点不在线路范围内）").arg(file.badLines.size()).arg(g.leftOut.size());
        runBatch(g.sections, source);
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), QStringLiteral("错误"));
    }
}

// Computes the catch points of the given sections and replaces the last batch with them. The
// tables are read before anything is cleared, so a table that does not read throws while the old
// batch and its rows are still whole. m_batch, m_batchStations and m_groundSections share one
// index, and each section gives two rows, left then right: section 3 fills rows 6 and 7.
void SlopeStakeWindow::runBatch(const std::vector<survey::GroundSection> &sections, const QString &source)
{
    survey::StationEquations equations;
    const survey::RoadDesign road = readRoad(equations);
    const survey::SlopeDesign slopes = survey::ReadSlopeDesign(*m_slopeTable, equations);
    // Emptied before the rows go: removing them can change the current cell, and ShowBatchSection
    // then finds no batch and returns.
    m_batch.clear();
    m_batchStations.clear();
    ResultTable->setRowCount(0);
    // Counts sides, not sections: 10 sections can give up to 20.
    int found = 0;
    for (size_t k = 0; k < sections.size(); ++k) {
        const survey::GroundSection &g = sections[k];
        survey::SectionCatch c;
        try {
            c = survey::CatchPointsOfSection(m_line, m_profile, road, slopes, g);
        } catch (const survey::CalcError &e) {
            // A section that cannot be computed still takes its place, so the indexes stay in step
            // and the remaining sections are computed.
            c = survey::FailedSectionCatch(g.station, e.message());
        }
        m_batch.push_back(c);
        m_batchStations.push_back(survey::FoundStationText(equations, g.station));
        for (const survey::SideCatch *s : {&c.left, &c.right}) {
            QStringList texts = {m_batchStations.back(), survey::RoadSideText(s->side)};
            if (s->failure) {
                // Seven blanks after the station and side bring the reason into the tenth and last
                // column.
                texts << QString() << QString() << QString() << QString() << QString() << QString() << QString()
                      << *s->failure;
            } else {
                ++found;
                // Offsets are outwards in the result but signed in the table: 15.2 on the left is
                // shown as -15.2.
                const double sign = s->side == survey::RoadSide::Left ? -1 : 1;
                texts << survey::SlopeKindText(s->slope.kind) << survey::CatchPointName(s->slope.kind)
                      << survey::SlopePlaceText(s->line, s->point) << Number3(sign * s->point.offset)
                      << Number3(s->plane.x) << Number3(s->plane.y) << Number3(s->point.height) << QString();
            }
            const int row = ResultTable->rowCount();
            ResultTable->insertRow(row);
            for (int col = 0; col < texts.size(); ++col) {
                auto *item = new QTableWidgetItem(texts[col]);
                // The section's index, not the row number, is what ShowBatchSection needs, since
                // two rows share a section.
                item->setData(Qt::UserRole, static_cast<int>(k));
                ResultTable->setItem(row, col, item);
            }
        }
    }
    // Stored before a row is selected below, because the selection draws the section at once and
    // looks up its ground here.
    m_groundSections = sections;
    m_groundSource = source;
    GroundLabel->setText(QStringLiteral("地面线：%1，%2个断面，%3个坡口坡脚")
                             .arg(source)
                             .arg(sections.size())
                             .arg(found));
    // Selecting the first row triggers the drawing. Without rows there is no selection to do so,
    // and the old drawing is cleared directly.
    if (ResultTable->rowCount() > 0)
        ResultTable->setCurrentCell(0, 0);
    else
        BatchPlot->clear();
}

void SlopeStakeWindow::rerunBatch()
{
    // A copy, so that runBatch does not work on the very member it assigns to.
    const std::vector<survey::GroundSection> sections = m_groundSections;
    // Taken before the run, which moves the selection to the first row. The same sections give the
    // same rows in the same order, so the number still means the same station and side afterwards.
    const int row = ResultTable->currentRow();
    runBatch(sections, m_groundSource);
    if (row >= 0 && row < ResultTable->rowCount())
        ResultTable->setCurrentCell(row, 0); // the section the user was looking at
}

// Accepts a row without a cell, such as -1 when nothing is current, and leaves the drawing as it
// is.
void SlopeStakeWindow::ShowBatchSection(int row)
{
    const QTableWidgetItem *item = row >= 0 ? ResultTable->item(row, 0) : nullptr;
    if (!item)
        return;
    const size_t k = static_cast<size_t>(item->data(Qt::UserRole).toInt());
    // The signal can arrive while runBatch is replacing the batch, when the lists do not yet cover
    // the index.
    if (k >= m_batch.size() || k >= m_groundSections.size())
        return;
    const survey::SectionCatch &c = m_batch[k];
    // A section that failed before its road parts were worked out has no surface, and the plot
    // needs at least one surface point.
    if (c.section.left.parts.empty() && c.section.right.parts.empty()) {
        BatchPlot->clear();
        return;
    }
    // Both sides get the whole ground line; PlotSide turns it outwards and the plot keeps the half
    // belonging to each. A batch has no shots to mark.
    BatchPlot->setSection(c.section, PlotSide(c.left, m_groundSections[k]), PlotSide(c.right, m_groundSections[k]),
                          {}, QStringLiteral("里程 %1").arg(m_batchStations[k]));
}

void SlopeStakeWindow::ExcelClick()
{
    try {
        // Thrown here so that an empty table is reported through the same message box as a failed
        // computation.
        if (ResultTable->rowCount() == 0)
            throw survey::CalcError(QStringLiteral("没有坡口坡脚可输出，请先打开地面线"));
        // Brings the rows up to date with the tables as they stand now; the row count below has to
        // be taken after it.
        rerunBatch();
        StationBatch batch;
        batch.header = BatchHeader();
        batch.rowCount = ResultTable->rowCount();
        // Rows are copied from the table cells, so the workbook gets exactly the texts on screen.
        // It relies on runBatch having put an item into each column, as item() returns null for an
        // empty cell.
        batch.rowAt = [this](std::int64_t k) {
            QStringList texts;
            for (int col = 0; col < ResultTable->columnCount(); ++col)
                texts << ResultTable->item(static_cast<int>(k), col)->text();
            return texts;
        };
        // The completion message depends on the return value; a false result ends the command
        // without it.
        if (RunStationBatch({m_excel, m_dialogs, Gauge, GaugeShown::WithRange, this}, batch)) {
            Gauge->hide();
            m_dialogs.messageBox(this, QStringLiteral("输出完成"), QStringLiteral("提示"));
        }
    } catch (const survey::CalcError &e) {
        // The failure may come while the bar is showing, so it is hidden here as well.
        Gauge->hide();
        m_dialogs.messageBox(this, e.message(), QStringLiteral("错误"));
    }
}

void SlopeStakeWindow::DxfClick()
{
    try {
        // Empty before a ground file is opened, and also when the last one gave no sections.
        if (m_batch.empty())
            throw survey::CalcError(QStringLiteral("没有坡口坡脚可导出，请先打开地面线"));
        // Run before the file name is asked for, so a table that does not read is reported first.
        // Cancelling the dialog afterwards still leaves the recomputed batch on screen.
        rerunBatch();
        const QString path = m_dialogs.saveFileName(
            this, {QStringLiteral("DXF图形|*.dxf"), QStringLiteral("dxf"), QStringLiteral("边坡线"), false, true});
        if (path.isEmpty())
            return;
        // The batch is passed whole, including the sections and sides that failed.
        WriteSlopeDxf(m_batch, path);
        m_dialogs.messageBox(this, QStringLiteral("已导出 %1").arg(QFileInfo(path).fileName()), QStringLiteral("提示"));
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), QStringLiteral("错误"));
    }
}
