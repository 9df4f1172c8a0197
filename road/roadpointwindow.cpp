/*
 * Turns a typed station and offset, or a measured X, Y and height, into results on the road body
 * and shows the cross-section there. Both commands take the same path: empty their own fields,
 * read the road tables and equations afresh, parse the inputs, compute, then fill the fields and
 * hand the section to showSection. A CalcError on the way ends in a message box. The section text
 * and plot are shared by the two commands, so they show the one run last. Apart from the commands,
 * a change in the section table or showing the window refills the list of layers.
 */
#include "road/roadpointwindow.h"
#include "road/roadsectionplot.h"
#include "road/roadwindowparts.h"
#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"

#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/line/alignment.h"
#include "core/road/roaddesign.h"
#include "core/road/roadlayer.h"
#include "core/road/roadpoint.h"
#include "core/files/texttable.h"
#include "core/stations/foundstation.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kOpeningWidth = 820;
constexpr int kOpeningHeight = 560;

// Rounds before formatting, so the text holds at most three decimals. Cross-falls and the runoff
// percentage are rounded where they are shown.
QString Number3(double v) { return survey::FormatGeneral(survey::Round3(v)); }

// Joins the tops from the second entry on with slashes: for 100, 99.96 and 99.78 only the last two
// appear. With one entry or none the text is empty, since the loop does not run.
QString LayerTops(const std::vector<double> &tops)
{
    QStringList texts;
    for (size_t i = 1; i < tops.size(); ++i)
        texts << Number3(tops[i]);
    return texts.join(QLatin1Char('/'));
}

} // namespace

