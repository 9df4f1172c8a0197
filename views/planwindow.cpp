/*
 * Shows the centre line in a zoomable canvas beside a list of continuity findings, and exports the
 * drawing as PNG, PDF or DXF. The window writes findings, equations, side distances and the
 * measured point into the canvas's overlay; painting, fitting, hit-testing and the exports all
 * read that one overlay. A change of the element table or the equations goes through refresh(),
 * while the side distances and the measured point only update their own fields and repaint. A
 * finding's index ties together its list row, its mark on the plan and the selection.
 */
#include "views/planwindow.h"

#include "views/findingtext.h"
#include "views/planexport.h"
#include "views/drawingequations.h"
#include "views/refreshonchange.h"

#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"
#include "widgets/parametertable.h"

#include "core/base/calcerror.h"
#include "core/designdata/exampletables.h"
#include "core/line/inverse.h"
#include "core/stations/drawingstations.h"
#include "core/base/messages.h"
#include "core/base/numberformat.h"
#include "core/files/texttable.h"

#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Width of the findings column, pixels.
constexpr int kSideWidth = 280;
// Size the window opens at, pixels.
constexpr int kStartWidth = 1100;
constexpr int kStartHeight = 700;
// Label font of the drawing, pixels.
constexpr int kDrawingFontPx = 12;
// How near a click must come to a finding's mark, pixels.
constexpr double kFindingReachPx = 12;

// How far outside the line's box a foot point may lie, metres (rounding of its texts).
constexpr double kFootReachM = 1;


// Gives 0 for a missing edit, for text that is no number and for infinite values, and PaintPlan
// draws no side line at 0. The sign is dropped because PaintPlan itself negates the left distance:
// "-12.5" gives 12.5, so a minus typed by the user cannot move a line to the other side.
double DistanceOrZero(const QLineEdit *edit)
{
    double v = 0;
    if (!edit || !survey::TryParseNumber(edit->text(), v) || !std::isfinite(v))
        return 0;
    return std::fabs(v);
}

// A point of the plan (easting, northing) as the surveyor's X and Y.
QString CoordinatesText(const QPointF &world)
{
    // Plan points carry the easting in x() and the northing in y(), so the two are swapped here:
    // the point (500, 3000) reads "X=3000.000  Y=500.000".
    return QStringLiteral("X=%1  Y=%2").arg(world.y(), 0, 'f', 3).arg(world.x(), 0, 'f', 3);
}

} // namespace

PlanCanvas::PlanCanvas(const survey::SampledLine &line, QWidget *parent) : ZoomCanvas(parent), m_line(line)
{
    setObjectName(QStringLiteral("Image1"));
    // The size is set in pixels on the widget's own font, which both fitMargins() and
    // paintContent() use, so the room measured for labels matches the labels drawn.
    QFont f = font();
    f.setPixelSize(kDrawingFontPx);
    setFont(f);
}

std::optional<QRectF> PlanCanvas::worldBounds() const
{
    if (m_line.elements().empty())
        return std::nullopt;
    return m_line.bounds();
}

// The reach depends on the equations in the overlay, since break labels can be longer than station
// labels. Set the equations before a refit, as refresh() does.
QMarginsF PlanCanvas::fitMargins() const
{
    const double reach = views::LabelReachPx(font(), m_line, m_overlay.equations);
    return {reach, reach, reach, reach};
}

void PlanCanvas::paintContent(QPainter &painter)
{
    painter.setFont(font());
    views::PaintPlan(painter, m_line, viewport(), m_overlay);
}

// Returns the first finding in list order whose mark is within reach, or -1. The distance is taken
// on screen, so the reach is the same at every zoom: with a mark at (100, 100), a click at (107,
// 109) is 11.4 pixels away and hits, one at (109, 109) is 12.7 away and misses. Findings without a
// place have no mark and are skipped.
int PlanCanvas::findingAt(const QPointF &screen) const
{
    for (qsizetype i = 0; i < m_overlay.findings.size(); ++i) {
        const survey::ContinuityFinding &f = m_overlay.findings[i];
        if (!f.hasPlace)
            continue;
        const QPointF d = viewport().toScreen(f.x, f.y) - screen;
        if (std::hypot(d.x(), d.y()) <= kFindingReachPx)
            return static_cast<int>(i);
    }
    return -1;
}

