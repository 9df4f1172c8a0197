#include "views/profileviewwindow.h"

#include "views/findingtext.h"
#include "views/profileexport.h"
#include "views/refreshonchange.h"

#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"
#include "widgets/parametertable.h"

#include "core/line/alignment.h"
#include "core/base/calcerror.h"
#include "core/designdata/exampletables.h"
#include "core/base/kstation.h"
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
    m_data = views::ReadProfileData(m_table, views::RouteRange(m_route));
}

void ProfileCanvas::reload()
{
    m_data = views::ReadProfileData(m_table, views::RouteRange(m_route));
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

TFormProfileView::TFormProfileView(DialogService &dialogs, ParameterTable &profileGrid, const survey::Alignment &route,
                                   QWidget *parent)
    : QWidget(parent, Qt::Window), m_dialogs(dialogs), m_grid(profileGrid)
{
    setObjectName(QStringLiteral("FormProfileView"));
    setWindowTitle(QStringLiteral("纵断面图"));
    setFont(form::FormFont());
    resize(kStartWidth, kStartHeight);
    form::CentreWhenFirstShown(this);

    Image1 = new ProfileCanvas(profileGrid.table(), route, this);
    Image1->setToolTip(QStringLiteral("滚轮缩放，拖动平移，Home键显示全图；竖向放大10倍"));
    Label1 = new QLabel(QStringLiteral("连续性检查(&L)"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFixedHeight(kListHeight);
    Label1->setBuddy(ListBox1);
    // A list view takes no name from its buddy label; screen readers need one.
    ListBox1->setAccessibleName(QStringLiteral("连续性检查"));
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
    views::RefreshOnChange(route.table(), this, [this] { refresh(); });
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
    const auto &data = Image1->data();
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
    const QString suffix = QFileInfo(path).suffix().toLower();
    try {
        if (suffix == QLatin1String("png")) {
            views::ExportProfilePng(m_grid.table(), *data, Image1->overlay(), Image1->viewport(), Image1->font(), path);
        } else if (suffix == QLatin1String("pdf")) {
            views::ExportProfilePdf(m_grid.table(), *data, Image1->overlay(),
                                    {windowTitle(), QStringLiteral("竖曲线参数"), QDate::currentDate()}, path);
        } else {
            views::ExportProfileDxf(m_grid.table(), *data, path);
        }
        m_dialogs.messageBox(this, views::ExportDoneText, survey::NoteCaption);
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
    }
}
