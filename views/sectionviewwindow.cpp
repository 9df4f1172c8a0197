/*
 * Shows a tunnel section with the last checked point and exports what is drawn. The work meets in
 * Refresh, reached from the constructor, a change of the section table, a new choice in LayerBox
 * and setAssignment: it fetches the mark afresh, settles the outline, writes the label and
 * repaints. Once a sections source is set, judgeOnAssignment may replace the mark's values and the
 * outline. The canvas only points at its outline, so the window owns each one and keeps it alive
 * while drawn. ExportClick reads outline and mark back from the canvas.
 */
#include "views/sectionviewwindow.h"

#include "views/refreshonchange.h"
#include "views/sectionexport.h"

#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"

#include "core/base/angles.h"
#include "core/base/calcerror.h"
#include "core/base/messages.h"
#include "core/base/numberformat.h"
#include "core/files/texttable.h"
#include "core/tunnel/sectioncheck.h"
#include "core/tunnel/tunnel.h"

#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kStartWidth = 640;
constexpr int kStartHeight = 560;
constexpr int kDrawingFontPx = 12;

} // namespace

// Keeps the address of the outline, not a copy. The font set here is used for painting and is also
// passed to SectionFitMargins, so the room left for labels belongs to the text drawn.
SectionCanvas::SectionCanvas(const survey::SampledLine &outline, QWidget *parent)
    : ZoomCanvas(parent), m_outline(&outline)
{
    setObjectName(QStringLiteral("Image1"));
    QFont f = font();
    f.setPixelSize(kDrawingFontPx);
    setFont(f);
}

std::optional<QRectF> SectionCanvas::worldBounds() const { return views::SectionBounds(*m_outline, m_mark); }

void SectionCanvas::paintContent(QPainter &p)
{
    p.setFont(font());
    views::PaintSection(p, *m_outline, viewport(), m_mark);
}

SectionViewWindow::SectionViewWindow(DialogService &dialogs, const survey::TextTable &sectionTable,
                                     MarkSource lastCheck, QWidget *parent)
    : QWidget(parent, Qt::Window), m_dialogs(dialogs), m_outline(sectionTable), m_lastCheck(std::move(lastCheck))
{
    setObjectName(QStringLiteral("FormSectionView"));
    setWindowTitle(QStringLiteral("隧道断面图"));
    setFont(form::FormFont());
    resize(kStartWidth, kStartHeight);
    form::CentreWhenFirstShown(this);

    Canvas = new SectionCanvas(m_outline, this);
    Canvas->setToolTip(QStringLiteral("滚轮缩放，拖动平移，Home键显示全图"));
    auto *all = new QVBoxLayout(this);
    all->addWidget(Canvas, 1);
    all->addLayout(createBottomRow());

    connect(FitButton, &QPushButton::clicked, this, &SectionViewWindow::FitClick);
    connect(ExportButton, &QPushButton::clicked, this, &SectionViewWindow::ExportClick);
    views::RefreshOnChange(sectionTable, this, [this] { Refresh(); });
    // Comes last because it writes to Canvas and LastCheckLabel. m_sections is still empty here,
    // so the first drawing shows the plain section table.
    Refresh();
}

// The commands, and what the last check found.
QLayout *SectionViewWindow::createBottomRow()
{
    FitButton = new QPushButton(QStringLiteral("全图"));
    FitButton->setObjectName(QStringLiteral("Button1"));
    ExportButton = new QPushButton(QStringLiteral("导出图形"));
    ExportButton->setObjectName(QStringLiteral("Button2"));
    LastCheckLabel = new QLabel;
    LastCheckLabel->setObjectName(QStringLiteral("Label1"));
    LastCheckLabel->setTextFormat(Qt::PlainText);
    LayerBox = new QComboBox;
    LayerBox->setObjectName(QStringLiteral("LayerBox"));
    LayerBox->addItems(survey::SectionLayerTexts());
    LayerBox->setToolTip(QStringLiteral("按断面分配表判断时的判断层"));
    LayerBox->setEnabled(false);
    auto *layerLabel = new QLabel(QStringLiteral("判断层(&L)"));
    layerLabel->setBuddy(LayerBox);
    auto *row = new QHBoxLayout;
    row->addWidget(FitButton);
    row->addWidget(ExportButton);
    row->addWidget(layerLabel);
    row->addWidget(LayerBox);
    row->addWidget(LastCheckLabel, 1);
    // Connected after addItems: the first item moves the index from -1 to 0, which would otherwise
    // call Refresh while the window is still being built.
    connect(LayerBox, &QComboBox::currentIndexChanged, this, &SectionViewWindow::Refresh);
    return row;
}

// Route and profile are kept by address and read again at later refreshes, so both must stay alive
// as long as this window uses them.
void SectionViewWindow::setAssignment(const survey::CentreLine &route, const survey::TextTable &profile,
                                      SectionsSource sections, PointSource point)
{
    m_route = &route;
    m_profile = &profile;
    m_sections = std::move(sections);
    m_point = std::move(point);
    Refresh();
}