// The dialogs, line, profile and the tables behind the refs are held by reference, so they must
// outlive the window. Only the two callbacks are moved in.
RoadPointWindow::RoadPointWindow(DialogService &dialogs, const survey::Alignment &line,
                                 const survey::TextTable &profile, Tables tables, EquationsSource equations,
                                 std::function<void()> showTables, QWidget *parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_line(line), m_profile(profile), m_tables(tables),
      m_equations(std::move(equations)), m_showTables(std::move(showTables))
{
    setObjectName(QStringLiteral("RoadPointWindow"));
    setWindowTitle(QStringLiteral("路基设计高程"));
    setFont(form::FormFont());

    auto *central = new QWidget;
    auto *top = new QVBoxLayout(central);
    auto *groups = new QHBoxLayout;
    // The groups create ComputeButton and MeasureButton, which are connected further down, so they
    // have to be built before the connections are made.
    groups->addWidget(createStationGroup());
    groups->addWidget(createMeasuredGroup());
    top->addLayout(groups);

    auto *sectionLabel = new QLabel(QStringLiteral("该里程横断面(&D)："));
    SectionText = new QPlainTextEdit;
    SectionText->setObjectName(QStringLiteral("SectionText"));
    SectionText->setReadOnly(true);
    SectionText->setLineWrapMode(QPlainTextEdit::NoWrap);
    sectionLabel->setBuddy(SectionText);
    top->addWidget(sectionLabel);
    auto *sectionRow = new QHBoxLayout;
    sectionRow->addWidget(SectionText, 1);
    SectionPlot = new RoadSectionPlot;
    SectionPlot->setObjectName(QStringLiteral("SectionPlot"));
    sectionRow->addWidget(SectionPlot, 1);
    // The stretch gives the section row the spare height when the window grows; the groups above
    // and the button below keep theirs.
    top->addLayout(sectionRow, 1);

    auto *bottom = new QHBoxLayout;
    TablesButton = new QPushButton(QStringLiteral("横断面、超高、加宽表(&T)..."));
    TablesButton->setObjectName(QStringLiteral("TablesButton"));
    bottom->addWidget(TablesButton);
    bottom->addStretch(1);
    top->addLayout(bottom);
    setCentralWidget(central);

    connect(ComputeButton, &QPushButton::clicked, this, &RoadPointWindow::ComputeClick);
    connect(MeasureButton, &QPushButton::clicked, this, &RoadPointWindow::MeasureClick);
    // A layer added to the pavement is offered once the table's edit is done:
    // a table loaded row by row is read again once, not at every row.
    const QAbstractItemModel *sectionTable = &m_tables.section;
    // These four signals cover a reset, an edited cell, and added or removed rows. They only keep
    // the layer list current; the commands read the tables themselves and do not depend on them.
    connect(sectionTable, &QAbstractItemModel::modelReset, this, &RoadPointWindow::refreshLayerChoiceSoon);
    connect(sectionTable, &QAbstractItemModel::dataChanged, this, &RoadPointWindow::refreshLayerChoiceSoon);
    connect(sectionTable, &QAbstractItemModel::rowsInserted, this, &RoadPointWindow::refreshLayerChoiceSoon);
    connect(sectionTable, &QAbstractItemModel::rowsRemoved, this, &RoadPointWindow::refreshLayerChoiceSoon);
    connect(TablesButton, &QPushButton::clicked, this, [this] {
        // The callback may be empty, and calling an empty std::function throws, so the button then
        // does nothing.
        if (m_showTables)
            m_showTables();
    });
    resize(kOpeningWidth, kOpeningHeight);
    form::CentreWhenFirstShown(this);
}

QGroupBox *RoadPointWindow::createStationGroup()
{
    auto *box = new QGroupBox(QStringLiteral("里程和偏距"));
    box->setObjectName(QStringLiteral("StationGroup"));
    auto *form = new QFormLayout(box);
    // The station and offset start with example values, so the window can compute before anything
    // is typed. The result fields further down are read-only.
    StationEdit = LabelledField(form, QStringLiteral("StationEdit"), QStringLiteral("里程(&K)"), false, QStringLiteral("150"));
    OffsetEdit = LabelledField(form, QStringLiteral("OffsetEdit"), QStringLiteral("偏距，左负右正(&F)"), false, QStringLiteral("-3.5"));
    ComputeButton = new QPushButton(QStringLiteral("计算(&C)"));
    ComputeButton->setObjectName(QStringLiteral("ComputeButton"));
    form->addRow(ComputeButton);
    PointXEdit = LabelledField(form, QStringLiteral("PointXEdit"), QStringLiteral("X坐标"), true);
    PointYEdit = LabelledField(form, QStringLiteral("PointYEdit"), QStringLiteral("Y坐标"), true);
    PartEdit = LabelledField(form, QStringLiteral("PartEdit"), QStringLiteral("所在部位"), true);
    HeightEdit = LabelledField(form, QStringLiteral("HeightEdit"), QStringLiteral("设计高程"), true);
    FallEdit = LabelledField(form, QStringLiteral("FallEdit"), QStringLiteral("横坡(%)"), true);
    LayersEdit = LabelledField(form, QStringLiteral("LayersEdit"), QStringLiteral("结构层顶高程"), true);
    return box;
}

QGroupBox *RoadPointWindow::createMeasuredGroup()
{
    auto *box = new QGroupBox(QStringLiteral("实测点"));
    box->setObjectName(QStringLiteral("MeasuredGroup"));
    auto *form = new QFormLayout(box);
    MeasuredXEdit = LabelledField(form, QStringLiteral("MeasuredXEdit"), QStringLiteral("实测X(&X)"), false);
    MeasuredYEdit = LabelledField(form, QStringLiteral("MeasuredYEdit"), QStringLiteral("实测Y(&Y)"), false);
    MeasuredHEdit = LabelledField(form, QStringLiteral("MeasuredHEdit"), QStringLiteral("实测高程(&H)"), false);
    LayerBox = new QComboBox;
    LayerBox->setObjectName(QStringLiteral("LayerBox"));
    auto *layerLabel = new QLabel(QStringLiteral("对比层位(&L)"));
    layerLabel->setBuddy(LayerBox);
    form->addRow(layerLabel, LayerBox);
    // Zero layers leaves just the surface and the formation in the list. LayerBox must already
    // exist here, as fillLayerChoice reads its current choice first.
    fillLayerChoice(0); // the tables are read once the window is shown
    MeasureButton = new QPushButton(QStringLiteral("反算(&M)"));
    MeasureButton->setObjectName(QStringLiteral("MeasureButton"));
    form->addRow(MeasureButton);
    FoundStationEdit = LabelledField(form, QStringLiteral("FoundStationEdit"), QStringLiteral("里程"), true);
    FoundOffsetEdit = LabelledField(form, QStringLiteral("FoundOffsetEdit"), QStringLiteral("偏距"), true);
    FoundPartEdit = LabelledField(form, QStringLiteral("FoundPartEdit"), QStringLiteral("所在部位"), true);
    FoundHeightEdit = LabelledField(form, QStringLiteral("FoundHeightEdit"), QStringLiteral("设计高程"), true);
    CutFillEdit = LabelledField(form, QStringLiteral("CutFillEdit"), QStringLiteral("填挖"), true);
    return box;
}

void RoadPointWindow::refreshLayerChoice()
{
    // Reset before the read, not after it: if the tables fail to read, a later edit can still
    // schedule another refresh.
    m_layerRefreshPending = false;
    try {
        // Needed only to read the tables; the layer count is all that is kept from this read.
        survey::StationEquations equations;
        fillLayerChoice(survey::MostRoadLayers(readRoad(equations)));
    } catch (const survey::CalcError &) {
        // Kept as they are until the tables read again.
    }
}

void RoadPointWindow::refreshLayerChoiceSoon()
{
    // The first signal of a burst sets the flag and the rest return here: twenty rows inserted one
    // by one cause a single read of the tables.
    if (m_layerRefreshPending)
        return;
    m_layerRefreshPending = true;
    // A zero timer fires once control is back in the event loop. With the window as context
    // object, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, &RoadPointWindow::refreshLayerChoice);
}

void RoadPointWindow::fillLayerChoice(int layers)
{
    // Each entry holds what ReadRoadLayer reads; the surface, nothing.
    const QString chosen = LayerBox->currentData().toString();
    // Clearing loses the current choice, so its data was taken beforehand. The data is compared
    // rather than the index, because the formation's index moves with the number of layers.
    LayerBox->clear();
    LayerBox->addItem(QStringLiteral("路面"), QString());
    // Numbering starts at 2, because the surface entry stands for the first layer. With layers = 4
    // the list is the surface, layers 2, 3 and 4, then the formation; with 0 or 1 the loop adds
    // nothing.
    for (int k = 2; k <= layers; ++k)
        LayerBox->addItem(QStringLiteral("第%1层").arg(k), QString::number(k));
    LayerBox->addItem(QStringLiteral("路床"), QStringLiteral("路床"));
    // findData gives -1 when the choice is no longer offered, for example layer 4 after the
    // pavement shrank to 3, and max turns that into index 0, the surface.
    LayerBox->setCurrentIndex(std::max(0, LayerBox->findData(chosen)));
}

void RoadPointWindow::showEvent(QShowEvent *event)
{
    // Refilled before the window appears, and directly rather than through the timer, so the list
    // is current at first sight.
    refreshLayerChoice();
    QMainWindow::showEvent(event);
}

// Callers pass a default-constructed equations object and use it afterwards to convert stations,
// so this must run before any station is read or displayed.
survey::RoadDesign RoadPointWindow::readRoad(survey::StationEquations &equations) const
{
    return ReadRoadTables(m_tables, m_equations, equations);
}

// The offset and height place the point in the plot: ComputeClick passes the design height,
// MeasureClick the measured one, which can lie off the surface.
void RoadPointWindow::showSection(const survey::RoadSectionAt &section, const survey::RoadDesign &road,
                                  double offset, double height)
{
    QStringList lines;
    lines << QStringLiteral("里程 %1，纵断面高程 %2").arg(road.stationText(section.station), Number3(section.profileHeight));
    for (const survey::SideAt *side : {&section.left, &section.right}) {
        // All values go into one arg call, which replaces the markers in a single pass, so a
        // percent sign followed by a digit in a part name is not taken for a marker. The widening
        // bracket appears only for a positive widening.
        for (const survey::PartAt &p : side->parts)
            lines << QStringLiteral("%1侧 %2：宽 %3%4，横坡 %5%，内边 %6，外边 %7")
                         .arg(survey::RoadSideText(side->side), p.name, Number3(p.width),
                              p.widening > 0 ? QStringLiteral("（加宽 %1）").arg(Number3(p.widening)) : QString(),
                              survey::FormatGeneral(survey::RoundDigits(p.crossFall, 3)), Number3(p.innerHeight),
                              Number3(p.outerHeight));
    }
    // Row 0 or less means no superelevation row to report, and the line is left out. The progress
    // is a fraction: 0.375 is shown as 37.5%.
    if (section.superelevationRow > 0)
        lines << QStringLiteral("超高表第%1行，渐变 %2%").arg(section.superelevationRow)
                     .arg(survey::FormatGeneral(survey::RoundDigits(section.runoffProgress * 100, 1)));
    SectionText->setPlainText(lines.join(QLatin1Char('\n')));
    // The first text line, with the station and profile height, doubles as the plot's caption, so
    // it must stay first in the list.
    SectionPlot->setSection(section, offset, height, lines.first());
}

void RoadPointWindow::clearResults(std::initializer_list<QLineEdit *> fields)
{
    for (QLineEdit *field : fields)
        field->clear();
    // The section goes too, even if the other command drew it; that command's own fields stay
    // filled.
    SectionText->clear();
    SectionPlot->clear();
}

void RoadPointWindow::ComputeClick()
{
    clearResults({PointXEdit, PointYEdit, PartEdit, HeightEdit, FallEdit, LayersEdit});
    try {
        survey::StationEquations equations;
        const survey::RoadDesign road = readRoad(equations);
        // The typed station is a displayed one: it is read with the equations that readRoad has
        // just filled in, then converted to the internal station the computation uses.
        const double station = equations.toInternal(equations.read(StationEdit->text()));
        const double offset = survey::ParseNumber(OffsetEdit->text());
        // Everything that can fail on the inputs comes before the first setText, so an error
        // leaves the fields empty, not half filled.
        const survey::RoadStationPoint r = survey::RoadPointAt(m_line, m_profile, road, station, offset);
        PointXEdit->setText(Number3(r.x));
        PointYEdit->setText(Number3(r.y));
        PartEdit->setText(survey::RoadSideText(r.point.side) + QStringLiteral("侧") + r.point.partName);
        HeightEdit->setText(Number3(r.point.designHeight));
        FallEdit->setText(survey::FormatGeneral(survey::RoundDigits(r.point.crossFall, 3)));
        LayersEdit->setText(LayerTops(r.point.layerTops));
        showSection(r.section, road, offset, r.point.designHeight);
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), QStringLiteral("错误"));
    }
}

