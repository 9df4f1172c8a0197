/*
 * Drives a window that checks a file of points against a tunnel section and shows, charts and
 * exports the outcome. Opening a file keeps its bytes and guesses a format; a run hands both, with
 * the tables, to a worker thread through a Run object that a timer polls for progress. When the
 * thread ends, its results move into the model, and the statistics, band list, plot and chart are
 * rebuilt from there. Changing a tolerance or the band width repeats only that last part. Exports
 * write the model's data on another thread.
 */
#include "scan/scanwindow.h"
#include "scan/scandxf.h"
#include "scan/scanformfields.h"
#include "scan/scanreport.h"
#include "scan/scanresultmodel.h"
#include "scan/scanstations.h"
#include "scan/sectionplot.h"
#include "scan/stationchart.h"

#include "widgets/backgroundwork.h"
#include "widgets/busyguard.h"
#include "widgets/cancelkey.h"
#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"
#include "core/base/calcerror.h"
#include "core/base/messages.h"
#include "core/base/numberformat.h"
#include "core/tunnel/scanbatch.h"
#include "core/tunnel/scanstatstable.h"
#include "core/tunnel/sectionlibrary.h"
#include "core/tunnel/sectionstatstable.h"
#include "core/files/texttable.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kPreviewLines = 12;
// Rows of the preview table in view at the least, and the space around a
// row's text, pixels.
constexpr int kPreviewRows = 4;
constexpr int kPreviewRowPadding = 6;
// The window's size on opening: a site laptop's 1366 x 768 screen less the
// title bar and the task bar.
constexpr int kOpeningWidth = 1280;
constexpr int kOpeningHeight = 680;
const QString ExportDoneText = QStringLiteral("导出完成");
// Esc during an export: nothing was written.
const QString ExportCancelledText = QStringLiteral("导出已取消，未写入文件");
constexpr int kPollMilliseconds = 100;
// The progress bar runs 0..1000: reading the file takes the first tenth.
constexpr int kProgressMaximum = 1000;
constexpr int kReadingShare = 100;
constexpr double kMillimetresPerMetre = 1000.0;
// The decimals and the range go in before the value, because a spin box rounds and clamps what it
// is given: with Qt's default upper limit of 99.99 a value of 150 would be cut. The lower limit is
// 0 here; a caller that cannot take zero raises it afterwards.
QDoubleSpinBox *AmountBox(const QString &name, double value, double maximum, int decimals, const QString &suffix)
{
    auto *s = new QDoubleSpinBox;
    s->setObjectName(name);
    s->setDecimals(decimals);
    s->setRange(0, maximum);
    s->setValue(value);
    s->setSuffix(suffix);
    return s;
}

QPushButton *Button(const QString &name, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    return b;
}

} // namespace

// What the worker thread fills and the window reads once it has finished.
struct TFormscan::Run {
    survey::ScanRunControl control;
    std::atomic<int> readPerMille{0};
    std::size_t total = 0; // points to check, known once the file is read
    // Set after total has been written. The poll looks at this flag first, so it does not read
    // total, which is not atomic, while the worker may still be writing it.
    std::atomic<bool> checking{false};
    survey::ScanPointFile file;
    std::vector<survey::ScanResult> results;
    QString error;
    survey::StationEquations equations; // the route's, as the run started
    // Judged on assigned sections: these, their layer and the points' places on them.
    std::shared_ptr<const survey::TunnelSections> sections;
    survey::SectionLayer layer = survey::SectionLayer::Excavation;
    // Runs parallel to results, one place per point checked, and stays empty when the run has no
    // sections.
    std::vector<survey::SectionPointPlace> places;
};

