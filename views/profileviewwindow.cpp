/*
 * Shows the profile table as a zoomable drawing, with the findings list, the commands and the
 * pointer readout below it. Changes of the profile table, the route's table and the equations'
 * table all end in refresh(), which sets the equations, runs the continuity check, fills the list
 * and then has the canvas read its data again. The canvas owns the overlay the window works on:
 * refresh() replaces its findings, GroundLineClick() its ground line, and painting, the PNG and
 * PDF exports and the choice of a finding use it.
 */
#include "views/profileviewwindow.h"

#include "views/findingtext.h"
#include "views/profileexport.h"
#include "views/drawingequations.h"
#include "views/refreshonchange.h"

#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"
#include "widgets/parametertable.h"

#include "core/line/alignment.h"
#include "core/base/calcerror.h"
#include "core/designdata/exampletables.h"
#include "core/stations/drawingstations.h"
#include "core/base/messages.h"
#include "core/files/texttable.h"

#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kStartWidth = 1100;
constexpr int kStartHeight = 600;
constexpr int kListHeight = 90;
constexpr int kDrawingFontPx = 12;

} // namespace

ProfileCanvas::ProfileCanvas(const survey::TextTable &table, const survey::Alignment &route, QWidget *parent)
    : ZoomCanvas(parent), m_table(table), m_route(route)
{
    setObjectName(QStringLiteral("Image1"));
    QFont f = font();
    f.setPixelSize(kDrawingFontPx);
    setFont(f);
    // ReadProfileData takes no equations, so this first reading has none; reload() writes them in
    // when the window first refreshes.
    m_data = views::ReadProfileData(m_table, views::RouteRange(m_route));
}

void ProfileCanvas::reload()
{
    m_data = views::ReadProfileData(m_table, views::RouteRange(m_route));
    // Each reading gives a new ProfileData, so the equations have to be copied in again or the
    // labels would lose their displayed stations.
    if (m_data)
        m_data->equations = m_equations;
    // Comes after the reading, because worldBounds() answers from m_data and the view must be
    // judged against the new drawing.
    fitIfLost();
    update();
}

std::optional<QRectF> ProfileCanvas::worldBounds() const
{
    if (!m_data)
        return std::nullopt;
    return m_data->bounds;
}

void ProfileCanvas::paintContent(QPainter &painter)
{
    if (!m_data)
        return;
    // fitMargins() measures the labels in this same font, so the room left by a fit matches what
    // is painted.
    painter.setFont(font());
    views::PaintProfile(painter, m_table, *m_data, viewport(), m_overlay);
}

ProfileViewWindow::ProfileViewWindow(DialogService &dialogs, ParameterTable &profileGrid,
                                     const survey::Alignment &route, QWidget *parent)
    : QWidget(parent, Qt::Window), m_dialogs(dialogs), m_grid(profileGrid)
{
    setObjectName(QStringLiteral("FormProfileView"));
    setWindowTitle(QStringLiteral("纵断面图"));
    setFont(form::FormFont());
    resize(kStartWidth, kStartHeight);
    form::CentreWhenFirstShown(this);

    // The canvas keeps references to the table and the route, not copies, so both must outlive it.
    Canvas = new ProfileCanvas(profileGrid.table(), route, this);
    Canvas->setToolTip(QStringLiteral("滚轮缩放，拖动平移，Home键显示全图；竖向放大10倍"));
    auto *all = new QVBoxLayout(this);
    all->addWidget(Canvas, 1);
    all->addLayout(createFindingsList());
    all->addLayout(createBottomRow());

    // The buttons and the list are created by createFindingsList() and createBottomRow(), so the
    // connections can only follow the layout.
    connect(FitButton, &QPushButton::clicked, this, &ProfileViewWindow::FitClick);
    connect(GroundLineButton, &QPushButton::clicked, this, &ProfileViewWindow::GroundLineClick);
    connect(ExportButton, &QPushButton::clicked, this, &ProfileViewWindow::ExportClick);
    connect(FindingList, &QListWidget::itemClicked, this, &ProfileViewWindow::FindingChosen);
    // Activation covers the keyboard beside the mouse click. Where one action sends both signals,
    // the same cell is just selected twice.
    connect(FindingList, &QListWidget::itemActivated, this, &ProfileViewWindow::FindingChosen);
    // World x is an internal station and y an elevation. The station goes through the canvas's
    // current equations, so the readout agrees with the labels.
    connect(Canvas, &ZoomCanvas::pointerMoved, this, [this](const QPointF &w) {
        ReadoutLabel->setText(
            QStringLiteral("里程 %1  高程 %2")
                .arg(survey::DrawingStationLabel(Canvas->equations(), w.x(), 3))
                .arg(w.y(), 0, 'f', 3));
    });
    views::RefreshOnChange(profileGrid.table(), this, [this] { refresh(); });
    views::RefreshOnChange(route.table(), this, [this] { refresh(); });
    // The two watches above run only on a change, so the first drawing and the first check need a
    // direct call.
    refresh();
}

// The continuity findings under the profile, a few lines high: the drawing
// takes what the window gains.
QLayout *ProfileViewWindow::createFindingsList()
{
    auto *label = new QLabel(QStringLiteral("连续性检查(&L)"));
    label->setObjectName(QStringLiteral("Label1"));
    FindingList = new QListWidget;
    FindingList->setObjectName(QStringLiteral("ListBox1"));
    FindingList->setFixedHeight(kListHeight);
    label->setBuddy(FindingList);
    // A list view takes no name from its buddy label; screen readers need one.
    FindingList->setAccessibleName(QStringLiteral("连续性检查"));
    auto *column = new QVBoxLayout;
    column->addWidget(label);
    column->addWidget(FindingList);
    return column;
}