PlanWindow::PlanWindow(DialogService &dialogs, ParameterTable &elementGrid, QLineEdit *leftDistance,
                       QLineEdit *rightDistance, QLabel *fileLabel, QWidget *parent)
    : QWidget(parent, Qt::Window), m_dialogs(dialogs), m_grid(elementGrid), m_leftDistance(leftDistance),
      m_rightDistance(rightDistance), m_fileLabel(fileLabel), m_line(elementGrid.table()),
      m_alignment(elementGrid.table())
{
    setObjectName(QStringLiteral("FormPlan"));
    setWindowTitle(QStringLiteral("线路平面图"));
    setFont(form::FormFont());
    resize(kStartWidth, kStartHeight);
    form::CentreWhenFirstShown(this);

    Canvas = new PlanCanvas(m_line, this);
    Canvas->setToolTip(QStringLiteral("滚轮缩放，拖动平移，Home键显示全图"));
    auto *top = new QHBoxLayout;
    top->addWidget(Canvas, 1);
    top->addWidget(createFindingsPanel());
    auto *all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addLayout(createBottomRow());

    // The buttons and the list exist only once createFindingsPanel() and createBottomRow() have
    // run, so the connections must stay below the layout code.
    connect(FitButton, &QPushButton::clicked, this, &PlanWindow::FitClick);
    connect(RecheckButton, &QPushButton::clicked, this, &PlanWindow::RecheckClick);
    connect(ExportButton, &QPushButton::clicked, this, &PlanWindow::ExportClick);
    connect(FindingList, &QListWidget::itemActivated, this, &PlanWindow::FindingChosen);
    connect(FindingList, &QListWidget::itemClicked, this, &PlanWindow::FindingChosen);
    connectCanvas();

    views::RefreshOnChange(elementGrid.table(), this, [this] { refresh(); });
    for (QLineEdit *e : {leftDistance, rightDistance})
        if (e)
            connect(e, &QLineEdit::textChanged, this, &PlanWindow::sideDistancesChanged);
    // textChanged reports later edits only, so the texts already in the edits are read once here.
    sideDistancesChanged();
    refresh();
}

// The continuity findings beside the plan, with the limits they are checked
// against; the column keeps its width as the window grows.
QWidget *PlanWindow::createFindingsPanel()
{
    auto *label = new QLabel(QStringLiteral("连续性检查(&L)"));
    label->setObjectName(QStringLiteral("Label1"));
    FindingList = new QListWidget;
    FindingList->setObjectName(QStringLiteral("ListBox1"));
    FindingList->setWordWrap(true);
    label->setBuddy(FindingList);
    // A list view takes no name from its buddy label; screen readers need one.
    FindingList->setAccessibleName(QStringLiteral("连续性检查"));
    auto *panel = new QWidget(this);
    panel->setFixedWidth(kSideWidth);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(label);
    column->addWidget(FindingList, 1);
    column->addLayout(createLimitsRow());
    RecheckButton = new QPushButton(QStringLiteral("重新检查"));
    RecheckButton->setObjectName(QStringLiteral("Button2"));
    column->addWidget(RecheckButton);
    return panel;
}

QLayout *PlanWindow::createLimitsRow()
{
    auto *row = new QHBoxLayout;
    const auto limit = [row](const QString &labelName, const QString &text, const QString &editName,
                             const QString &value) {
        auto *label = new QLabel(text);
        label->setObjectName(labelName);
        auto *edit = new QLineEdit(value);
        edit->setObjectName(editName);
        label->setBuddy(edit);
        row->addWidget(label);
        row->addWidget(edit);
        return edit;
    };
    // The two limit edits are not connected to anything: a changed limit counts from the next
    // refresh(), which the recheck button or a table change starts.
    SeamLimitEdit = limit(QStringLiteral("Label2"), QStringLiteral("接缝限差(mm)"), QStringLiteral("Edit1"),
                          QStringLiteral("5"));
    KinkLimitEdit = limit(QStringLiteral("Label3"), QStringLiteral("折角限差(秒)"), QStringLiteral("Edit2"),
                          QStringLiteral("10"));
    return row;
}

