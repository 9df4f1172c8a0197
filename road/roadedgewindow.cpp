/*
 * Lets the user choose stations, by interval over a range or as a typed list, and writes a row of
 * edge stake offsets, coordinates and heights for each into a workbook. The constructor and
 * createStationGroup only build the controls; the work happens in OutputClick. That reads the road
 * tables and station equations afresh, turns every station into an internal one, and hands
 * RunStationBatch a row count with a function that computes a row when asked. Input and
 * calculation failures arrive as CalcError and are reported in one place.
 */
#include "road/roadedgewindow.h"
#include "road/roadwindowparts.h"
#include "widgets/busyguard.h"
#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"
#include "widgets/stationbatch.h"

#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/line/alignment.h"
#include "core/line/inverse.h"
#include "core/road/edgestakes.h"
#include "core/road/roaddesign.h"
#include "core/stations/stationbatch.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

constexpr int kOpeningWidth = 520;
constexpr int kOpeningHeight = 420;

// The internal station a station text means, a K-text or metres, as the other
// road windows read theirs (an empty table reads both forms too).
double InternalStation(const survey::StationEquations &equations, const QString &text)
{
    return equations.toInternal(equations.read(text));
}

// The internal station a range field means: blank is the line's end.
double RangeStation(const survey::StationEquations &equations, const QLineEdit *edit, double lineEnd)
{
    // A field holding only spaces counts as blank too, so lineEnd, already an internal station, is
    // returned without passing through the equations.
    return edit->text().trimmed().isEmpty() ? lineEnd : InternalStation(equations, edit->text());
}

} // namespace