// The timer and the models must exist before buildControls, which hands the models to the views
// and connects the timer. The three tables are not read here but when a run starts, and the
// section once more when it ends.
TFormscan::TFormscan(DialogService &dialogs, const survey::TextTable &route, const survey::TextTable &profile,
                     const survey::TextTable &section, QWidget *parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_route(route), m_profile(profile), m_section(section)
{
    setObjectName(QStringLiteral("Formscan"));
    setWindowTitle(QStringLiteral("隧道超欠挖批量计算"));
    m_timer = new QTimer(this);
    m_timer->setInterval(kPollMilliseconds);
    m_model = new ScanResultModel(this);
    m_filter = new ScanFilterModel(this);
    m_filter->setSourceModel(m_model);
    m_statisticsModel = new QStandardItemModel(this);
    m_sectionTypeModel = new QStandardItemModel(this);
    buildControls();
    resize(kOpeningWidth, kOpeningHeight);
    form::CentreWhenFirstShown(this);
}

TFormscan::~TFormscan()
{
    // The worker's lambda holds a bare pointer to m_run, which is destroyed with the other members
    // after this body. So the cancel flag is raised first, to keep the wait short, and the thread
    // is waited for before anything goes.
    if (m_worker) {
        m_run->control.cancel = true;
        m_worker->wait();
    }
}

// Fills in the amounts and lists first and only then makes the connections, so that setting up
// does not call slots that expect the rest of the window. The order of the tabs matters:
// runFinished addresses the bad-line tab by its index, 3, and the section-type tab is appended
// behind it.
void TFormscan::buildControls()
{
    auto *central = new QWidget;
    auto *top = new QVBoxLayout(central);

    // The point file and how to read it.
    auto *fileBox = new QGroupBox(QStringLiteral("点文件"));
    auto *fileLayout = new QHBoxLayout(fileBox);
    auto *left = new QVBoxLayout;
    auto *openRow = new QHBoxLayout;
    OpenButton = Button(QStringLiteral("OpenButton"), QStringLiteral("打开点文件(&O)"));
    FileLabel = new QLabel(QStringLiteral("未打开文件"));
    FileLabel->setObjectName(QStringLiteral("FileLabel"));
    openRow->addWidget(OpenButton);
    openRow->addWidget(FileLabel, 1);
    left->addLayout(openRow);
    // The file's first lines as they stand and as fields, side by side: a
    // few rows of each, in as little height as the forms beside them take.
    auto *previews = new QHBoxLayout;
    Preview = new QPlainTextEdit;
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->setReadOnly(true);
    Preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    previews->addWidget(Preview, 2);
    PreviewTable = new QTableWidget;
    PreviewTable->setObjectName(QStringLiteral("PreviewTable"));
    PreviewTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With a font 15 pixels high a row takes 21, and four rows ask for 84 besides the header, the
    // horizontal scroll bar and the frame's two edges.
    const int rowHeight = PreviewTable->fontMetrics().height() + kPreviewRowPadding;
    PreviewTable->verticalHeader()->setMinimumSectionSize(rowHeight);
    PreviewTable->verticalHeader()->setDefaultSectionSize(rowHeight);
    PreviewTable->setMinimumHeight(PreviewTable->horizontalHeader()->sizeHint().height() + kPreviewRows * rowHeight
                                   + PreviewTable->horizontalScrollBar()->sizeHint().height()
                                   + 2 * PreviewTable->frameWidth());
    Preview->setMinimumHeight(PreviewTable->minimumHeight());
    previews->addWidget(PreviewTable, 3);
    left->addLayout(previews, 1);
    fileLayout->addLayout(left, 3);

    auto *formatForm = new QFormLayout;
    SeparatorBox = ScanSeparatorBox(QStringLiteral("SeparatorBox"));
    NameColumn = ScanColumnBox(QStringLiteral("NameColumn"), 0);
    XColumn = ScanColumnBox(QStringLiteral("XColumn"), 1);
    YColumn = ScanColumnBox(QStringLiteral("YColumn"), 1);
    ZColumn = ScanColumnBox(QStringLiteral("ZColumn"), 1);
    SkipLines = ScanSkipLinesBox(QStringLiteral("SkipLines"));
    const auto row = [formatForm](const QString &text, QWidget *field) {
        auto *label = new QLabel(text);
        label->setBuddy(field);
        formatForm->addRow(label, field);
    };
    row(QStringLiteral("分隔符(&S)"), SeparatorBox);
    row(QStringLiteral("点名列(&N)"), NameColumn);
    row(QStringLiteral("X列"), XColumn);
    row(QStringLiteral("Y列"), YColumn);
    row(QStringLiteral("Z列"), ZColumn);
    row(QStringLiteral("跳过首行数"), SkipLines);
    fileLayout->addLayout(formatForm, 1);
    left->addLayout(createSectionsRow());

    auto *toleranceForm = new QFormLayout;
    // ScanTolerance holds metres and the boxes show millimetres, so a default of 0.05 would appear
    // as 50 mm; toleranceChanged divides by the same factor on the way back.
    const survey::ScanTolerance defaults;
    UnderTolerance = AmountBox(QStringLiteral("UnderTolerance"), defaults.underTolerance * kMillimetresPerMetre,
                               1000, 0, QStringLiteral(" mm"));
    OverAllowance = AmountBox(QStringLiteral("OverAllowance"), defaults.overAllowance * kMillimetresPerMetre, 1000,
                              0, QStringLiteral(" mm"));
    BandWidth = AmountBox(QStringLiteral("BandWidth"), survey::DefaultScanBandWidth, 1000, 2, QStringLiteral(" m"));
    // Raises AmountBox's lower limit of zero: bands are cut by this width, so it must stay above
    // zero, and 0.01 is the smallest step two decimals can show.
    BandWidth->setMinimum(0.01);
    const auto toleranceRow = [toleranceForm](const QString &text, QWidget *field) {
        auto *label = new QLabel(text);
        label->setBuddy(field);
        toleranceForm->addRow(label, field);
    };
    toleranceRow(QStringLiteral("欠挖容许(&U)"), UnderTolerance);
    toleranceRow(QStringLiteral("超挖允许(&A)"), OverAllowance);
    toleranceRow(QStringLiteral("断面间距(&B)"), BandWidth);
    LayerBox = new QComboBox;
    LayerBox->setObjectName(QStringLiteral("LayerBox"));
    // RunClick casts the chosen index straight to survey::SectionLayer, so the texts must come in
    // the order of that enum.
    LayerBox->addItems(survey::SectionLayerTexts());
    LayerBox->setToolTip(QStringLiteral("按断面分配表计算时的判断层，改后重新计算"));
    LayerBox->setEnabled(false);
    toleranceRow(QStringLiteral("判断层(&L)"), LayerBox);
    RunButton = Button(QStringLiteral("RunButton"), QStringLiteral("计算(&R)"));
    CancelButton = Button(QStringLiteral("CancelButton"), QStringLiteral("取消(&C)"));
    CancelButton->setEnabled(false);
    auto *runRow = new QHBoxLayout;
    runRow->addWidget(RunButton);
    runRow->addWidget(CancelButton);
    toleranceForm->addRow(runRow);
    fileLayout->addLayout(toleranceForm, 1);
    top->addWidget(fileBox);

    auto *progressRow = new QHBoxLayout;
    Progress = new QProgressBar;
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setRange(0, kProgressMaximum);
    Progress->setValue(0);
    StatusLabel = new QLabel;
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    progressRow->addWidget(Progress, 1);
    progressRow->addWidget(StatusLabel, 2);
    top->addLayout(progressRow);

    Tabs = new QTabWidget;
    Tabs->setObjectName(QStringLiteral("Tabs"));

    auto *resultsPage = new QWidget;
    auto *resultsLayout = new QVBoxLayout(resultsPage);
    auto *filterRow = new QHBoxLayout;
    FilterBox = new QComboBox;
    FilterBox->setObjectName(QStringLiteral("FilterBox"));
    // The connection below casts the index to ScanFilterModel::Show, so adding or moving an entry
    // means changing that enum in step.
    FilterBox->addItems({QStringLiteral("全部"), QStringLiteral("超挖"), QStringLiteral("欠挖"),
                         QStringLiteral("超出断面"), QStringLiteral("计算失败"), QStringLiteral("超限")});
    auto *filterLabel = new QLabel(QStringLiteral("显示(&F)"));
    filterLabel->setBuddy(FilterBox);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(FilterBox);
    filterRow->addStretch(1);
    resultsLayout->addLayout(filterRow);
    ResultView = new QTableView;
    ResultView->setObjectName(QStringLiteral("ResultView"));
    // The view shows the filtered rows; statistics, plot and exports read m_model itself and are
    // not narrowed by the filter.
    ResultView->setModel(m_filter);
    ResultView->setSortingEnabled(true);
    ResultView->sortByColumn(ScanResultModel::Line, Qt::AscendingOrder);
    ResultView->verticalHeader()->setDefaultSectionSize(22);
    ResultView->verticalHeader()->hide();
    ResultView->horizontalHeader()->setStretchLastSection(true);
    ResultView->setSelectionBehavior(QAbstractItemView::SelectRows);
    resultsLayout->addWidget(ResultView);
    Tabs->addTab(resultsPage, QStringLiteral("计算结果"));

    auto *sectionPage = new QWidget;
    auto *sectionLayout = new QVBoxLayout(sectionPage);
    auto *bandRow = new QHBoxLayout;
    PreviousButton = Button(QStringLiteral("PreviousButton"), QStringLiteral("< 上一断面(&P)"));
    NextButton = Button(QStringLiteral("NextButton"), QStringLiteral("下一断面 >(&N)"));
    BandBox = new QComboBox;
    BandBox->setObjectName(QStringLiteral("BandBox"));
    BandBox->setMinimumContentsLength(30);
    auto *bandLabel = new QLabel(QStringLiteral("断面(&D)"));
    bandLabel->setBuddy(BandBox);
    bandRow->addWidget(bandLabel);
    bandRow->addWidget(BandBox, 1);
    bandRow->addWidget(PreviousButton);
    bandRow->addWidget(NextButton);
    sectionLayout->addLayout(bandRow);
    Plot = new SectionPlot;
    Chart = new StationChart;
    // Side by side: a wide screen has width to spare, not height.
    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(Plot);
    splitter->addWidget(Chart);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    sectionLayout->addWidget(splitter, 1);
    Tabs->addTab(sectionPage, QStringLiteral("断面图"));

    StatisticsView = new QTableView;
    StatisticsView->setObjectName(QStringLiteral("StatisticsView"));
    StatisticsView->setModel(m_statisticsModel);
    StatisticsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StatisticsView->verticalHeader()->hide();
    StatisticsView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Tabs->addTab(StatisticsView, QStringLiteral("分段统计"));

    BadLineList = new QPlainTextEdit;
    BadLineList->setObjectName(QStringLiteral("BadLineList"));
    BadLineList->setReadOnly(true);
    Tabs->addTab(BadLineList, QStringLiteral("坏行"));
    SectionTypeView = new QTableView(this);
    SectionTypeView->setObjectName(QStringLiteral("SectionTypeView"));
    SectionTypeView->setModel(m_sectionTypeModel);
    SectionTypeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SectionTypeView->verticalHeader()->hide();
    SectionTypeView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    SectionTypeView->hide(); // a tab of its own only after a run on assigned sections
    top->addWidget(Tabs, 1);

    auto *exportRow = new QHBoxLayout;
    ExcelButton = Button(QStringLiteral("ExcelButton"), QStringLiteral("导出Excel(&E)"));
    PdfButton = Button(QStringLiteral("PdfButton"), QStringLiteral("导出PDF报告"));
    DxfButton = Button(QStringLiteral("DxfButton"), QStringLiteral("导出DXF"));
    exportRow->addStretch(1);
    exportRow->addWidget(ExcelButton);
    exportRow->addWidget(PdfButton);
    exportRow->addWidget(DxfButton);
    top->addLayout(exportRow);
    setCentralWidget(central);

    connect(OpenButton, &QPushButton::clicked, this, &TFormscan::OpenClick);
    connect(SectionsButton, &QPushButton::clicked, this, &TFormscan::SectionsClick);
    connect(NoSectionsButton, &QPushButton::clicked, this, &TFormscan::NoSectionsClick);
    connect(RunButton, &QPushButton::clicked, this, &TFormscan::RunClick);
    connect(CancelButton, &QPushButton::clicked, this, &TFormscan::CancelClick);
    connect(ExcelButton, &QPushButton::clicked, this, &TFormscan::ExcelClick);
    connect(PdfButton, &QPushButton::clicked, this, &TFormscan::PdfClick);
    connect(DxfButton, &QPushButton::clicked, this, &TFormscan::DxfClick);
    connect(PreviousButton, &QPushButton::clicked, this, &TFormscan::PreviousClick);
    connect(NextButton, &QPushButton::clicked, this, &TFormscan::NextClick);
    connect(m_timer, &QTimer::timeout, this, &TFormscan::pollProgress);
    connect(SeparatorBox, &QComboBox::currentIndexChanged, this, &TFormscan::refreshPreviewTable);
    for (QSpinBox *s : {NameColumn, XColumn, YColumn, ZColumn, SkipLines})
        connect(s, &QSpinBox::valueChanged, this, &TFormscan::refreshPreviewTable);
    for (QDoubleSpinBox *s : {UnderTolerance, OverAllowance, BandWidth})
        connect(s, &QDoubleSpinBox::valueChanged, this, &TFormscan::toleranceChanged);
    connect(FilterBox, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_filter->setShow(static_cast<ScanFilterModel::Show>(i)); });
    connect(BandBox, &QComboBox::currentIndexChanged, this, &TFormscan::showBand);
    showFormat(survey::ScanFormat{});
}

