/*
 * Moves road alignments between LandXML files and the survey tables that the window holds by
 * reference. Opening a file parses it into m_document and lists its alignments. Importing takes
 * the selected row of that list as the index into m_document, fills the element and equation
 * tables and, when the file has the data, the profile and road tables. Exporting goes from the
 * tables to a file and never touches m_document. A survey::CalcError ends as a message box or a
 * line in the report text, which also carries the warnings.
 */
#include "design/landxmlwindow.h"
#include "widgets/busyguard.h"
#include "widgets/cancelkey.h"
#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"

#include "core/base/calcerror.h"
#include "core/designdata/exampletables.h"
#include "core/designdata/landxml.h"
#include "core/base/messages.h"
#include "core/files/texttable.h"
#include "core/designdata/landxmlroad.h"
#include "core/stations/equationtable.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Empty rows left below imported rows, so the user can extend the table.
constexpr int kSpareRows = 3;
// The window's size on opening, pixels: room for a few alignments and a few
// lines of warnings.
constexpr int kOpeningWidth = 420;
constexpr int kOpeningHeight = 330;
// Height of the reading gauge under the file name, pixels: a thin bar that
// keeps the row no taller than the open button.
constexpr int kGaugeHeight = 10;

// The button is made without a parent. It gets one, and with it an owner, when the row layout
// holding it is added to the window's top layout in the constructor.
QPushButton *Button(const QString &name, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    return b;
}
} // namespace