void RoadPointWindow::MeasureClick()
{
    clearResults({FoundStationEdit, FoundOffsetEdit, FoundPartEdit, FoundHeightEdit, CutFillEdit});
    try {
        survey::StationEquations equations;
        const survey::RoadDesign road = readRoad(equations);
        const double x = survey::ParseNumber(MeasuredXEdit->text());
        const double y = survey::ParseNumber(MeasuredYEdit->text());
        const double h = survey::ParseNumber(MeasuredHEdit->text());
        const survey::MeasuredRoadPoint m = survey::MeasureRoadPoint(m_line, m_profile, road, x, y, h);
        const QString layerText = LayerBox->currentData().toString();
        // The surface entry holds an empty text and becomes no layer at all; other entries, such
        // as "2", are parsed into one.
        const std::optional<survey::RoadLayer> layer =
            layerText.isEmpty() ? std::nullopt : std::optional(survey::ReadRoadLayer(layerText));
        const survey::LayerCutFill judged = survey::CutFillAgainst(m, layer);
        // The inverse gives an internal station, so it is turned back into displayed text with the
        // equations of this same read.
        FoundStationEdit->setText(survey::FoundStationText(equations, m.inverse.station));
        FoundOffsetEdit->setText(Number3(m.point.offset));
        FoundPartEdit->setText(survey::RoadSideText(m.point.side) + QStringLiteral("侧") + m.point.partName);
        // This is the height of the chosen layer, the one the cut or fill is judged against, so it
        // differs from the surface height when a deeper layer is selected.
        FoundHeightEdit->setText(Number3(judged.design));
        CutFillEdit->setText(survey::CutFillText(judged.fill));
        showSection(m.section, road, m.point.offset, h);
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), QStringLiteral("错误"));
    }
}