// The assignment file: which sections judge the points, when not the one-click window's one.
QLayout *TFormscan::createSectionsRow()
{
    SectionsButton = Button(QStringLiteral("SectionsButton"), QStringLiteral("断面分配表(&T)"));
    SectionsButton->setToolTip(QStringLiteral("按里程分配断面轮廓和衬砌厚度；不选则按一键计算的断面"));
    NoSectionsButton = Button(QStringLiteral("NoSectionsButton"), QStringLiteral("不用分配表"));
    NoSectionsButton->setEnabled(false);
    SectionsLabel = new QLabel(QStringLiteral("未选用，按一键计算的断面"));
    SectionsLabel->setObjectName(QStringLiteral("SectionsLabel"));
    auto *row = new QHBoxLayout;
    row->addWidget(SectionsButton);
    row->addWidget(NoSectionsButton);
    row->addWidget(SectionsLabel, 1);
    return row;
}

void TFormscan::SectionsClick()
{
    askToOpen(QStringLiteral("断面分配表 (*.txt)|*.txt|所有文件|*.*"), &TFormscan::LoadSections);
}

void TFormscan::askToOpen(const QString &filter, bool (TFormscan::*load)(const QString &path))
{
    FileDialogOptions o;
    o.filter = filter;
    o.mustExist = true;
    const QString path = m_dialogs.openFileName(this, o);
    if (!path.isEmpty())
        (this->*load)(path);
}