// The mark must hold a value, since it is written through unchecked. Each early return before the
// outline is set leaves the mark and the table's own outline as Refresh put them; the note gives
// the reason, or stays empty when there are no sections or no point.
std::optional<survey::SectionPlace> SectionViewWindow::judgeOnAssignment(std::optional<views::SectionMark> &mark,
                                                                        QString &note)
{
    std::shared_ptr<const survey::TunnelSections> sections;
    try {
        sections = m_sections();
    } catch (const survey::CalcError &e) {
        note = e.message();
        return std::nullopt;
    }
    LayerBox->setEnabled(sections != nullptr);
    const std::optional<survey::ScanPoint> point = m_point ? m_point() : std::nullopt;
    if (!sections || !point)
        return std::nullopt;
    // With nothing selected currentIndex() is -1, which becomes 0, the first layer.
    const auto layer = static_cast<survey::SectionLayer>(std::max(0, LayerBox->currentIndex()));
    const survey::SectionVerdict v = survey::CheckSectionPoint(*m_route, *m_profile, *sections, layer, *point);
    if (v.noSection) {
        note = survey::NoSectionText;
        return std::nullopt;
    }
    const survey::ScanResult &s = v.scan;
    // Tested before the range serves as an index: -1 cast to size_t would be a huge subscript.
    if (v.range < 0 || s.verdict == survey::ScanVerdict::Failed) {
        note = s.failure;
        return std::nullopt;
    }
    const survey::SectionRange &range = sections->assignment.ranges()[static_cast<std::size_t>(v.range)];
    // Shares ownership, so that the library table behind `upright` outlives this call along with
    // the outline built from it.
    m_shown = sections;
    const survey::TextTable &upright = *sections->library.table(range.outline);
    const bool turned = v.place.rotation != 0;
    if (turned)
        m_turnedOutline = survey::TurnedOutlineTable(upright, v.place);
    m_assignedOutline = std::make_unique<survey::SampledLine>(turned ? *m_turnedOutline : upright);
    Canvas->setOutline(*m_assignedOutline);
    mark->Xn = s.sectionXn;
    mark->Yn = s.sectionYn;
    mark->verdict = s.verdict == survey::ScanVerdict::Outside
                        ? survey::OutsideLineText
                        : survey::ScanAmountText(s);
    mark->layers = views::SectionLayerLines(range.layers.lining, range.layers.support, range.layers.reserve);
    note = QStringLiteral("（%1）").arg(survey::SectionLayerText(layer));
    if (v.intrusion != survey::Intrusion::None)
        note += survey::IntrusionText(v.intrusion);
    note += QStringLiteral("  断面 %1 %2").arg(range.outline, range.supportClass);
    if (!turned)
        return std::nullopt;
    // The direction is told by the word and the figure is the absolute value: a rotation of -0.02
    // reads 顺时针 with a positive angle.
    const double degrees = v.place.rotation * survey::kDegreesPerRadian;
    note += QStringLiteral("，随超高%1旋转%2°（Xn、Yn为转回后的值）")
                .arg(degrees > 0 ? QStringLiteral("逆时针") : QStringLiteral("顺时针"))
                .arg(survey::FormatGeneral(survey::Round3(std::fabs(degrees))));
    return v.place;
}

void SectionViewWindow::Refresh()
{
    Canvas->mark() = m_lastCheck ? m_lastCheck() : std::nullopt;
    // The canvas must point back at m_outline before the assigned outline is destroyed, or it
    // would be left with a dangling pointer. The resets then go from the outline to the tables it
    // was built from.
    Canvas->setOutline(m_outline);
    m_assignedOutline.reset();
    m_turnedOutline.reset();
    m_shown.reset();
    auto &m = Canvas->mark();
    QString note;
    std::optional<survey::SectionPlace> turn;
    if (m_sections && m)
        turn = judgeOnAssignment(m, note);
    QString text = QStringLiteral("尚未计算超欠挖");
    if (m) {
        text = QStringLiteral("实测点 Xn=%1 Yn=%2").arg(m->Xn).arg(m->Yn);
        if (m->station)
            text += QStringLiteral(" 里程 %1").arg(*m->station);
        text += QStringLiteral("  ") + m->verdict + note;
    }
    LastCheckLabel->setText(text);
    // The label already holds the coordinates turned back to the upright section. Only now is the
    // mark moved to where it was measured, to match the turned outline; done earlier, the label
    // would show the drawn position instead.
    if (turn) {
        const survey::SectionPoint measured = survey::TurnedWithSection(*turn, m->Xn, m->Yn);
        m->Xn = measured.Xn;
        m->Yn = measured.Yn;
    }
    // A view the user has zoomed or panned is kept unless the drawing lies wholly outside it, so
    // update() is still needed to repaint when nothing was refitted.
    Canvas->refit();
    Canvas->update();
}

void SectionViewWindow::FitClick() { Canvas->fit(); }

void SectionViewWindow::ExportClick()
{
    const survey::SampledLine &outline = Canvas->outline();
    if (outline.elements().empty()) {
        m_dialogs.messageBox(this, QStringLiteral("断面表中没有可以画出的圆弧"), survey::ErrorCaption);
        return;
    }
    FileDialogOptions options;
    options.filter = views::DrawingFileFilter;
    options.defaultSuffix = QStringLiteral("dxf");
    options.proposedName = views::SectionTitle(Canvas->mark());
    options.confirmOverwrite = true;
    const QString path = m_dialogs.saveFileName(this, options);
    if (path.isEmpty())
        return;
    // Lower case, so "A.PNG" takes the PNG branch. Any suffix other than png or pdf is written as
    // DXF.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const std::optional<views::SectionMark> &mark = Canvas->mark();
    try {
        if (suffix == QLatin1String("png")) {
            // Only the PNG is given the canvas's viewport and font, so it follows the current zoom
            // and pan.
            views::ExportSectionPng(outline, mark, Canvas->viewport(), Canvas->font(), path);
        } else if (suffix == QLatin1String("pdf")) {
            views::ExportSectionPdf(outline, mark,
                                    {views::SectionTitle(mark), QStringLiteral("隧道断面平曲线"), QDate::currentDate()},
                                    path);
        } else {
            views::ExportSectionDxf(outline, mark, path);
        }
        m_dialogs.messageBox(this, views::ExportDoneText, survey::NoteCaption);
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
    }
}
