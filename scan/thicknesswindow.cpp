/*
 * Carries a comparison of two point scans from the form to a workbook. The window keeps the raw
 * bytes of both files; RunClick hands copies of them, the chosen formats and the sections to a
 * worker thread, which fills one Run object while a timer reads that object's atomic counters for
 * the progress bar. When the thread has ended, by success, error or cancel, runFinished takes the
 * Run apart on the window's thread: results and points go to the table model, the statistics to a
 * second model. ExcelClick writes what those two models hold, so it needs a finished run before
 * it.
 */
#include "scan/thicknesswindow.h"
#include "scan/scanformfields.h"
#include "scan/scanstations.h"

#include "widgets/cancelkey.h"
#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"
#include "widgets/stationbatch.h"
#include "core/base/calcerror.h"
#include "core/base/messages.h"
#include "core/base/numberformat.h"
#include "core/files/texttable.h"
#include "core/stations/foundstation.h"
#include "core/tunnel/sectionlibrary.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kOpeningWidth = 1180;
constexpr int kOpeningHeight = 680;
// Ten looks a second at the worker's counters; the worker itself never touches a widget.
constexpr int kPollMilliseconds = 100;
// The progress bar runs 0..1000: reading the two files takes the first tenth.
constexpr int kProgressMaximum = 1000;
constexpr int kReadingShare = 100;
// Lines of a newly opened file that the guess of separator and columns is made from.
constexpr int kGuessLines = 12;
constexpr double kDefaultBandWidth = 1;   // m
constexpr double kMostBandWidth = 1000;   // m
// The layers a thickness is measured of, in the order of the list.
const survey::SectionLayer kLayers[] = {survey::SectionLayer::Support, survey::SectionLayer::Lining};
// Shown at the start and again when the chosen file is dropped, so both places give the same text.
const QString FromWindowText = QStringLiteral("未选文件，按“断面分配表”窗口的表");

// The button has no parent yet; it gets one, and with it an owner, once its layout belongs to a
// widget.
QPushButton *Button(const QString &name, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    return b;
}

// An & in the text becomes a shortcut that moves the focus to the field; that works through the
// buddy, as a label takes no focus itself.
QLabel *BuddyLabel(const QString &text, QWidget *field)
{
    auto *label = new QLabel(text);
    label->setBuddy(field);
    return label;
}

} // namespace