// Loads the file only to prove that it reads and to count its ranges; the sections themselves are
// dropped. RunClick loads the file again from the path, so each run takes the file and the
// equations as they are at that moment. If the load fails, the message is shown and the earlier
// choice stays in use, because m_sectionsPath is set only afterwards.
bool TFormscan::LoadSections(const QString &path)
{
    bool ok = false;
    const survey::StationEquations equations = runEquations(ok);
    if (!ok)
        return false;
    int ranges = 0;
    try {
        ranges = static_cast<int>(survey::LoadTunnelSections(path, equations).assignment.ranges().size());
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
        return false;
    }
    m_sectionsPath = path;
    SectionsLabel->setText(QStringLiteral("%1（%2 段）").arg(QFileInfo(path).fileName()).arg(ranges));
    SectionsLabel->setToolTip(QDir::toNativeSeparators(path));
    NoSectionsButton->setEnabled(true);
    LayerBox->setEnabled(true);
    return true;
}

// Clearing the path is what switches RunClick back to the single section. The sections of the last
// run are left alone, so its plot and statistics stay until the next one ends.
void TFormscan::NoSectionsClick()
{
    m_sectionsPath.clear();
    SectionsLabel->setText(QStringLiteral("未选用，按一键计算的断面"));
    SectionsLabel->setToolTip(QString());
    NoSectionsButton->setEnabled(false);
    LayerBox->setEnabled(false);
}

// The route's equations as they stand; a table that does not read is shown.
survey::StationEquations TFormscan::runEquations(bool &ok)
{
    // Without a provider, or with one that has no equations, the result is an empty set and ok is
    // true. A CalcError is shown and turns ok false; the caller must then give up instead of using
    // the empty set returned.
    ok = true;
    try {
        if (m_equations)
            return m_equations().value_or(survey::StationEquations());
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
        ok = false;
    }
    return {};
}

survey::ScanFormat TFormscan::currentFormat() const
{
    return ScanFormatFields{SeparatorBox, NameColumn, XColumn, YColumn, ZColumn, SkipLines}.format();
}