// Fit, the sheet and export of the drawing, and the readout under the mouse.
QLayout *PlanWindow::createBottomRow()
{
    FitButton = new QPushButton(QStringLiteral("全图"));
    FitButton->setObjectName(QStringLiteral("Button1"));
    auto *sheetLabel = new QLabel(QStringLiteral("图纸"));
    sheetLabel->setObjectName(QStringLiteral("Label4"));
    SheetBox = new QComboBox;
    SheetBox->setObjectName(QStringLiteral("ComboBox1"));
    SheetBox->addItems({QStringLiteral("A3横向"), QStringLiteral("A4横向")});
    sheetLabel->setBuddy(SheetBox);
    ExportButton = new QPushButton(QStringLiteral("导出图形"));
    ExportButton->setObjectName(QStringLiteral("Button3"));
    ReadoutLabel = new QLabel;
    ReadoutLabel->setObjectName(QStringLiteral("Label5"));
    ReadoutLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *row = new QHBoxLayout;
    row->addWidget(FitButton);
    row->addWidget(sheetLabel);
    row->addWidget(SheetBox);
    row->addWidget(ExportButton);
    row->addWidget(ReadoutLabel, 1);
    return row;
}

// The coordinates follow the mouse at once; the station waits until it rests.
void PlanWindow::connectCanvas()
{
    ReadoutTimer = new QTimer(this);
    ReadoutTimer->setObjectName(QStringLiteral("Timer1"));
    // Each mouse move restarts the single shot, so the inverse search in ShowReadout() runs once
    // the pointer has rested for ReadoutDelayMs, not on every move.
    ReadoutTimer->setSingleShot(true);
    ReadoutTimer->setInterval(ReadoutDelayMs);
    connect(Canvas, &ZoomCanvas::clicked, this, &PlanWindow::canvasClicked);
    connect(Canvas, &ZoomCanvas::pointerMoved, this, [this](const QPointF &world) {
        m_readoutAt = world;
        ReadoutLabel->setText(CoordinatesText(world));
        ReadoutTimer->start();
    });
    connect(ReadoutTimer, &QTimer::timeout, this, [this] { ShowReadout(m_readoutAt); });
}

// Rebuilds all that depends on the element table, the limits and the equations. The overlay is
// filled first, because the measured point's check and the refit at the end work from the new
// state.
void PlanWindow::refresh()
{
    survey::ContinuityLimits limits;
    double v = 0;
    // Text that is no number, or a negative one, leaves the default of ContinuityLimits in place;
    // 0 is accepted as a limit.
    if (survey::TryParseNumber(SeamLimitEdit->text(), v) && v >= 0)
        limits.positionMm = v;
    if (survey::TryParseNumber(KinkLimitEdit->text(), v) && v >= 0)
        limits.azimuthSeconds = v;
    views::PlanOverlay &overlay = Canvas->overlay();
    overlay.findings = survey::CheckElementTable(m_grid.table(), limits);
    // The findings have just been replaced, so an old index could mark an unrelated one.
    overlay.selectedFinding = -1;
    QString why;
    overlay.equations = views::DrawingEquations(m_equations, why);
    views::ShowEquationMessage(*ReadoutLabel, why);

    // Row i of the list must stay finding i of the overlay: FindingChosen() and canvasClicked()
    // use the one as the index of the other.
    views::ListFindings(*FindingList, overlay.findings, survey::ElementTableHeader());
    ShowMeasuredPoint();
    Canvas->refit();
    Canvas->update();
}

void PlanWindow::setEquations(survey::EquationSource source, const QAbstractItemModel &table)
{
    m_equations = std::move(source);
    views::RefreshOnChange(table, this, [this] { refresh(); });
    refresh();
}

// Side distances change neither the findings nor the fit margins, so a repaint is enough.
void PlanWindow::sideDistancesChanged()
{
    Canvas->overlay().leftDistance = DistanceOrZero(m_leftDistance);
    Canvas->overlay().rightDistance = DistanceOrZero(m_rightDistance);
    Canvas->update();
}

void PlanWindow::setMeasuredPointSource(std::function<std::optional<views::MeasuredPoint>()> source)
{
    m_measuredSource = std::move(source);
    ShowMeasuredPoint();
}

void PlanWindow::ShowMeasuredPoint()
{
    std::optional<views::MeasuredPoint> m = m_measuredSource ? m_measuredSource() : std::nullopt;
    // A foot that is not on this line belongs to another table (the tunnel
    // window runs the inverse search on its section outline too).
    const QRectF near = m_line.bounds().adjusted(-kFootReachM, -kFootReachM, kFootReachM, kFootReachM);
    // The box has eastings in x and northings in y, hence footY before footX. With 1 m of room, a
    // foot 0.4 m outside the box is kept and one 3 m outside is dropped. Only the foot is tested,
    // as the measured point itself may lie far from the line.
    if (m && (m_line.elements().empty() || !near.contains(QPointF(m->footY, m->footX))))
        m.reset();
    Canvas->overlay().measured = m;
    Canvas->update();
}

