#include "views/planwindow.h"

#include "views/findingtext.h"
#include "views/planexport.h"
#include "views/refreshonchange.h"

#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"
#include "widgets/parametertable.h"

#include "core/base/calcerror.h"
#include "core/designdata/exampletables.h"
#include "core/line/inverse.h"
#include "core/base/kstation.h"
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


double DistanceOrZero(const QLineEdit *edit)
{
    double v = 0;
    if (!edit || !survey::TryParseNumber(edit->text(), v) || !std::isfinite(v))
        return 0;
    return std::fabs(v);
}

} // namespace

PlanCanvas::PlanCanvas(const survey::SampledLine &line, QWidget *parent) : ZoomCanvas(parent), m_line(line)
{
    setObjectName(QStringLiteral("Image1"));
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

QMarginsF PlanCanvas::fitMargins() const
{
    const double reach = views::LabelReachPx(font(), m_line);
    return {reach, reach, reach, reach};
}

void PlanCanvas::paintContent(QPainter &painter)
{
    painter.setFont(font());
    views::PaintPlan(painter, m_line, viewport(), m_overlay);
}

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

TFormPlan::TFormPlan(DialogService &dialogs, ParameterTable &elementGrid, QLineEdit *leftDistance,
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

    Image1 = new PlanCanvas(m_line, this);
    Image1->setToolTip(QStringLiteral("滚轮缩放，拖动平移，Home键显示全图"));

    Label1 = new QLabel(QStringLiteral("连续性检查(&L)"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setWordWrap(true);
    Label1->setBuddy(ListBox1);
    // A list view takes no name from its buddy label; screen readers need one.
    ListBox1->setAccessibleName(QStringLiteral("连续性检查"));

    Label2 = new QLabel(QStringLiteral("接缝限差(mm)"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit1 = new QLineEdit(QStringLiteral("5"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label2->setBuddy(Edit1);
    Label3 = new QLabel(QStringLiteral("折角限差(秒)"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Edit2 = new QLineEdit(QStringLiteral("10"), this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Label3->setBuddy(Edit2);
    Button2 = new QPushButton(QStringLiteral("重新检查"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    Button1 = new QPushButton(QStringLiteral("全图"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Label4 = new QLabel(QStringLiteral("图纸"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("A3横向"), QStringLiteral("A4横向")});
    Label4->setBuddy(ComboBox1);
    Button3 = new QPushButton(QStringLiteral("导出图形"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setTextInteractionFlags(Qt::TextSelectableByMouse);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(ReadoutDelayMs);

    auto *side = new QVBoxLayout;
    side->addWidget(Label1);
    side->addWidget(ListBox1, 1);
    auto *limits = new QHBoxLayout;
    limits->addWidget(Label2);
    limits->addWidget(Edit1);
    limits->addWidget(Label3);
    limits->addWidget(Edit2);
    side->addLayout(limits);
    side->addWidget(Button2);
    auto *sideWidget = new QWidget(this);
    sideWidget->setLayout(side);
    sideWidget->setFixedWidth(kSideWidth);
    side->setContentsMargins(0, 0, 0, 0);

    auto *top = new QHBoxLayout;
    top->addWidget(Image1, 1);
    top->addWidget(sideWidget);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Button1);
    bottom->addWidget(Label4);
    bottom->addWidget(ComboBox1);
    bottom->addWidget(Button3);
    bottom->addWidget(Label5, 1);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addLayout(bottom);

    connect(Button1, &QPushButton::clicked, this, &TFormPlan::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormPlan::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormPlan::Button3Click);
    connect(ListBox1, &QListWidget::itemActivated, this, &TFormPlan::ListBox1Click);
    connect(ListBox1, &QListWidget::itemClicked, this, &TFormPlan::ListBox1Click);
    connect(Image1, &ZoomCanvas::clicked, this, &TFormPlan::canvasClicked);
    connect(Image1, &ZoomCanvas::pointerMoved, this, [this](const QPointF &world) {
        m_readoutAt = world;
        Label5->setText(QStringLiteral("X=%1  Y=%2").arg(world.y(), 0, 'f', 3).arg(world.x(), 0, 'f', 3));
        Timer1->start();
    });
    connect(Timer1, &QTimer::timeout, this, [this] { ShowReadout(m_readoutAt); });

    views::RefreshOnChange(elementGrid.table(), this, [this] { refresh(); });
    for (QLineEdit *e : {leftDistance, rightDistance})
        if (e)
            connect(e, &QLineEdit::textChanged, this, &TFormPlan::sideDistancesChanged);
    sideDistancesChanged();
    refresh();
}

void TFormPlan::refresh()
{
    survey::ContinuityLimits limits;
    double v = 0;
    if (survey::TryParseNumber(Edit1->text(), v) && v >= 0)
        limits.positionMm = v;
    if (survey::TryParseNumber(Edit2->text(), v) && v >= 0)
        limits.azimuthSeconds = v;
    views::PlanOverlay &overlay = Image1->overlay();
    overlay.findings = survey::CheckElementTable(m_grid.table(), limits);
    overlay.selectedFinding = -1;

    views::ListFindings(*ListBox1, overlay.findings, survey::ElementTableHeader());
    ShowMeasuredPoint();
    Image1->refit();
    Image1->update();
}

void TFormPlan::sideDistancesChanged()
{
    Image1->overlay().leftDistance = DistanceOrZero(m_leftDistance);
    Image1->overlay().rightDistance = DistanceOrZero(m_rightDistance);
    Image1->update();
}

void TFormPlan::setMeasuredPointSource(std::function<std::optional<views::MeasuredPoint>()> source)
{
    m_measuredSource = std::move(source);
    ShowMeasuredPoint();
}

void TFormPlan::ShowMeasuredPoint()
{
    std::optional<views::MeasuredPoint> m = m_measuredSource ? m_measuredSource() : std::nullopt;
    // A foot that is not on this line belongs to another table (the tunnel
    // window runs the inverse search on its section outline too).
    const QRectF near = m_line.bounds().adjusted(-kFootReachM, -kFootReachM, kFootReachM, kFootReachM);
    if (m && (m_line.elements().empty() || !near.contains(QPointF(m->footY, m->footX))))
        m.reset();
    Image1->overlay().measured = m;
    Image1->update();
}

void TFormPlan::Button1Click() { Image1->fit(); }

void TFormPlan::Button2Click() { refresh(); }

void TFormPlan::ListBox1Click()
{
    const int i = ListBox1->currentRow();
    views::PlanOverlay &overlay = Image1->overlay();
    if (i < 0 || i >= overlay.findings.size())
        return;
    overlay.selectedFinding = i;
    const survey::ContinuityFinding &f = overlay.findings[i];
    if (f.hasPlace) {
        CanvasViewport v = Image1->viewport();
        v.centreE = f.y;
        v.centreN = f.x;
        Image1->setViewport(v);
    }
    Image1->update();
    m_grid.selectCell(f.row, f.column);
}

void TFormPlan::canvasClicked(const QPointF &screen)
{
    const int i = Image1->findingAt(screen);
    if (i < 0)
        return;
    ListBox1->setCurrentRow(i);
    ListBox1Click();
}

void TFormPlan::ShowReadout(const QPointF &world)
{
    const QString coords = QStringLiteral("X=%1  Y=%2").arg(world.y(), 0, 'f', 3).arg(world.x(), 0, 'f', 3);
    try {
        const survey::InverseResult r = survey::InverseStation(m_alignment, world.y(), world.x());
        if (r.emptyTable || r.side == survey::LineSide::Outside) {
            Label5->setText(coords + QStringLiteral("  ") + survey::OutsideLineText);
            return;
        }
        Label5->setText(QStringLiteral("%1  %2  %3").arg(survey::KStationLabel(r.station, 3), r.texts.offset, coords));
    } catch (const survey::CalcError &) {
        Label5->setText(coords); // the findings list names the cell that stops the search
    }
}

void TFormPlan::Button3Click()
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
    const QString suffix = QFileInfo(path).suffix().toLower();
    try {
        if (suffix == QLatin1String("png")) {
            views::ExportPlanPng(m_line, Image1->overlay(), Image1->viewport(), path);
        } else if (suffix == QLatin1String("pdf")) {
            views::SheetTitle title{windowTitle(), QStringLiteral("示例"), QDate::currentDate()};
            if (m_fileLabel) {
                const QString label = m_fileLabel->text();
                const qsizetype colon = std::max(label.indexOf(QLatin1Char(':')), label.indexOf(QChar(0xff1a)));
                title.fileName = label.mid(colon + 1);
            }
            views::ExportPlanPdf(m_line, Image1->overlay(),
                                 ComboBox1->currentIndex() == 1 ? QPageSize::A4 : QPageSize::A3, title, path);
        } else {
            views::ExportPlanDxf(m_line, Image1->overlay(), path);
        }
        m_dialogs.messageBox(this, views::ExportDoneText, survey::NoteCaption);
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
    }
}