void TFormscan::showFormat(const survey::ScanFormat &f)
{
    ScanFormatFields{SeparatorBox, NameColumn, XColumn, YColumn, ZColumn, SkipLines}.show(f);
    // Needed even though the fields refresh the table when they change: a new file whose format
    // equals the old one changes no field, yet its lines are new.
    refreshPreviewTable();
}

// Splits the preview lines with the chosen separator and makes the table as wide as the longest
// row; shorter rows leave their last cells empty. Headers count columns from 1 while the format
// counts from 0, so x = 1 gives the header "2 X". If two roles share a column, only the first in
// the order name, X, Y, Z is written. With skipLines at 2, rows 0 and 1 turn grey.
void TFormscan::refreshPreviewTable()
{
    const survey::ScanFormat f = currentFormat();
    QList<QStringList> rows;
    int columns = 0;
    for (const QString &line : m_previewLines) {
        rows.append(survey::SplitScanLine(line, f.separator));
        columns = std::max(columns, static_cast<int>(rows.back().size()));
    }
    PreviewTable->clear();
    PreviewTable->setRowCount(static_cast<int>(rows.size()));
    PreviewTable->setColumnCount(columns);
    QStringList header;
    for (int c = 0; c < columns; ++c) {
        QString h = QString::number(c + 1);
        if (c == f.columns.name)
            h += QStringLiteral(" 点名");
        else if (c == f.columns.x)
            h += QStringLiteral(" X");
        else if (c == f.columns.y)
            h += QStringLiteral(" Y");
        else if (c == f.columns.z)
            h += QStringLiteral(" Z");
        header.append(h);
    }
    PreviewTable->setHorizontalHeaderLabels(header);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            auto *item = new QTableWidgetItem(rows[r][c]);
            if (r < f.skipLines)
                item->setForeground(Qt::gray);
            PreviewTable->setItem(r, c, item);
        }
    }
}

// Reads the whole file into m_bytes; a read that fails leaves the earlier file in place. The
// preview lines must be set before showFormat, which redraws the table from them. Results of an
// earlier run stay on show until the next run ends.
bool TFormscan::LoadFile(const QString &path)
{
    try {
        m_bytes = survey::ReadPointFileBytes(path);
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
        return false;
    }
    m_path = path;
    m_previewLines = survey::PreviewLines(m_bytes, kPreviewLines);
    FileLabel->setText(QStringLiteral("%1（%2 KB）").arg(QFileInfo(path).fileName()).arg(m_bytes.size() / 1024));
    Preview->setPlainText(m_previewLines.join(QLatin1Char('\n')));
    showFormat(survey::GuessScanFormat(m_previewLines));
    StatusLabel->setText(QStringLiteral("已打开，请核对分隔符和列后按“计算”"));
    return true;
}

void TFormscan::OpenClick()
{
    askToOpen(QStringLiteral("点文件 (*.csv *.txt *.dat *.pts *.xyz)|*.csv;*.txt;*.dat;*.pts;*.xyz|所有文件|*.*"),
              &TFormscan::LoadFile);
}

// Checks what can fail, collects the input on the window's thread and starts the worker. Each
// early return comes before m_run is created, so a refused run leaves the window and its last
// results as they were. While a worker is running, m_worker is set and a second call does nothing.
void TFormscan::RunClick()
{
    if (m_worker)
        return;
    if (m_path.isEmpty()) {
        m_dialogs.messageBox(this, QStringLiteral("请先打开点文件"), survey::NoteCaption);
        return;
    }
    bool ok = false;
    survey::StationEquations equations = runEquations(ok);
    if (!ok)
        return;
    std::shared_ptr<const survey::TunnelSections> sections;
    if (!m_sectionsPath.isEmpty()) {
        try {
            auto loaded = std::make_shared<survey::TunnelSections>(survey::LoadTunnelSections(m_sectionsPath, equations));
            // The road's tilt is fetched only if a provider was set and the assignment turns with
            // the road; it has to go in before the object is shared as const.
            if (m_roadTilt && loaded->assignment.turnsWithRoad())
                loaded->roadTilt = m_roadTilt();
            sections = std::move(loaded);
        } catch (const survey::CalcError &e) {
            m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
            return;
        }
    }
    m_run = std::make_unique<Run>();
    m_run->equations = std::move(equations);
    m_run->sections = sections;
    m_run->layer = static_cast<survey::SectionLayer>(std::max(0, LayerBox->currentIndex()));
    // The worker gets a bare pointer: m_run stays alive until runFinished resets it or the
    // destructor has waited for the thread.
    Run *run = m_run.get();
    const QByteArray bytes = m_bytes;
    const survey::ScanFormat format = currentFormat();
    const survey::ScanTables tables{m_route.texts(), m_profile.texts(), m_section.texts()};
    m_worker = QThread::create([run, bytes, format, tables] {
        // Reading and checking watch the same cancel flag. A stop during reading returns below
        // with results empty and checking still false.
        run->file = survey::ParseScanPoints(bytes, format, &run->readPerMille, &run->control.cancel);
        if (run->file.cancelled)
            return;
        run->total = run->file.points.size();
        run->checking = true;
        // Without sections the points are judged against the one section table; with them
        // CheckSectionScanPoints also returns the points' places, and both lists are moved into
        // the Run.
        if (!run->sections) {
            run->results = survey::CheckScanPoints(tables, run->file.points, 0, &run->control);
            return;
        }
        survey::SectionScanResults checked =
            survey::CheckSectionScanPoints(tables, *run->sections, run->layer, run->file.points, 0, &run->control);
        run->results = std::move(checked.results);
        run->places = std::move(checked.places);
    });
    // Connected before the thread starts, so that even a run that is done at once is not missed.
    // The slot runs on the window's thread, where the window lives.
    connect(m_worker, &QThread::finished, this, &TFormscan::runFinished);
    RunButton->setEnabled(false);
    CancelButton->setEnabled(true);
    OpenButton->setEnabled(false);
    Progress->setValue(0);
    StatusLabel->setText(QStringLiteral("正在读取点文件…"));
    m_cancelKey = std::make_unique<CancelKey>([this] { CancelClick(); });
    m_timer->start();
    m_worker->start();
}

