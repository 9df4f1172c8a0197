#include "views/profileviewwindow.h"

#include "views/findingtext.h"
#include "views/planexport.h"
#include "views/refreshonchange.h"

#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"
#include "widgets/parametertable.h"

#include "automation/layereddxf.h"

#include "core/calcerror.h"
#include "core/exampletables.h"
#include "core/kstation.h"
#include "core/messages.h"
#include "core/texttable.h"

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

automation::LayeredDrawing ProfileDxf(const survey::TextTable &table, const views::ProfileData &data)
{
    // Elevations drawn ProfileExaggeration times higher, as on paper.
    const double v = views::ProfileExaggeration;
    automation::LayeredDrawing d;
    d.layers = {{views::CentreLineLayer, 1}, {views::StationLayer, 7}, {views::LabelLayer, 7}};
    automation::LayeredDrawing::Polyline design{views::CentreLineLayer, {}, false, 256};
    const double lo = data.bounds.left();
    const double hi = data.bounds.right();
    constexpr int kSamples = 2000;
    for (int i = 0; i <= kSamples; ++i) {
        const double s = lo + (hi - lo) * i / kSamples;
        const survey::ElevationResult e = survey::ElevationAtStation(table, s);
        if (e.ok)
            design.vertices.append({s, e.value * v, 0});
    }
    d.polylines.append(design);
    automation::LayeredDrawing::Polyline tangents{views::StationLayer, {}, false, 256};
    for (const survey::Tnewinput &q : data.points)
        tangents.vertices.append({q.station, q.elevation * v, 0});
    d.polylines.append(tangents);
    constexpr double kTextHeight = 2.5;
    for (const survey::Tnewinput &q : data.points) {
        const double top = q.elevation * v + 30;
        d.lines.append({views::StationLayer, {q.station, q.elevation * v, 0}, {q.station, top, 0}});
        d.texts.append({views::LabelLayer, QStringLiteral("变坡点 %1").arg(survey::KStationLabel(q.station, 3)),
                        {q.station + 1, top + 4, 0}, kTextHeight, 0});
        d.texts.append({views::LabelLayer, QStringLiteral("H=%1 R=%2").arg(q.elevation, 0, 'f', 3).arg(q.radius),
                        {q.station + 1, top, 0}, kTextHeight, 0});
    }
    return d;
}

} // namespace

ProfileCanvas::ProfileCanvas(const survey::TextTable &table, QWidget *parent) : ZoomCanvas(parent), m_table(table)
{
    setObjectName(QStringLiteral("Image1"));
    QFont f = font();
    f.setPixelSize(kDrawingFontPx);
    setFont(f);
    m_data = views::ReadProfileData(m_table);
}

void ProfileCanvas::reload()
{
    m_data = views::ReadProfileData(m_table);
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
    painter.setFont(font());
    views::PaintProfile(painter, m_table, *m_data, viewport(), m_overlay);
}