// The rows of the points after, their texts made as they are shown.
class ThicknessResultModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The points are taken over, but the results stay with the caller and are held by pointer, so
    // they must stay in place while the model shows them. Points and results are read with the
    // same row number: there must be at least as many points as results.
    void setRun(std::vector<survey::ScanPoint> points, const survey::ThicknessScanResults *results,
                std::shared_ptr<const survey::TunnelSections> sections, survey::SectionLayer layer,
                survey::StationEquations equations, double maximumGap)
    {
        // Everything changes between the two reset calls, so the views drop their old rows and
        // selection instead of asking for rows that are gone.
        beginResetModel();
        m_points = std::move(points);
        m_results = results;
        m_sections = std::move(sections);
        m_layer = layer;
        m_equations = std::move(equations);
        m_maximumGap = maximumGap;
        endResetModel();
    }
    const survey::StationEquations &equations() const { return m_equations; }

    // Static, so that the export can head its sheet without a run. The order must match rowTexts,
    // and columnCount follows the length of this list.
    static QStringList header()
    {
        return QStringList{QStringLiteral("点名"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")}
               + survey::ThicknessPointHeader();
    }
    // Makes the whole row, for the table and the export alike. The row is not checked here: it
    // must lie below rowCount, which also means that setRun has been called.
    QStringList rowTexts(int row) const
    {
        const auto i = static_cast<std::size_t>(row);
        const survey::ScanPoint &p = m_points[i];
        const survey::ScanResult &r = m_results->results[i];
        return QStringList{p.name, survey::FormatGeneral(p.x), survey::FormatGeneral(p.y), survey::FormatGeneral(p.z)}
               + survey::ThicknessPointTexts(*m_sections, m_layer, survey::FoundStationText(m_equations, r.station), r,
                                             m_results->places[i], m_results->thickness[i], m_maximumGap);
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A table has no rows below a cell, hence 0 for a valid parent; before the first run there
        // are no results to count.
        return parent.isValid() || !m_results ? 0 : static_cast<int>(m_results->results.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(header().size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        // The row is built anew for each cell asked for, which keeps no texts in memory; value()
        // gives an empty text for a column past the end.
        if (role == Qt::DisplayRole)
            return rowTexts(index.row()).value(index.column());
        // Texts go left and numbers right, so column 5 goes left and column 4, the station, goes
        // right. The flags are wrapped with fromValue because QVariant has no constructor for
        // them.
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment((isText(index.column()) ? Qt::AlignLeft : Qt::AlignRight)
                                                     | Qt::AlignVCenter));
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
            return header().value(section);
        // The base class numbers the rows from 1 in the vertical header.
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    // The name, the section's outline, class and layer, and the verdict; the rest are numbers and stations.
    static bool isText(int column) { return column == 0 || (column >= 5 && column <= 7) || column == 11; }

    std::vector<survey::ScanPoint> m_points;
    // Not owned; null until the first setRun, which rowCount turns into an empty table.
    const survey::ThicknessScanResults *m_results = nullptr;
    std::shared_ptr<const survey::TunnelSections> m_sections;
    survey::SectionLayer m_layer = survey::SectionLayer::Support;
    survey::StationEquations m_equations;
    double m_maximumGap = survey::AreaLimits::DefaultMaximumGap;
};

// Gives pointers to the live widgets, not their values: show() on the result changes the form and
// format() reads it. The order is that of the ScanFormatFields members.
ScanFormatFields ThicknessScanFile::fields() const
{
    return {SeparatorBox, NameColumn, XColumn, YColumn, ZColumn, SkipLines};
}

// What the worker thread fills and the window reads once it has finished.
struct LayerThicknessWindow::Run {
    // Shared by both threads: the window sets cancel, the worker's calls are given it to look at,
    // and done counts the points measured.
    survey::ScanRunControl control;
    std::atomic<int> readPerMille{0}; // of the file being read
    // Goes 0, 1, 2 as the files are read; pollProgress needs it because readPerMille speaks of one
    // file at a time.
    std::atomic<int> filesRead{0};
    // Turns true once reading is over and total is set; it switches the bar from the reading part
    // to the measuring part.
    std::atomic<bool> measuring{false};
    std::size_t total = 0; // points of both scans, known once both are read
    survey::ScanPointFile before;
    survey::ScanPointFile after;
    survey::ThicknessScanResults results;
    // The message of a failed measurement; empty means that it did not fail.
    QString error;
    survey::StationEquations equations;
    // Shared, so the sections stay alive for the worker and later for the result rows, whatever
    // the form has chosen by then.
    std::shared_ptr<const survey::TunnelSections> sections;
    survey::SectionLayer layer = survey::SectionLayer::Support;
    double bandWidth = kDefaultBandWidth;
};

// The route and profile tables are held by reference and read anew at each run, so they must
// outlive the window. The results object is made at once, so Results() has something to refer to
// before any run.
LayerThicknessWindow::LayerThicknessWindow(DialogService &dialogs, automation::Spreadsheet &excel,
                                           const survey::TextTable &route, const survey::TextTable &profile,
                                           QWidget *parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_excel(excel), m_route(route), m_profile(profile),
      m_results(std::make_unique<survey::ThicknessScanResults>())
{
    setObjectName(QStringLiteral("LayerThicknessWindow"));
    setWindowTitle(QStringLiteral("两次扫描厚度"));
    m_timer = new QTimer(this);
    m_timer->setInterval(kPollMilliseconds);
    connect(m_timer, &QTimer::timeout, this, &LayerThicknessWindow::pollProgress);
    // Both models must exist before createResultTabs, which hands them to its views.
    m_model = new ThicknessResultModel(this);
    m_summaryModel = new QStandardItemModel(this);

    auto *central = new QWidget;
    auto *top = new QVBoxLayout(central);
    auto *inputs = new QHBoxLayout;
    inputs->addWidget(createScanBox(Before, QStringLiteral("前次扫描（喷射前）"), QStringLiteral("前次扫描(&B)...")));
    inputs->addWidget(createScanBox(After, QStringLiteral("后次扫描（喷射后）"), QStringLiteral("后次扫描(&A)...")));
    inputs->addWidget(createSectionsBox());
    top->addLayout(inputs);
    top->addLayout(createRunRow());
    top->addWidget(createResultTabs(), 1);
    setCentralWidget(central);
    resize(kOpeningWidth, kOpeningHeight);
    form::CentreWhenFirstShown(this);
}

// The worker writes into the Run through a plain pointer, and the Run goes away with the window.
// So a run still under way is told to cancel and waited for before any member is destroyed.
LayerThicknessWindow::~LayerThicknessWindow()
{
    if (m_worker) {
        m_run->control.cancel = true;
        m_worker->wait();
    }
}

QGroupBox *LayerThicknessWindow::createScanBox(ThicknessScanFile &file, const QString &title, const QString &button)
{
    auto *box = new QGroupBox(title);
    auto *form = new QFormLayout(box);
    // The box is told apart by the address of its file, so the function must be given the window's
    // own Before or After, not a copy. The prefix keeps the object names of the two boxes
    // distinct.
    const QString prefix = &file == &Before ? QStringLiteral("Before") : QStringLiteral("After");
    file.OpenButton = Button(prefix + QStringLiteral("Button"), button);
    file.FileLabel = new QLabel(QStringLiteral("未打开文件"));
    file.FileLabel->setObjectName(prefix + QStringLiteral("Label"));
    form->addRow(file.OpenButton, file.FileLabel);
    file.SeparatorBox = ScanSeparatorBox(prefix + QStringLiteral("SeparatorBox"));
    file.NameColumn = ScanColumnBox(prefix + QStringLiteral("NameColumn"), 0);
    file.XColumn = ScanColumnBox(prefix + QStringLiteral("XColumn"), 1);
    file.YColumn = ScanColumnBox(prefix + QStringLiteral("YColumn"), 1);
    file.ZColumn = ScanColumnBox(prefix + QStringLiteral("ZColumn"), 1);
    file.SkipLines = ScanSkipLinesBox(prefix + QStringLiteral("SkipLines"));
    form->addRow(BuddyLabel(QStringLiteral("分隔符"), file.SeparatorBox), file.SeparatorBox);
    form->addRow(BuddyLabel(QStringLiteral("点名列"), file.NameColumn), file.NameColumn);
    auto *xyz = new QHBoxLayout;
    for (auto [text, field] : {std::pair{QStringLiteral("X列"), file.XColumn}, std::pair{QStringLiteral("Y列"), file.YColumn},
                               std::pair{QStringLiteral("Z列"), file.ZColumn}}) {
        xyz->addWidget(BuddyLabel(text, field));
        xyz->addWidget(field);
    }
    form->addRow(xyz);
    form->addRow(BuddyLabel(QStringLiteral("跳过行数"), file.SkipLines), file.SkipLines);
    // The file is caught by reference, which holds because Before and After are members and live
    // as long as the window that receives the click.
    connect(file.OpenButton, &QPushButton::clicked, this, [this, &file] { openScan(file); });
    return box;
}

QGroupBox *LayerThicknessWindow::createSectionsBox()
{
    auto *box = new QGroupBox(QStringLiteral("断面与厚度层"));
    auto *form = new QFormLayout(box);
    SectionsButton = Button(QStringLiteral("SectionsButton"), QStringLiteral("断面分配表(&T)..."));
    NoSectionsButton = Button(QStringLiteral("NoSectionsButton"), QStringLiteral("用分配表窗口的表(&W)"));
    NoSectionsButton->setEnabled(false);
    SectionsLabel = new QLabel(FromWindowText);
    SectionsLabel->setObjectName(QStringLiteral("SectionsLabel"));
    SectionsLabel->setWordWrap(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SectionsButton);
    buttons->addWidget(NoSectionsButton);
    form->addRow(buttons);
    form->addRow(SectionsLabel);
    LayerBox = new QComboBox;
    LayerBox->setObjectName(QStringLiteral("LayerBox"));
    // Filled in the order of kLayers, since chosenLayer uses the list's index as the index into
    // that array.
    for (const survey::SectionLayer layer : kLayers)
        LayerBox->addItem(survey::SectionLayerText(layer));
    BandWidth = new QDoubleSpinBox;
    BandWidth->setObjectName(QStringLiteral("BandWidth"));
    // Set before the range and the value, because the spin box rounds both to the decimals it has
    // at that moment, and it starts with two.
    BandWidth->setDecimals(3);
    BandWidth->setRange(survey::MinimumScanBandWidth, kMostBandWidth);
    BandWidth->setValue(kDefaultBandWidth);
    BandWidth->setSuffix(QStringLiteral(" m"));
    form->addRow(BuddyLabel(QStringLiteral("厚度层(&L)"), LayerBox), LayerBox);
    form->addRow(BuddyLabel(QStringLiteral("断面间距(&D)"), BandWidth), BandWidth);
    connect(SectionsButton, &QPushButton::clicked, this, &LayerThicknessWindow::SectionsClick);
    connect(NoSectionsButton, &QPushButton::clicked, this, &LayerThicknessWindow::NoSectionsClick);
    return box;
}

QLayout *LayerThicknessWindow::createRunRow()
{
    auto *row = new QHBoxLayout;
    RunButton = Button(QStringLiteral("RunButton"), QStringLiteral("计算(&R)"));
    CancelButton = Button(QStringLiteral("CancelButton"), QStringLiteral("取消(&C)"));
    CancelButton->setEnabled(false);
    ExcelButton = Button(QStringLiteral("ExcelButton"), QStringLiteral("输出到Excel(&E)"));
    Progress = new QProgressBar;
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setAccessibleName(QStringLiteral("计算进度"));
    Progress->setRange(0, kProgressMaximum);
    Progress->setValue(0);
    StatusLabel = new QLabel(QStringLiteral("请打开两次扫描的点文件"));
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    for (QPushButton *b : {RunButton, CancelButton, ExcelButton})
        row->addWidget(b);
    row->addWidget(Progress);
    row->addWidget(StatusLabel, 1);
    connect(RunButton, &QPushButton::clicked, this, &LayerThicknessWindow::RunClick);
    connect(CancelButton, &QPushButton::clicked, this, &LayerThicknessWindow::CancelClick);
    connect(ExcelButton, &QPushButton::clicked, this, &LayerThicknessWindow::ExcelClick);
    return row;
}

QTabWidget *LayerThicknessWindow::createResultTabs()
{
    Tabs = new QTabWidget;
    Tabs->setObjectName(QStringLiteral("Tabs"));
    ResultView = new QTableView;
    ResultView->setObjectName(QStringLiteral("ResultView"));
    ResultView->setAccessibleName(QStringLiteral("逐点厚度"));
    ResultView->setModel(m_model);
    ResultView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are the text height plus 6 pixels: a font 16 pixels high gives rows of 22.
    ResultView->verticalHeader()->setDefaultSectionSize(ResultView->fontMetrics().height() + 6);
    SummaryView = new QTableView;
    SummaryView->setObjectName(QStringLiteral("SummaryView"));
    SummaryView->setAccessibleName(QStringLiteral("分段统计"));
    SummaryView->setModel(m_summaryModel);
    Tabs->addTab(ResultView, QStringLiteral("逐点厚度"));
    Tabs->addTab(SummaryView, QStringLiteral("分段统计"));
    return Tabs;
}

// Reads the file into memory, where it stays for any number of runs; a run does not go back to the
// disk for it. When reading fails, nothing of the file entry has been changed, so the scan loaded
// before remains in use.
bool LayerThicknessWindow::loadScan(ThicknessScanFile &file, const QString &path)
{
    try {
        file.bytes = survey::ReadPointFileBytes(path);
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
        return false;
    }
    file.path = path;
    // Whole kilobytes, rounded down: 2,047 bytes show as 1 KB, and less than 1,024 as 0 KB.
    file.FileLabel->setText(QStringLiteral("%1（%2 KB）").arg(QFileInfo(path).fileName()).arg(file.bytes.size() / 1024));
    file.FileLabel->setToolTip(QDir::toNativeSeparators(path));
    // The guess replaces what stands in the format fields, including changes made by hand for an
    // earlier file.
    file.fields().show(survey::GuessScanFormat(survey::PreviewLines(file.bytes, kGuessLines)));
    return true;
}

void LayerThicknessWindow::openScan(ThicknessScanFile &file)
{
    FileDialogOptions o;
    o.filter = QStringLiteral("点文件 (*.csv *.txt *.dat *.pts *.xyz)|*.csv;*.txt;*.dat;*.pts;*.xyz|所有文件|*.*");
    o.mustExist = true;
    const QString path = m_dialogs.openFileName(this, o);
    // An empty path means the dialog was closed without a choice; the loaded scan stays.
    if (!path.isEmpty())
        loadScan(file, path);
}

// Reads the table to check it and to count its ranges, then drops it: only the path is kept, and
// runSections reads the file again with the equations of that moment. The path is stored after the
// reading has succeeded, so a bad file leaves the earlier choice standing.
bool LayerThicknessWindow::LoadSections(const QString &path)
{
    try {
        // Default equations serve both when no source has been set and when the source has none to
        // give.
        const survey::StationEquations equations = m_equations ? m_equations().value_or(survey::StationEquations())
                                                               : survey::StationEquations();
        const int ranges = static_cast<int>(survey::LoadTunnelSections(path, equations).assignment.ranges().size());
        SectionsLabel->setText(QStringLiteral("%1（%2 段）").arg(QFileInfo(path).fileName()).arg(ranges));
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
        return false;
    }
    m_sectionsPath = path;
    SectionsLabel->setToolTip(QDir::toNativeSeparators(path));
    NoSectionsButton->setEnabled(true);
    return true;
}

void LayerThicknessWindow::SectionsClick()
{
    FileDialogOptions o;
    o.filter = QStringLiteral("断面分配表 (*.txt)|*.txt|所有文件|*.*");
    o.mustExist = true;
    const QString path = m_dialogs.openFileName(this, o);
    if (!path.isEmpty())
        LoadSections(path);
}

void LayerThicknessWindow::NoSectionsClick()
{
    // An empty path is the sign for runSections to ask the assignment window instead.
    m_sectionsPath.clear();
    SectionsLabel->setText(FromWindowText);
    SectionsLabel->setToolTip(QString());
    NoSectionsButton->setEnabled(false);
}

survey::SectionLayer LayerThicknessWindow::chosenLayer() const
{
    // The box gives -1 when nothing is chosen; the clamp makes that 0, the first layer, and keeps
    // the index inside the array.
    return kLayers[std::clamp(LayerBox->currentIndex(), 0, static_cast<int>(std::size(kLayers)) - 1)];
}

// The sections of a run: the chosen file's, read again, or the assignment
// window's. Throws CalcError for what does not read.
std::shared_ptr<const survey::TunnelSections>
LayerThicknessWindow::runSections(const survey::StationEquations &equations)
{
    if (m_sectionsPath.isEmpty()) {
        std::shared_ptr<const survey::TunnelSections> assigned = m_assignedSections ? m_assignedSections() : nullptr;
        // No source and a source without a table end the same way, as a CalcError that RunClick
        // shows before any thread is started.
        if (!assigned)
            throw survey::CalcError(QStringLiteral("请选择断面分配表文件，或在“断面分配表”窗口中填表"));
        return assigned;
    }
    auto loaded = std::make_shared<survey::TunnelSections>(survey::LoadTunnelSections(m_sectionsPath, equations));
    // The tilt is added while the sections are still this function's own; after the return they
    // are shared as const. Sections from the assignment window are passed on as they come.
    if (m_roadTilt && loaded->assignment.turnsWithRoad())
        loaded->roadTilt = m_roadTilt();
    return loaded;
}

// Gathers everything the run needs on the window's thread, then starts the worker. One run at a
// time: a second call while a worker exists does nothing, which matters because the method is
// public and not bound to the button's state.
void LayerThicknessWindow::RunClick()
{
    if (m_worker)
        return;
    if (Before.path.isEmpty() || After.path.isEmpty()) {
        m_dialogs.messageBox(this, QStringLiteral("请先打开前次扫描和后次扫描的点文件"), survey::NoteCaption);
        return;
    }
    // Kept local until the sections have been read, so an error there returns without leaving a
    // half-made run in m_run.
    auto run = std::make_unique<Run>();
    try {
        if (m_equations)
            run->equations = m_equations().value_or(survey::StationEquations());
        run->sections = runSections(run->equations);
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
        return;
    }
    run->layer = chosenLayer();
    run->bandWidth = BandWidth->value();
    m_run = std::move(run);
    // The worker gets a plain pointer. It stays valid because m_run is not released before
    // runFinished, and the destructor waits for the thread.
    Run *r = m_run.get();
    // QByteArray shares its data until one side writes, so these copies cost little, and loading
    // another file during the run does not disturb the worker.
    const QByteArray beforeBytes = Before.bytes;
    const QByteArray afterBytes = After.bytes;
    // Widgets may be used on the window's thread alone, so the formats are read here and passed as
    // values.
    const survey::ScanFormat beforeFormat = Before.fields().format();
    const survey::ScanFormat afterFormat = After.fields().format();
    const survey::ScanTables tables{m_route.texts(), m_profile.texts(), {}};
    m_worker = QThread::create([r, beforeBytes, afterBytes, beforeFormat, afterFormat, tables] {
        r->before = survey::ParseScanPoints(beforeBytes, beforeFormat, &r->readPerMille, &r->control.cancel);
        r->filesRead = 1;
        // A cancel while reading leaves the results empty, and runFinished then shows a table
        // without rows.
        if (r->before.cancelled)
            return;
        r->after = survey::ParseScanPoints(afterBytes, afterFormat, &r->readPerMille, &r->control.cancel);
        r->filesRead = 2;
        if (r->after.cancelled)
            return;
        r->total = r->before.points.size() + r->after.points.size();
        // Must come after total: pollProgress reads total, a plain number, only when it has seen
        // this flag set, and the atomic makes the earlier write visible to it.
        r->measuring = true;
        // An exception leaving the thread's function would end the program, so the message is
        // carried to the window's thread in the Run.
        try {
            r->results = survey::MeasureThicknessScan(tables, *r->sections, r->layer, r->bandWidth,
                                                      survey::AreaLimits::DefaultMaximumGap, r->before.points,
                                                      r->after.points, 0, &r->control, r->equations);
        } catch (const survey::CalcError &e) {
            r->error = e.message();
        }
    });
    // With the window as receiver, runFinished runs on the window's thread although the signal
    // comes from the worker. It is connected before start(), so that a very short run is not
    // missed.
    connect(m_worker, &QThread::finished, this, &LayerThicknessWindow::runFinished);
    for (QPushButton *b : {RunButton, ExcelButton, Before.OpenButton, After.OpenButton, SectionsButton})
        b->setEnabled(false);
    CancelButton->setEnabled(true);
    Progress->setValue(0);
    StatusLabel->setText(QStringLiteral("正在读取点文件…"));
    // Exists for the length of a run: runFinished removes it, and the key then cancels nothing.
    m_cancelKey = std::make_unique<CancelKey>([this] { CancelClick(); });
    m_timer->start();
    m_worker->start();
}

// Sets a flag and returns at once. The worker stops when it next looks at the flag, and the
// buttons come back through runFinished.
void LayerThicknessWindow::CancelClick()
{
    if (m_run)
        m_run->control.cancel = true;
}

void LayerThicknessWindow::pollProgress()
{
    if (!m_run)
        return;
    if (!m_run->measuring) {
        // Each file is half of the reading part: with the first read and the second at 500 per
        // mille, (1000 + 500) * 100 / 2000 gives 75. Capped at 1, because after the second file a
        // count of 2 with 1000 per mille would give 150, past the 100 that reading may fill.
        const int files = std::min(m_run->filesRead.load(), 1);
        Progress->setValue((files * kProgressMaximum + m_run->readPerMille.load()) * kReadingShare
                           / (2 * kProgressMaximum));
        return;
    }
    const std::size_t done = m_run->control.done.load();
    // At least 1, so two scans without points do not divide by zero.
    const std::size_t total = std::max<std::size_t>(m_run->total, 1);
    // Measuring fills the remaining 900: 500 of 2,000 points give 100 + 225 = 325. The product is
    // made in std::size_t, since 900 times 3 million points would not fit an int.
    Progress->setValue(kReadingShare + static_cast<int>((kProgressMaximum - kReadingShare) * done / total));
    StatusLabel->setText(QStringLiteral("正在计算 %1 / %2 点").arg(done).arg(m_run->total));
}

// The one way out of a run, whether it succeeded, failed or was cancelled. It restores the form
// first, so the early return for an error leaves the buttons usable.
void LayerThicknessWindow::runFinished()
{
    m_timer->stop();
    m_cancelKey.reset();
    // Deleted later and not here, as this is called on account of the thread object's own signal.
    // The null pointer makes Running() false and lets RunClick start again.
    m_worker->deleteLater();
    m_worker = nullptr;
    for (QPushButton *b : {RunButton, ExcelButton, Before.OpenButton, After.OpenButton, SectionsButton})
        b->setEnabled(true);
    CancelButton->setEnabled(false);
    // Taken out of the member, so pollProgress and CancelClick find no run from here on, even
    // while a message box is open; the Run is freed when the function ends.
    std::unique_ptr<Run> run = std::move(m_run);
    // Returns before the results are replaced: after an error the tables still show the last run
    // that gave results.
    if (!run->error.isEmpty()) {
        StatusLabel->setText(run->error);
        m_dialogs.messageBox(this, run->error, survey::ErrorCaption);
        return;
    }
    const bool cancelled = run->control.cancel.load();
    *m_results = std::move(run->results);
    std::vector<survey::ScanPoint> after = std::move(run->after.points);
    // Brings the points to the number of results, as rowTexts reads both with one index. After a
    // cancel during reading that number is 0 and the points go too.
    after.resize(m_results->results.size());
    const survey::ThicknessScanResults &r = *m_results;
    // The results object is the same one at each run, its content replaced; setRun is what tells
    // the views that the rows are new.
    m_model->setRun(std::move(after), m_results.get(), run->sections, run->layer, run->equations,
                    survey::AreaLimits::DefaultMaximumGap);

    // The per-band rows, their stations as K-texts, as the scan window's statistics give them.
    QList<QStringList> summary = survey::ThicknessStatisticsRows(r.statistics, *run->sections);
    // Leaves out the last row, which stands for the whole scan and not for a band: of 5 rows, 0 to
    // 3 get station texts. Written as k + 1 because size() - 1 would wrap round to a huge number
    // for an empty list.
    for (std::size_t k = 0; k + 1 < r.statistics.size(); ++k) {
        summary[static_cast<qsizetype>(k)][0] = StationLabel(run->equations, r.statistics[k].displayedFrom);
        summary[static_cast<qsizetype>(k)][1] = StationLabel(run->equations, r.statistics[k].displayedTo);
    }
    FillTextModel(*m_summaryModel, survey::ThicknessStatisticsHeader(), summary);
    ResultView->resizeColumnsToContents();
    SummaryView->resizeColumnsToContents();

    // A cancelled run leaves the bar where it stopped; a finished one fills it, as the last poll
    // may have come before the end.
    Progress->setValue(cancelled ? Progress->value() : kProgressMaximum);
    // The last row sums up the whole scan; without rows a default one stands in. The reference
    // keeps the temporary alive to the end of the function.
    const survey::ThicknessRow &whole = r.statistics.empty() ? survey::ThicknessRow() : r.statistics.back();
    QString status = cancelled ? CancelledText + QStringLiteral("。") : QString();
    status += QStringLiteral("%1：后次 %2 点，已量 %3，厚度不足 %4；前次 %5 点用于断面，%6 点未按断面判断")
                  .arg(survey::SectionLayerText(run->layer))
                  .arg(r.results.size())
                  .arg(whole.measured)
                  .arg(whole.thin)
                  .arg(r.beforeUsed)
                  .arg(r.beforeLeftOut);
    // Unreadable lines of both files: 3 in the first and 2 in the second are shown as 5, with the
    // two numbers behind it.
    const std::size_t bad = run->before.badLines.size() + run->after.badLines.size();
    if (bad > 0)
        status += QStringLiteral("；坏行 %1（前次 %2，后次 %3）")
                      .arg(bad)
                      .arg(run->before.badLines.size())
                      .arg(run->after.badLines.size());
    StatusLabel->setText(status);
}

// The rows, an empty row, then the statistics under their own header.
QList<QStringList> LayerThicknessWindow::workbookRows() const
{
    QList<QStringList> rows;
    // Built from the models, so the workbook gets the same texts as the tables on the screen.
    for (int i = 0; i < m_model->rowCount(); ++i)
        rows.append(m_model->rowTexts(i));
    rows.append(QStringList());
    rows.append(survey::ThicknessStatisticsHeader());
    for (int i = 0; i < m_summaryModel->rowCount(); ++i) {
        QStringList row;
        for (int c = 0; c < m_summaryModel->columnCount(); ++c)
            row.append(m_summaryModel->item(i, c)->text());
        rows.append(row);
    }
    return rows;
}

// Writes the last results, those of a cancelled run included, as long as there is at least one
// point row.
void LayerThicknessWindow::ExcelClick()
{
    if (m_model->rowCount() == 0) {
        m_dialogs.messageBox(this, QStringLiteral("尚无计算结果"), survey::NoteCaption);
        return;
    }
    try {
        const QList<QStringList> rows = workbookRows();
        StationBatch batch;
        batch.header = ThicknessResultModel::header();
        // Counts the rows under the points as well: 100 points and 5 statistics rows make 100 + 1
        // + 1 + 5 = 107.
        batch.rowCount = rows.size();
        // Refers to the local list, so it may be called only while this block runs, as it is
        // during RunStationBatch.
        batch.rowAt = [&rows](std::int64_t k) { return rows[static_cast<qsizetype>(k)]; };
        // The closing message appears only when the batch reports success.
        if (RunStationBatch({m_excel, m_dialogs, Progress, GaugeShown::Always, this}, batch))
            m_dialogs.messageBox(this, QStringLiteral("输出完成"), survey::NoteCaption);
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
    }
}