// Only raises the flag. The worker stops when it next looks, and runFinished does the clearing up;
// between runs m_run is null and nothing happens.
void TFormscan::CancelClick()
{
    if (m_run)
        m_run->control.cancel = true;
}

void TFormscan::pollProgress()
{
    if (!m_run)
        return;
    if (!m_run->checking) {
        // Half the file read is 500 per mille, and 500 * 100 / 1000 puts the bar at 50.
        Progress->setValue(m_run->readPerMille.load() * kReadingShare / kProgressMaximum);
        return;
    }
    const std::size_t done = m_run->control.done.load();
    // At least 1, since a file without valid points would divide by zero. With 250 of 1000 points
    // done the bar stands at 100 + 900 * 250 / 1000 = 325.
    const std::size_t total = std::max<std::size_t>(m_run->total, 1);
    Progress->setValue(kReadingShare + static_cast<int>((kProgressMaximum - kReadingShare) * done / total));
    StatusLabel->setText(QStringLiteral("正在计算 %1 / %2 点").arg(done).arg(m_run->total));
}

// Takes the results over from the worker after the thread has ended, so nothing in m_run is shared
// any more. Order counts: after a cancel the lists are cut before they move into the model, m_run
// is reset only once emptied, and the statistics are rebuilt before the status text reads them.
void TFormscan::runFinished()
{
    m_timer->stop();
    m_cancelKey.reset();
    m_worker->deleteLater();
    m_worker = nullptr;
    RunButton->setEnabled(true);
    CancelButton->setEnabled(false);
    OpenButton->setEnabled(true);
    const bool cancelled = m_run->control.cancel.load();
    const bool readToEnd = !m_run->file.cancelled;
    m_badLines = std::move(m_run->file.badLines);
    QString cancelNote;
    if (cancelled) {
        // The points checked are the first `done` (CheckScanPoints); the rest
        // were never computed and are left out rather than shown as failures.
        // When reading was stopped the file's count is unknown, so none is given.
        const std::size_t checked = std::min(m_run->control.done.load(), m_run->results.size());
        // Counted before the lists are cut: 1000 points read and 400 checked leave 600 not
        // computed.
        cancelNote = readToEnd ? CancelledText + QStringLiteral("，%1 点未算。").arg(m_run->file.points.size() - checked)
                               : CancelledText + QStringLiteral("，点文件未读完。");
        m_run->results.resize(checked);
        m_run->file.points.resize(checked);
        // Empty means a run without sections; resizing it would fill it with places that were
        // never found.
        if (!m_run->places.empty())
            m_run->places.resize(checked);
    }
    m_sections = std::move(m_run->sections);
    m_layer = m_run->layer;
    m_places = std::move(m_run->places);
    // One outline per range, in the order of the ranges, so that the range index from find or from
    // a place picks it directly in bandOutline. Each is the range's own outline moved by the
    // offset of the layer judged.
    m_rangeOutlines.clear();
    if (m_sections) {
        for (const survey::SectionRange &r : m_sections->assignment.ranges())
            m_rangeOutlines.push_back(OffsetOutline(SampleOutline(*m_sections->library.table(r.outline)),
                                                    survey::LayerOffset(r.layers, m_layer)));
    }
    m_model->setResults(std::move(m_run->file.points), std::move(m_run->results));
    m_model->setEquations(m_run->equations);
    m_model->setSections(m_sections, m_places);
    m_run.reset();
    m_outline = SampleOutline(m_section);

    QStringList bad;
    // The reason and the line's text go in together in one arg call, so a percent sign with a
    // digit in the file's own text is not taken for a placeholder.
    for (const survey::BadLine &b : m_badLines)
        bad.append(QStringLiteral("第%1行：%2　　%3").arg(b.line).arg(b.why, b.text));
    BadLineList->setPlainText(bad.join(QLatin1Char('\n')));
    Tabs->setTabText(3, QStringLiteral("坏行 (%1)").arg(m_badLines.size()));
    Progress->setValue(cancelled ? Progress->value() : kProgressMaximum);
    refreshStatistics();
    const survey::BandStatistics &t = m_statistics.total;
    QString status = QStringLiteral("%1%2 点：超挖 %3，欠挖 %4，超出断面 %5，失败 %6，坏行 %7")
                         .arg(cancelNote)
                         .arg(m_model->rowCount())
                         .arg(t.over)
                         .arg(t.under)
                         .arg(m_statistics.outside)
                         .arg(m_statistics.failed)
                         .arg(m_badLines.size());
    if (m_sectionStatistics)
        status += QStringLiteral("；判断层：%1，侵限 %2，未分配断面 %3")
                      .arg(survey::SectionLayerText(m_layer))
                      .arg(m_sectionStatistics->intrusions)
                      .arg(m_sectionStatistics->noSection);
    StatusLabel->setText(status);
    if (!m_badLines.empty())
        m_dialogs.messageBox(this,
                             QStringLiteral("有 %1 行不是有效的点，已略过（第%2行起），见“坏行”页。")
                                 .arg(m_badLines.size())
                                 .arg(m_badLines.front().line),
                             survey::NoteCaption);
}