RoadEdgeWindow::RoadEdgeWindow(DialogService &dialogs, automation::Spreadsheet &excel, const survey::Alignment &line,
                               const survey::TextTable &profile, RoadTableRefs tables,
                               survey::EquationSource equations, QWidget *parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_excel(excel), m_line(line), m_profile(profile), m_tables(tables),
      m_equations(std::move(equations))
{
    setObjectName(QStringLiteral("RoadEdgeWindow"));
    setWindowTitle(QStringLiteral("逐桩边桩坐标、高程表"));
    setFont(form::FormFont());

    auto *central = new QWidget;
    auto *top = new QVBoxLayout(central);
    // The station group has the stretch, so extra window height goes to it and, through its own
    // layout, to the station list.
    top->addWidget(createStationGroup(), 1);
    auto *note = new QLabel(QStringLiteral("每个里程一行：左侧由外向内各部位外边的偏距、X、Y、设计高程，"
                                           "中桩X、Y、设计高程，右侧由内向外各部位外边。"));
    note->setObjectName(QStringLiteral("NoteLabel"));
    note->setWordWrap(true);
    top->addWidget(note);
    auto *bottom = new QHBoxLayout;
    OutputButton = new QPushButton(QStringLiteral("输出到Excel(&O)"));
    OutputButton->setObjectName(QStringLiteral("OutputButton"));
    bottom->addWidget(OutputButton);
    Gauge = form::Gauge(central, QStringLiteral("Gauge"));
    bottom->addWidget(Gauge, 1);
    top->addLayout(bottom);
    setCentralWidget(central);

    connect(OutputButton, &QPushButton::clicked, this, &RoadEdgeWindow::OutputClick);
    resize(kOpeningWidth, kOpeningHeight);
    form::CentreWhenFirstShown(this);
}

// Builds both ways of choosing stations in one box. All the inputs stay enabled whichever is
// picked; OutputClick reads just the ones belonging to the checked button.
QGroupBox *RoadEdgeWindow::createStationGroup()
{
    auto *box = new QGroupBox(QStringLiteral("里程"));
    box->setObjectName(QStringLiteral("StationGroup"));
    auto *layout = new QVBoxLayout(box);
    ByIntervalButton = new QRadioButton(QStringLiteral("按间距(&I)"));
    ByIntervalButton->setObjectName(QStringLiteral("ByIntervalButton"));
    ByIntervalButton->setChecked(true);
    layout->addWidget(ByIntervalButton);
    auto *form = new QFormLayout;
    FromEdit = LabelledField(form, QStringLiteral("FromEdit"), QStringLiteral("起点里程(&S)"), false);
    FromEdit->setPlaceholderText(QStringLiteral("空：线路起点"));
    ToEdit = LabelledField(form, QStringLiteral("ToEdit"), QStringLiteral("终点里程(&E)"), false);
    ToEdit->setPlaceholderText(QStringLiteral("空：线路终点"));
    IntervalEdit = LabelledField(form, QStringLiteral("IntervalEdit"), QStringLiteral("间距(&D)"), false, QStringLiteral("20"));
    layout->addLayout(form);
    ByListButton = new QRadioButton(QStringLiteral("按里程列表(&L)"));
    ByListButton->setObjectName(QStringLiteral("ByListButton"));
    layout->addWidget(ByListButton);
    auto *listLabel = new QLabel(QStringLiteral("里程，以换行、逗号或空格分隔(&K)："));
    StationList = new QPlainTextEdit;
    StationList->setObjectName(QStringLiteral("StationList"));
    // Tab moves on to the next control instead of entering a tab character into the list.
    StationList->setTabChangesFocus(true);
    listLabel->setBuddy(StationList);
    layout->addWidget(listLabel);
    layout->addWidget(StationList, 1);
    // The group keeps the two choices exclusive, so checking one from code unchecks the other, and
    // OutputClick needs to test ByIntervalButton alone.
    auto *group = new QButtonGroup(box);
    group->addButton(ByIntervalButton);
    group->addButton(ByListButton);
    // Typing into the list picks it.
    connect(StationList, &QPlainTextEdit::textChanged, this, [this] {
        // Emptying the list does not switch back to the interval; that choice stays with the user.
        if (!StationList->toPlainText().trimmed().isEmpty())
            ByListButton->setChecked(true);
    });
    return box;
}

void RoadEdgeWindow::OutputClick()
{
    // The guard tests false while an earlier click's run still holds m_running, so a second click
    // leaves without starting another.
    BusyGuard busy(m_running, OutputButton);
    if (!busy)
        return;
    try {
        // Filled by ReadRoadTables, so it must be read before any station text below is converted.
        survey::StationEquations equations;
        const survey::RoadDesign road = ReadRoadTables(m_tables, m_equations, equations);
        // Checked before the range is read, because the blank range fields ask for the first and
        // last elements, which an empty line does not have.
        if (m_line.count() == 0)
            throw survey::CalcError(survey::EmptyElementTableText);
        const survey::EdgeStakeLayout layout = survey::EdgeStakeLayoutOf(road);
        // With equations the stations are written as K-texts and a remark column is added; without
        // them they are plain metres. The header and every row test this same flag, which keeps
        // their columns in step.
        const bool remarks = !equations.empty();
        const auto notation = remarks ? survey::StationNotation::KText : survey::StationNotation::Metres;

        // The run: a batch by interval across the equations, or the list's stations.
        std::optional<survey::StationBatch> run;
        std::vector<survey::BatchStation> listed;
        if (ByIntervalButton->isChecked()) {
            // Elements are numbered from 1, so the last one is element(count()).
            const double from = RangeStation(equations, FromEdit, m_line.element(1).startStation);
            const double to = RangeStation(equations, ToEdit, m_line.element(m_line.count()).endStation);
            run.emplace(equations, from, to, survey::ParseNumber(IntervalEdit->text()));
        } else {
            // Runs of blanks, line breaks and both comma forms count as one separator: "100,
            // 200，300" gives three stations. A station text must not hold a space itself, since
            // "K1 +100" would be split in two.
            static const QRegularExpression separators(QStringLiteral("[\\s,，]+"));
            for (const QString &text : StationList->toPlainText().split(separators, Qt::SkipEmptyParts)) {
                const double internal = InternalStation(equations, text);
                // Stations keep the order in which they were typed, and a repeated one gives a
                // repeated row. A text that cannot be read throws here, before any row is
                // computed.
                listed.push_back({internal, equations.toDisplayed(internal), -1});
            }
            // Reached with a list of nothing but separators as well, since empty parts are
            // skipped.
            if (listed.empty())
                throw survey::CalcError(QStringLiteral("里程列表为空"));
        }

        StationBatch batch;
        batch.header = QStringList{QStringLiteral("里程")} + survey::EdgeStakeHeader(layout);
        if (remarks)
            batch.header << QStringLiteral("备注");
        // Exactly one source is in use: run for the interval, or listed when run is empty.
        batch.rowCount = run ? run->count() : static_cast<std::int64_t>(listed.size());
        // Captures the locals of this block by reference, so the batch must not be run after the
        // block ends. Each row is computed from its index alone and does not depend on the rows
        // before it.
        batch.rowAt = [&](std::int64_t k) {
            const survey::BatchStation s = run ? run->at(k) : listed[static_cast<size_t>(k)];
            const survey::EdgeStakeRow row = survey::EdgeStakesAt(m_line, m_profile, road, layout, s.internal);
            QStringList texts = QStringList{survey::BatchStationText(equations, s, notation)} + survey::EdgeStakeTexts(row);
            if (remarks)
                texts << survey::BatchStationRemark(equations, s);
            return texts;
        };
        // A run that reports false ends the command without the completion message.
        if (!RunStationBatch({m_excel, m_dialogs, Gauge, GaugeShown::WithRange, this}, batch))
            return;
    } catch (const survey::CalcError &e) {
        // The failure may come in the middle of a run with the gauge showing, so it is hidden
        // before the message box appears.
        Gauge->hide();
        m_dialogs.messageBox(this, e.message(), QStringLiteral("错误"));
        return;
    }
    m_dialogs.message(QStringLiteral("边桩计算完成"));
    // Set back to zero so that the gauge does not show this run's progress when it next appears.
    Gauge->setValue(0);
    Gauge->hide();
}