void PlanWindow::FitClick() { Canvas->fit(); }

void PlanWindow::RecheckClick() { refresh(); }

// Marks the finding, centres the view on it at the current scale and selects its cell in the
// element table. A finding without a place leaves the view where it is but still selects its cell.
void PlanWindow::FindingChosen()
{
    const int i = FindingList->currentRow();
    views::PlanOverlay &overlay = Canvas->overlay();
    if (i < 0 || i >= overlay.findings.size())
        return;
    overlay.selectedFinding = i;
    const survey::ContinuityFinding &f = overlay.findings[i];
    if (f.hasPlace) {
        CanvasViewport v = Canvas->viewport();
        v.centreE = f.y;
        v.centreN = f.x;
        Canvas->setViewport(v);
    }
    Canvas->update();
    m_grid.selectCell(f.row, f.column);
}

void PlanWindow::canvasClicked(const QPointF &screen)
{
    const int i = Canvas->findingAt(screen);
    if (i < 0)
        return;
    FindingList->setCurrentRow(i);
    // setCurrentRow() emits neither itemClicked nor itemActivated, so the choice is carried out by
    // a direct call.
    FindingChosen();
}

// Replaces the bare coordinates with station, offset and coordinates. Beside the line's ends or
// with an empty table there is no station, and a fixed text stands in for it.
void PlanWindow::ShowReadout(const QPointF &world)
{
    const QString coords = CoordinatesText(world);
    try {
        const survey::InverseResult r = survey::InverseStation(m_alignment, world.y(), world.x());
        if (r.emptyTable || r.side == survey::LineSide::Outside) {
            ReadoutLabel->setText(coords + QStringLiteral("  ") + survey::OutsideLineText);
            return;
        }
        ReadoutLabel->setText(
            QStringLiteral("%1  %2  %3")
                .arg(survey::DrawingStationLabel(Canvas->overlay().equations, r.station, 3), r.texts.offset, coords));
    } catch (const survey::CalcError &) {
        ReadoutLabel->setText(coords); // the findings list names the cell that stops the search
    }
}

void PlanWindow::ExportClick()
{
    if (m_line.elements().empty()) {
        m_dialogs.messageBox(this, QStringLiteral("没有可以画出的线元"), survey::ErrorCaption);
        return;
    }
    FileDialogOptions options;
    options.filter = views::DrawingFileFilter;
    options.defaultSuffix = QStringLiteral("dxf");
    options.proposedName = QStringLiteral("线路平面图");
    options.confirmOverwrite = true;
    const QString path = m_dialogs.saveFileName(this, options);
    if (path.isEmpty())
        return;
    // The suffix of the chosen path decides the format, in either case of letters; anything but
    // png and pdf is written as DXF. Only the PNG takes the current viewport.
    const QString suffix = QFileInfo(path).suffix().toLower();
    try {
        if (suffix == QLatin1String("png")) {
            views::ExportPlanPng(m_line, Canvas->overlay(), Canvas->viewport(), path);
        } else if (suffix == QLatin1String("pdf")) {
            views::SheetTitle title{windowTitle(), QStringLiteral("示例"), QDate::currentDate()};
            if (m_fileLabel) {
                const QString label = m_fileLabel->text();
                // indexOf() gives -1 for a colon that is absent, so the larger result is the one
                // present, ASCII or full-width. "File:a.txt" has it at 4 and yields "a.txt"; with
                // neither, mid(0) keeps the whole label.
                const qsizetype colon = std::max(label.indexOf(QLatin1Char(':')), label.indexOf(QChar(0xff1a)));
                title.fileName = label.mid(colon + 1);
            }
            views::ExportPlanPdf(m_line, Canvas->overlay(),
                                 SheetBox->currentIndex() == 1 ? QPageSize::A4 : QPageSize::A3, title, path);
        } else {
            views::ExportPlanDxf(m_line, Canvas->overlay(), path);
        }
        // Stands inside the try, after the export, so an export that throws CalcError shows its
        // own message instead of this one.
        m_dialogs.messageBox(this, views::ExportDoneText, survey::NoteCaption);
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
    }
}