// The points are not checked again: the computed results stay, the model gets the new limits in
// metres, 50 mm as 0.05, and the statistics are counted anew. The band width comes through here
// too, though only refreshStatistics reads it.
void TFormscan::toleranceChanged()
{
    m_model->setTolerance({UnderTolerance->value() / kMillimetresPerMetre, OverAllowance->value() / kMillimetresPerMetre});
    refreshStatistics();
}

// The statistics per band and section and per section type, or none after a run on one outline.
void TFormscan::showSectionStatistics()
{
    // The index is -1 while the page is not a tab. removeTab takes the page out without deleting
    // it, so the same view can be added again after a later run.
    const int typeTab = Tabs->indexOf(SectionTypeView);
    if (!m_sections) {
        m_sectionStatistics.reset();
        if (typeTab >= 0)
            Tabs->removeTab(typeTab);
        return;
    }
    // Fed anew each time, since the counts depend on the tolerance and the band width. The results
    // and m_places are paired by index, which is why runFinished cuts them to the same length.
    survey::SectionStatisticsBuilder builder(*m_sections, m_model->tolerance(), BandWidth->value(), {},
                                             m_model->equations());
    const std::vector<survey::ScanResult> &results = m_model->results();
    for (std::size_t i = 0; i < m_places.size(); ++i)
        builder.add(results[i], m_places[i]);
    m_sectionStatistics = builder.result();
    // Replaces the rows per band that refreshStatistics has just put in the same model with rows
    // per band and section.
    FillTextModel(*m_statisticsModel, survey::SectionStatisticsHeader(),
                  SectionStatisticsTexts(*m_sectionStatistics, *m_sections, {}, m_model->equations()));
    FillTextModel(*m_sectionTypeModel, survey::SectionTypeHeader(), survey::SectionTypeRows(*m_sectionStatistics));
    if (typeTab < 0)
        Tabs->addTab(SectionTypeView, QStringLiteral("断面类型统计"));
}

// Recomputes what follows from the results, the tolerance and the band width: the tables, the band
// list and the plot of the chosen band. It runs at the end of each run and after each change to
// one of the three boxes.
void TFormscan::refreshStatistics()
{
    m_statistics = survey::ComputeScanStatistics(m_model->results(), m_model->tolerance(), BandWidth->value(),
                                                 m_model->equations());
    // Stations as K-texts, as the band list and the chart give them.
    FillTextModel(*m_statisticsModel, survey::ScanStatisticsHeader(), ScanStatisticsTexts(m_statistics, m_model->equations()));
    // The rows per band are already in the table, so if the builder throws, those stay on show;
    // with m_sectionStatistics reset, the status text and reportData leave the section part out.
    try {
        showSectionStatistics();
    } catch (const survey::CalcError &e) {
        m_sectionStatistics.reset();
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
    }
    // The chosen band is kept by its number, not its station. If index 9 was chosen and a wider
    // band leaves 4 entries, min(9, 3) picks the last; with no bands the result is -1.
    const int keep = std::max(0, BandBox->currentIndex());
    {
        // Without the blocker, clearing and refilling would call showBand for passing indices,
        // against a list that is half built.
        const QSignalBlocker block(BandBox);
        BandBox->clear();
        for (const survey::BandStatistics &b : m_statistics.bands)
            BandBox->addItem(QStringLiteral("%1 ～ %2　%3 点　超限 %4")
                                 .arg(StationLabel(m_model->equations(), b.displayedFrom),
                                      StationLabel(m_model->equations(), b.displayedTo))
                                 .arg(b.count)
                                 .arg(b.failing));
        BandBox->setCurrentIndex(std::min(keep, BandBox->count() - 1));
    }
    // Called by hand, because the signals were blocked and because the band's numbers may have
    // changed while its index has not.
    showBand(BandBox->currentIndex());
}

// The index counts m_statistics.bands and the list entries alike, as refreshStatistics fills one
// from the other. An index of -1 empties the plot, leaves the chart's marks at 0 and disables both
// step buttons.
void TFormscan::showBand(int index)
{
    StationChartData chart{m_statistics, m_model->tolerance(), 0, 0, m_model->equations()};
    if (index >= 0 && index < static_cast<int>(m_statistics.bands.size())) {
        const survey::BandStatistics &b = m_statistics.bands[static_cast<std::size_t>(index)];
        Plot->setData(MakeSectionPlot(bandOutline(b), m_model->results(), m_model->tolerance(), b, m_model->equations()));
        chart.markedFrom = b.from;
        chart.markedTo = b.to;
    } else {
        Plot->setData({});
    }
    Chart->setData(chart);
    PreviousButton->setEnabled(index > 0);
    NextButton->setEnabled(index >= 0 && index + 1 < BandBox->count());
}

