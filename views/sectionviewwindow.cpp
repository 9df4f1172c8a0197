/*
 * Shows the tunnel section in a zoomable canvas with the last checked point, and exports it. The
 * window owns the sampled outline and the canvas holds a reference to it. Refresh pulls the mark
 * from the MarkSource into the canvas, where painting, fitting and export read it, so a new check
 * shows only after a Refresh. Changes of the section table lead there through
 * views::RefreshOnChange; a check that leaves the table alone needs Refresh called from outside.
 */
#include "views/sectionviewwindow.h"

#include "views/refreshonchange.h"
#include "views/sectionexport.h"

#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"

#include "core/base/calcerror.h"
#include "core/base/messages.h"
#include "core/files/texttable.h"

#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kStartWidth = 640;
constexpr int kStartHeight = 560;
constexpr int kDrawingFontPx = 12;

} // namespace

SectionCanvas::SectionCanvas(const survey::SampledLine &outline, QWidget *parent)
    : ZoomCanvas(parent), m_outline(outline)
{
    setObjectName(QStringLiteral("Image1"));
    QFont f = font();
    f.setPixelSize(kDrawingFontPx);
    // Set on the widget because fitMargins measures the labels with font() and paintContent draws
    // them with it.
    setFont(f);
}

// Takes in the mark, so a fit also shows a point far outside the outline.
std::optional<QRectF> SectionCanvas::worldBounds() const { return views::SectionBounds(m_outline, m_mark); }

void SectionCanvas::paintContent(QPainter &p)
{
    p.setFont(font());
    views::PaintSection(p, m_outline, viewport(), m_mark);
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

    // createBottomRow has to run before this: it creates the buttons connected here and the label
    // that Refresh writes.
    connect(FitButton, &QPushButton::clicked, this, &SectionViewWindow::FitClick);
    connect(ExportButton, &QPushButton::clicked, this, &SectionViewWindow::ExportClick);
    views::RefreshOnChange(sectionTable, this, [this] { Refresh(); });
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
    auto *row = new QHBoxLayout;
    row->addWidget(FitButton);
    row->addWidget(ExportButton);
    row->addWidget(LastCheckLabel, 1);
    return row;
}

void SectionViewWindow::Refresh()
{
    // An empty MarkSource is allowed and counts as no check made.
    Canvas->mark() = m_lastCheck ? m_lastCheck() : std::nullopt;
    const auto &m = Canvas->mark();
    QString text = QStringLiteral("尚未计算超欠挖");
    if (m) {
        text = QStringLiteral("实测点 Xn=%1 Yn=%2").arg(m->Xn).arg(m->Yn);
        if (m->station)
            text += QStringLiteral(" 里程 %1").arg(*m->station);
        text += QStringLiteral("  ") + m->verdict;
    }
    LastCheckLabel->setText(text);
    // Comes after the mark is set, since bounds and margins depend on it. It refits only if the
    // whole drawing was on show or has left the view, so a chosen zoom survives table edits.
    Canvas->refit();
    Canvas->update();
}

void SectionViewWindow::FitClick() { Canvas->fit(); }

void SectionViewWindow::ExportClick()
{
    // Stopped before the dialog, because the export functions accept an empty outline and would
    // write a drawing without arcs.
    if (m_outline.elements().empty()) {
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
    // Lower case lets "A.PDF" count as a PDF; a suffix other than png or pdf, or none, gives DXF
    // content under the name as chosen.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const std::optional<views::SectionMark> &mark = Canvas->mark();
    try {
        // The PNG keeps the pan and zoom on screen, while PDF and DXF hold the whole section
        // whatever the view shows.
        if (suffix == QLatin1String("png")) {
            views::ExportSectionPng(m_outline, mark, Canvas->viewport(), Canvas->font(), path);
        } else if (suffix == QLatin1String("pdf")) {
            views::ExportSectionPdf(m_outline, mark,
                                    {views::SectionTitle(mark), QStringLiteral("隧道断面平曲线"), QDate::currentDate()},
                                    path);
        } else {
            views::ExportSectionDxf(m_outline, mark, path);
        }
        // Inside the try, so an export that throws CalcError skips this note and its reason is
        // shown instead.
        m_dialogs.messageBox(this, views::ExportDoneText, survey::NoteCaption);
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
    }
}