LandXmlWindow::LandXmlWindow(DialogService &dialogs, survey::TextTable &elements, survey::TextTable &profile,
                             survey::TextTable &equations, SourceNamed sourceNamed, QWidget *parent)
    : QWidget(parent), m_dialogs(dialogs), m_elements(elements), m_profile(profile), m_equations(equations),
      m_sourceNamed(std::move(sourceNamed))
{
    setObjectName(QStringLiteral("Formlandxml"));
    setWindowTitle(QStringLiteral("LandXML导入/导出"));
    form::CentreWhenFirstShown(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(form::FormFont());

    // The create functions assign the public widget pointers as well as building the layouts, so
    // they must all run before the connect calls below use those pointers.
    auto *all = new QVBoxLayout(this);
    all->addLayout(createFileRow());
    // Stretch 2 here against 3 for the report: of the spare height the list gets two fifths and
    // the report three fifths, while the two button rows keep their own height.
    all->addLayout(createAlignmentList(), 2);
    all->addLayout(createCommandRow());
    all->addWidget(createReportText(), 3);
    resize(kOpeningWidth, kOpeningHeight);

    connect(OpenButton, &QPushButton::clicked, this, &LandXmlWindow::OpenClick);
    connect(ImportButton, &QPushButton::clicked, this, &LandXmlWindow::ImportClick);
    connect(ExportButton, &QPushButton::clicked, this, &LandXmlWindow::ExportClick);
    // A double click takes the same path as the import button. The clicked item needs no passing
    // on, because ImportClick reads the list's current row itself.
    connect(AlignmentList, &QListWidget::itemDoubleClicked, this, &LandXmlWindow::ImportClick);
}

// The open button, and beside it the file's name with the reading gauge under it.
QLayout *LandXmlWindow::createFileRow()
{
    OpenButton = Button(QStringLiteral("Button1"), QStringLiteral("打开LandXML文件(&O)"));
    FileLabel = new QLabel(QStringLiteral("未打开文件"));
    FileLabel->setObjectName(QStringLiteral("Label1"));
    // A long file name is cut at the window's edge instead of widening the window.
    FileLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    form::SetTextColour(FileLabel, form::Maroon);
    ReadProgress = new QProgressBar;
    ReadProgress->setObjectName(QStringLiteral("Gauge1"));
    ReadProgress->setAccessibleName(QStringLiteral("读取进度（Esc 停止）"));
    ReadProgress->setFixedHeight(kGaugeHeight);
    ReadProgress->setTextVisible(false);
    // Hidden until the progress hook in OpenClick first reports; a hidden widget takes no room in
    // the layout.
    ReadProgress->hide();
    auto *file = new QVBoxLayout;
    file->addWidget(FileLabel);
    file->addWidget(ReadProgress);
    auto *row = new QHBoxLayout;
    row->addWidget(OpenButton);
    row->addLayout(file, 1);
    return row;
}

QLayout *LandXmlWindow::createAlignmentList()
{
    auto *label = new QLabel(QStringLiteral("线路(&L)"));
    label->setObjectName(QStringLiteral("Label2"));
    AlignmentList = new QListWidget;
    AlignmentList->setObjectName(QStringLiteral("ListBox1"));
    // The buddy makes Alt+L, from the &L in the label, move the focus to the list.
    label->setBuddy(AlignmentList);
    // A list view takes no name from its buddy label; screen readers need one.
    AlignmentList->setAccessibleName(QStringLiteral("线路"));
    auto *column = new QVBoxLayout;
    column->addWidget(label);
    column->addWidget(AlignmentList, 1);
    return column;
}

// Import at the left, export at the right: they work in opposite directions.
QLayout *LandXmlWindow::createCommandRow()
{
    ImportButton = Button(QStringLiteral("Button2"), QStringLiteral("导入到平曲线表、竖曲线表和断链表(&I)"));
    ExportButton = Button(QStringLiteral("Button3"), QStringLiteral("导出LandXML文件(&E)"));
    auto *row = new QHBoxLayout;
    row->addWidget(ImportButton);
    row->addStretch(1);
    row->addWidget(ExportButton);
    return row;
}

QPlainTextEdit *LandXmlWindow::createReportText()
{
    ReportText = new QPlainTextEdit;
    ReportText->setObjectName(QStringLiteral("Memo1"));
    ReportText->setReadOnly(true);
    return ReportText;
}

void LandXmlWindow::OpenClick()
{
    FileDialogOptions options;
    options.filter = QStringLiteral("LandXML|*.xml");
    options.defaultSuffix = QStringLiteral("xml");
    options.mustExist = true;
    const QString file = m_dialogs.openFileName(this, options);
    if (file.isEmpty())
        return;
    // The progress hook below runs the event loop, so a second click can enter this method while
    // the first reading is still on the stack. m_reading is the flag the two calls share, and the
    // later one leaves here.
    BusyGuard busy(m_reading, OpenButton);
    if (!busy)
        return;
    // The file is read as it streams in; Esc stops the reading, and the
    // previous file stays the one to import from.
    const CancelKey cancel;
    survey::LandXmlReadHooks hooks;
    hooks.progress = [this, &cancel](qint64 done, qint64 total) {
        // The gauge counts in thousandths: 3,000,000 of 12,000,000 bytes gives 250. Multiplying
        // before dividing keeps the fraction, and the 64-bit operands leave room for the product.
        // A total of zero or less cannot be divided by, so the range 0 to 0 turns the bar into a
        // busy indicator.
        if (total > 0) {
            ReadProgress->setRange(0, 1000);
            ReadProgress->setValue(static_cast<int>(done * 1000 / total));
        } else {
            ReadProgress->setRange(0, 0);
        }
        ReadProgress->show();
        // The reading runs on the window's own thread, so without this call the bar would not
        // repaint and the Esc key would not be delivered before the check that follows.
        QCoreApplication::processEvents();
        cancel.throwIfPressed();
    };
    // A destructor does the hiding, so the gauge goes away on success, on an error and on the
    // early return after a stop alike.
    struct HideGauge {
        QProgressBar *gauge;
        ~HideGauge() { gauge->hide(); }
    } hideGauge{ReadProgress};
    try {
        // Both calls that can fail work on locals. Only when they have succeeded are m_document,
        // m_fileName and the list replaced, so a failed or stopped reading leaves the earlier file
        // and its list matching each other.
        survey::LandXmlDocument document = survey::OpenLandXmlFile(file, hooks);
        const auto list = survey::ListLandXmlAlignments(document);
        m_document = std::move(document);
        m_fileName = QFileInfo(file).fileName();
        AlignmentList->clear();
        // Counts each name first, since the first of two equal names must already show its line.
        // For A, B, A the count of A is 2, so both A entries get a line number and B gets none.
        QHash<QString, int> uses;
        for (const auto &a : list)
            ++uses[a.name];
        for (const auto &a : list) {
            // Alignments of one name are told apart by their line in the file.
            const QString where = uses.value(a.name) > 1 ? QStringLiteral("第%1行，").arg(a.line) : QString();
            // Constructing the item with the list as parent appends it and hands over ownership.
            // The items must stay in the order of the alignments, because ImportClick uses the row
            // number as the index.
            new QListWidgetItem(QStringLiteral("%1（%2%3个线元%4）")
                                    .arg(a.name, where)
                                    .arg(a.elements)
                                    .arg(a.hasProfile ? QStringLiteral("，有纵断面") : QString()),
                                AlignmentList);
        }
        // Selecting the first entry lets the import button work straight after opening.
        if (AlignmentList->count() > 0)
            AlignmentList->setCurrentRow(0);
        FileLabel->setText(QFileInfo(file).fileName());
        ReportText->setPlainText(list.isEmpty() ? QStringLiteral("文件中没有线路。")
                                                : QStringLiteral("文件中有 %1 条线路，选中一条后导入。").arg(list.size()));
    } catch (const survey::CalcError &e) {
        // A stop by Esc arrives here as an exception too. It was the user's wish, so it gets a
        // line in the report instead of an error box.
        if (cancel.pressed()) {
            ReportText->setPlainText(QStringLiteral("已停止读取 %1。").arg(QFileInfo(file).fileName()));
            return;
        }
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
    }
}

void LandXmlWindow::ImportClick()
{
    // The second test covers a file without alignments, where the list is empty and there is no
    // current row to use as an index.
    if (m_document.isEmpty() || !AlignmentList->currentItem()) {
        m_dialogs.messageBox(this, QStringLiteral("请先打开LandXML文件并选中一条线路"), survey::NoteCaption);
        return;
    }
    try {
        // The whole alignment is converted before the first table is filled, so a conversion that
        // throws leaves the tables as they were.
        const survey::LandXmlImport imp = survey::ImportLandXmlAlignment(m_document, AlignmentList->currentRow());
        survey::FillTable(m_elements, survey::ElementTableHeader(), imp.elementRows, kSpareRows);
        // The equations belong to the line just imported: a file without
        // any leaves the table empty, not holding another line's.
        survey::FillTable(m_equations, survey::EquationTableHeader(), imp.equationRows, kSpareRows);
        // Unlike the equations, a missing profile leaves the present profile table alone, and the
        // report says so.
        if (!imp.profileRows.isEmpty())
            survey::FillTable(m_profile, survey::ProfileTableHeader(), imp.profileRows, kSpareRows);
        QStringList lines;
        // The inner texts have their own %1 filled in before they are inserted as %3 and %4 of the
        // sentence.
        lines << QStringLiteral("已导入线路“%1”：%2 个线元%3%4。")
                     .arg(imp.alignmentName)
                     .arg(imp.elementRows.size())
                     .arg(imp.equationRows.isEmpty() ? QStringLiteral("，无断链")
                                                     : QStringLiteral("，%1 个断链（见断链表）").arg(imp.equationRows.size()))
                     .arg(imp.profileRows.isEmpty() ? QStringLiteral("，无纵断面，竖曲线表未改动")
                                                    : QStringLiteral("，%1 个变坡点").arg(imp.profileRows.size()));
        for (const survey::LandXmlWarning &w : imp.warnings)
            lines << QStringLiteral("注意：") + survey::LandXmlWarningText(w);
        // importRoad catches its own CalcError and returns it as a report line, so a failure there
        // does not undo or hide the import already made above.
        lines << importRoad(imp);
        ReportText->setPlainText(lines.join(QLatin1Char('\n')));
        // The callback is optional, and calling an empty std::function would throw.
        if (m_sourceNamed)
            m_sourceNamed(m_fileName);
        m_dialogs.messageBox(this, QStringLiteral("导入完成"), survey::NoteCaption);
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
    }
}

// Only the addresses are kept, so both tables must outlive this window or at least its last
// import. Until this is called, importRoad returns no lines and changes nothing.
void LandXmlWindow::setRoadTables(survey::TextTable &section, survey::TextTable &superelevation)
{
    m_roadSection = &section;
    m_roadSuperelevation = &superelevation;
}

namespace {

// Fills a table under the header row it already has.
void FillUnderHeader(survey::TextTable &table, const QList<QStringList> &rows)
{
    // The header is copied out first because FillTable writes the table anew, header included.
    QStringList header;
    for (int c = 0; c < table.columns(); ++c)
        header << table.cell(0, c);
    survey::FillTable(table, header, rows, kSpareRows);
}

} // namespace

QStringList LandXmlWindow::importRoad(const survey::LandXmlImport &alignment)
{
    if (!m_roadSection || !m_roadSuperelevation)
        return {};
    QStringList lines;
    try {
        const survey::LandXmlRoadImport road = survey::ImportLandXmlRoad(m_document, alignment);
        // With designed sections but no usable rows the table keeps its contents. The line gives
        // both counts, for instance 3 imported out of 5.
        if (road.crossSections > 0 && !road.sectionRows.isEmpty()) {
            FillUnderHeader(*m_roadSection, road.sectionRows);
            lines << QStringLiteral("设计横断面 %1 个中 %2 个导入标准横断面表。").arg(road.crossSections).arg(road.sectionsImported);
        }
        if (!road.superelevationRows.isEmpty()) {
            FillUnderHeader(*m_roadSuperelevation, road.superelevationRows);
            lines << QStringLiteral("超高 %1 处导入超高表。").arg(road.superelevationRows.size());
        }
        for (const survey::LandXmlWarning &w : road.warnings)
            lines << QStringLiteral("注意：") + survey::LandXmlWarningText(w);
    } catch (const survey::CalcError &e) {
        // Lines gathered before the failure stay in the report, and this one is added after them.
        lines << QStringLiteral("横断面和超高未导入：") + e.message();
    }
    return lines;
}

void LandXmlWindow::ExportClick()
{
    FileDialogOptions options;
    options.filter = QStringLiteral("LandXML|*.xml");
    options.defaultSuffix = QStringLiteral("xml");
    options.proposedName = QStringLiteral("平曲线");
    options.confirmOverwrite = true;
    const QString file = m_dialogs.saveFileName(this, options);
    if (file.isEmpty())
        return;
    try {
        survey::LandXmlExportOptions o;
        // Only the last suffix is dropped: "K1.main.xml" names the alignment "K1.main".
        o.alignmentName = QFileInfo(file).completeBaseName();
        o.equations = &m_equations;
        QStringList warnings;
        // The export is the argument of the save, so it finishes first: tables that cannot be
        // exported throw before SaveLandXmlFile is entered. The warnings are complete by the time
        // they are listed below.
        survey::SaveLandXmlFile(survey::ExportLandXml(m_elements, &m_profile, o, &warnings), file);
        QStringList lines{QStringLiteral("已导出到 %1。").arg(QFileInfo(file).fileName())};
        for (const QString &w : warnings)
            lines << QStringLiteral("注意：") + w;
        ReportText->setPlainText(lines.join(QLatin1Char('\n')));
        m_dialogs.messageBox(this, QStringLiteral("导出完成"), survey::NoteCaption);
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
    }
}