QList<QPointF> TFormscan::bandOutline(const survey::BandStatistics &band) const
{
    if (!m_sections)
        return m_outline;
    // The section at the band's middle; a band whose middle no range holds
    // is drawn on the section of its first checked point.
    int range = m_sections->assignment.find((band.from + band.to) / 2);
    // A band from 100 to 120 was asked for at 110. When no range answers, worstOver and then
    // worstUnder, where not negative, index a result and so its place in m_places. That place may
    // have no range either; then an empty outline is returned.
    if (range < 0 && band.worstOver >= 0)
        range = m_places[static_cast<std::size_t>(band.worstOver)].range;
    if (range < 0 && band.worstUnder >= 0)
        range = m_places[static_cast<std::size_t>(band.worstUnder)].range;
    return range < 0 ? QList<QPointF>() : m_rangeOutlines[static_cast<std::size_t>(range)];
}

// Only moves the list, whose signal then calls showBand; the index is held at 0 at the low end.
void TFormscan::PreviousClick() { BandBox->setCurrentIndex(std::max(0, BandBox->currentIndex() - 1)); }

void TFormscan::NextClick() { BandBox->setCurrentIndex(std::min(BandBox->count() - 1, BandBox->currentIndex() + 1)); }

// Shared by the three exports: asks for a path, locks the window, runs write on a thread of its
// own and reports the end. So write must not touch widgets, and it tells of failure by throwing
// CalcError.
void TFormscan::exportTo(const QString &filter, const QString &suffix,
                         const std::function<void(const QString &path, const ExportStep &step)> &write)
{
    // Counts the model's rows, not the filtered ones, so a filter that hides everything does not
    // block the export.
    if (m_model->rowCount() == 0) {
        m_dialogs.messageBox(this, QStringLiteral("尚无计算结果"), survey::NoteCaption);
        return;
    }
    FileDialogOptions o;
    o.filter = filter;
    o.defaultSuffix = suffix;
    o.proposedName = QFileInfo(m_path).completeBaseName() + QStringLiteral("_超欠挖");
    o.confirmOverwrite = true;
    const QString path = m_dialogs.saveFileName(this, o);
    if (path.isEmpty())
        return;
    // While events run, nothing in the window may start a run or another
    // export over the results being written.
    BusyGuard busy(m_exporting, centralWidget());
    if (!busy)
        return;
    // Written on a thread of its own: a million rows take a while, and the
    // window answers meanwhile, its progress bar moving; Esc stops the writer
    // at its next step, which then leaves no file.
    BackgroundWork work(Progress, static_cast<long long>(m_model->rowCount()) / ReportStepRows + 1);
    try {
        // Capturing by reference works because run comes back only when the writer has ended.
        work.run([&path, &write](const ExportStep &step) { write(path, step); });
    } catch (const survey::CalcError &e) {
        // A stopped writer ends in the same exception type as a failed one, so stopped() decides
        // between the note and the error.
        if (work.stopped())
            m_dialogs.messageBox(this, ExportCancelledText, survey::NoteCaption);
        else
            m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
        return;
    }
    m_dialogs.messageBox(this, ExportDoneText, survey::NoteCaption);
}

// Gathers what the workbook and PDF writers need. Points, results, bad lines, section statistics
// and places go as pointers into the window and its model, so these must stay in place and
// unchanged until the writer is done.
ScanReportData TFormscan::reportData() const
{
    ScanReportData d{QFileInfo(m_path).fileName(), &m_model->points(), &m_model->results(), &m_badLines,
                     m_model->tolerance(), m_statistics, BandWidth->value(), m_outline, m_model->equations(), {}};
    if (m_sectionStatistics) {
        d.sections = {&*m_sectionStatistics, m_sections, survey::SectionLayerText(m_layer),
                      QFileInfo(m_sectionsPath).fileName(), &m_places};
        // Called while the writer runs on its own thread, so bandOutline may only read members and
        // must not touch a widget.
        d.bandOutline = [this](const survey::BandStatistics &band) { return bandOutline(band); };
    }
    return d;
}

void TFormscan::ExcelClick()
{
    // What the writers read is taken here, on the window's thread.
    exportTo(QStringLiteral("Excel 工作簿 (*.xlsx)|*.xlsx"), QStringLiteral("xlsx"),
             [data = reportData()](const QString &path, const ExportStep &step) {
                 // The captured data is const inside the lambda, so the step goes into a copy; the
                 // points and results are pointers and are not copied with it.
                 ScanReportData withStep = data;
                 withStep.step = step;
                 WriteScanWorkbook(withStep, path);
             });
}

void TFormscan::PdfClick()
{
    exportTo(QStringLiteral("PDF 文件 (*.pdf)|*.pdf"), QStringLiteral("pdf"),
             [data = reportData()](const QString &path, const ExportStep &) { WriteScanPdf(data, path); });
}

void TFormscan::DxfClick()
{
    // Reads the model directly from the writer's thread, so the model must stay unchanged until
    // the file is written. Only points, results and tolerance are passed on, without the bands or
    // the station equations.
    exportTo(QStringLiteral("DXF 图形 (*.dxf)|*.dxf"), QStringLiteral("dxf"), [this](const QString &path, const ExportStep &step) {
        WriteScanDxf(m_model->points(), m_model->results(), m_model->tolerance(), path, step);
    });
}