TFormProfileView::TFormProfileView(DialogService &dialogs, ParameterTable &profileGrid, QWidget *parent)
    : QWidget(parent, Qt::Window), m_dialogs(dialogs), m_grid(profileGrid)
{
    setObjectName(QStringLiteral("FormProfileView"));
    setWindowTitle(QStringLiteral("纵断面图"));
    setFont(form::FormFont());
    resize(kStartWidth, kStartHeight);
    form::CentreWhenFirstShown(this);

    Image1 = new ProfileCanvas(profileGrid.table(), this);
    Image1->setToolTip(QStringLiteral("滚轮缩放，拖动平移，Home键显示全图；竖向放大10倍"));
    Label1 = new QLabel(QStringLiteral("连续性检查(&L)"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFixedHeight(kListHeight);
    Label1->setBuddy(ListBox1);
    Button1 = new QPushButton(QStringLiteral("全图"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("地面线..."), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("导出图形"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    buttons->addWidget(Label2, 1);
    auto *all = new QVBoxLayout(this);
    all->addWidget(Image1, 1);
    all->addWidget(Label1);
    all->addWidget(ListBox1);
    all->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TFormProfileView::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormProfileView::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormProfileView::Button3Click);
    connect(ListBox1, &QListWidget::itemClicked, this, &TFormProfileView::ListBox1Click);
    connect(ListBox1, &QListWidget::itemActivated, this, &TFormProfileView::ListBox1Click);
    connect(Image1, &ZoomCanvas::pointerMoved, this, [this](const QPointF &w) {
        Label2->setText(QStringLiteral("里程 %1  高程 %2").arg(survey::KStationLabel(w.x(), 3)).arg(w.y(), 0, 'f', 3));
    });
    views::RefreshOnChange(profileGrid.table(), this, [this] { refresh(); });
    refresh();
}

void TFormProfileView::refresh()
{
    views::ProfileOverlay &overlay = Image1->overlay();
    overlay.findings = survey::CheckProfileTable(m_grid.table());
    views::ListFindings(*ListBox1, overlay.findings, survey::ProfileTableHeader());
    Image1->reload();
}

void TFormProfileView::Button1Click() { Image1->fit(); }

void TFormProfileView::Button2Click()
{
    FileDialogOptions options;
    options.filter = QStringLiteral("地面线 (*.csv)|*.csv|全部文件 (*.*)|*.*");
    options.defaultSuffix = QStringLiteral("csv");
    options.mustExist = true;
    const QString path = m_dialogs.openFileName(this, options);
    if (path.isEmpty())
        return;
    try {
        Image1->overlay().ground = views::ReadGroundLine(path);
        Image1->update();
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
    }
}

void TFormProfileView::ListBox1Click()
{
    const int i = ListBox1->currentRow();
    const auto &findings = Image1->overlay().findings;
    if (i < 0 || i >= findings.size())
        return;
    m_grid.selectCell(findings[i].row, findings[i].column);
}

void TFormProfileView::Button3Click()
{
    FileDialogOptions options;
    options.filter = views::DrawingFileFilter;
    options.defaultSuffix = QStringLiteral("dxf");
    options.proposedName = QStringLiteral("纵断面图");
    options.confirmOverwrite = true;
    const QString path = m_dialogs.saveFileName(this, options);
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    const auto &data = Image1->data();
    try {
        if (!data)
            throw survey::CalcError(QStringLiteral("竖曲线表中没有可以画出的数据"));
        if (suffix == QLatin1String("png")) {
            views::WritePngImage(path, Image1->size(), [&](QPainter &p) {
                p.setFont(Image1->font());
                views::PaintProfile(p, m_grid.table(), *data, Image1->viewport(), Image1->overlay());
            });
        } else if (suffix == QLatin1String("pdf")) {
            views::WritePdfSheet(path, QPageSize::A3, windowTitle(), [&](QPainter &p, const QSizeF &paperMm) {
                const QRectF b = data->bounds;
                const int scale = views::ScaleToFit(b.width(), b.height() * views::ProfileExaggeration,
                                                    paperMm.width() - 30, paperMm.height() - 60);
                const QRectF area = views::PaintSheet(
                    p, paperMm, {windowTitle(), QStringLiteral("竖曲线参数"), QDate::currentDate()},
                    QStringLiteral("横1:%1 竖1:%2").arg(scale).arg(scale / views::ProfileExaggeration));
                const CanvasViewport view = views::SheetViewport(p, area, b, scale, views::ProfileExaggeration);
                QFont f = p.font();
                f.setPixelSize(views::SheetFontPx);
                p.setFont(f);
                views::PaintProfile(p, m_grid.table(), *data, view, Image1->overlay());
            });
        } else {
            automation::WriteLayeredDxf(ProfileDxf(m_grid.table(), *data), path);
        }
        m_dialogs.messageBox(this, views::ExportDoneText, survey::NoteCaption);
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
    }
}