// The commands, and the readout under the mouse.
QLayout *ProfileViewWindow::createBottomRow()
{
    FitButton = new QPushButton(QStringLiteral("全图"));
    FitButton->setObjectName(QStringLiteral("Button1"));
    GroundLineButton = new QPushButton(QStringLiteral("地面线..."));
    GroundLineButton->setObjectName(QStringLiteral("Button2"));
    ExportButton = new QPushButton(QStringLiteral("导出图形"));
    ExportButton->setObjectName(QStringLiteral("Button3"));
    ReadoutLabel = new QLabel;
    ReadoutLabel->setObjectName(QStringLiteral("Label2"));
    auto *row = new QHBoxLayout;
    row->addWidget(FitButton);
    row->addWidget(GroundLineButton);
    row->addWidget(ExportButton);
    row->addWidget(ReadoutLabel, 1);
    return row;
}

// Keeps the source instead of equations taken from it once, since refresh() resolves it anew each
// time. The direct refresh() shows the equations without waiting for a change in their table.
void ProfileViewWindow::setEquations(survey::EquationSource source, const QAbstractItemModel &table)
{
    m_equations = std::move(source);
    views::RefreshOnChange(table, this, [this] { refresh(); });
    refresh();
}

void ProfileViewWindow::refresh()
{
    QString why;
    Canvas->setEquations(views::DrawingEquations(m_equations, why));
    views::ShowEquationMessage(*ReadoutLabel, why);
    // Held by reference, so only the findings are replaced here and a ground line loaded earlier
    // stays in the drawing.
    views::ProfileOverlay &overlay = Canvas->overlay();
    overlay.findings = survey::CheckProfileTable(m_grid.table());
    views::ListFindings(*FindingList, overlay.findings, survey::ProfileTableHeader());
    // Must come last: reload() copies the equations set above into the new data and asks for the
    // repaint that shows the new findings.
    Canvas->reload();
}

void ProfileViewWindow::FitClick() { Canvas->fit(); }

void ProfileViewWindow::GroundLineClick()
{
    FileDialogOptions options;
    options.filter = QStringLiteral("地面线 (*.csv)|*.csv|全部文件 (*.*)|*.*");
    options.defaultSuffix = QStringLiteral("csv");
    options.mustExist = true;
    const QString path = m_dialogs.openFileName(this, options);
    if (path.isEmpty())
        return;
    try {
        // ReadGroundLine throws before the assignment takes place, so a file that does not read
        // leaves the previous ground line standing. The equations turn the file's displayed
        // stations into internal ones.
        Canvas->overlay().ground = views::ReadGroundLine(path, Canvas->equations());
        // The bounds come from m_data and not from the ground line, so a repaint is enough and the
        // view stays where it is.
        Canvas->update();
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
    }
}

// Uses the list's row as the index into the overlay's findings, so the list must keep one line per
// finding in the same order.
void ProfileViewWindow::FindingChosen()
{
    const int i = FindingList->currentRow();
    const auto &findings = Canvas->overlay().findings;
    // The row is -1 when no line is current. A line with no finding behind it is ignored too, such
    // as row 3 when there are three findings, 0 to 2.
    if (i < 0 || i >= findings.size())
        return;
    m_grid.selectCell(findings[i].row, findings[i].column);
}

void ProfileViewWindow::ExportClick()
{
    // Without a readable row there is nothing to draw, so this is settled before the user is asked
    // for a file name.
    const auto &data = Canvas->data();
    if (!data) {
        m_dialogs.messageBox(this, QStringLiteral("竖曲线表中没有可以画出的数据"), survey::ErrorCaption);
        return;
    }
    FileDialogOptions options;
    options.filter = views::DrawingFileFilter;
    options.defaultSuffix = QStringLiteral("dxf");
    options.proposedName = QStringLiteral("纵断面图");
    options.confirmOverwrite = true;
    const QString path = m_dialogs.saveFileName(this, options);
    if (path.isEmpty())
        return;
    // Lower case lets "A.PNG" count as png. Only the part after the last dot counts, and a suffix
    // other than png or pdf, or none, gives a DXF file.
    const QString suffix = QFileInfo(path).suffix().toLower();
    try {
        if (suffix == QLatin1String("png")) {
            // The image takes the canvas's viewport and font, so it follows the current zoom and
            // position; the PDF branch is given neither.
            views::ExportProfilePng(m_grid.table(), *data, Canvas->overlay(), Canvas->viewport(), Canvas->font(), path);
        } else if (suffix == QLatin1String("pdf")) {
            views::ExportProfilePdf(m_grid.table(), *data, Canvas->overlay(),
                                    {windowTitle(), QStringLiteral("竖曲线参数"), QDate::currentDate()}, path);
        } else {
            // The overlay is not passed on, so a loaded ground line does not reach the DXF file.
            views::ExportProfileDxf(m_grid.table(), *data, path);
        }
        // Reached only when the chosen export threw no CalcError; otherwise the handler below
        // gives the reason instead.
        m_dialogs.messageBox(this, views::ExportDoneText, survey::NoteCaption);
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
    }
}
