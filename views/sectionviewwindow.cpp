#include "views/sectionviewwindow.h"

#include "views/refreshonchange.h"
#include "views/sectionexport.h"

#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"

#include "core/base/calcerror.h"
#include "core/base/kstation.h"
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
    setFont(f);
}

std::optional<QRectF> SectionCanvas::worldBounds() const { return views::SectionBounds(m_outline, m_mark); }

void SectionCanvas::paintContent(QPainter &p)
{
    p.setFont(font());
    views::PaintSection(p, m_outline, viewport(), m_mark);
}

TFormSectionView::TFormSectionView(DialogService &dialogs, const survey::TextTable &sectionTable, MarkSource lastCheck,
                                   QWidget *parent)
    : QWidget(parent, Qt::Window), m_dialogs(dialogs), m_outline(sectionTable), m_lastCheck(std::move(lastCheck))
{
    setObjectName(QStringLiteral("FormSectionView"));
    setWindowTitle(QStringLiteral("隧道断面图"));
    setFont(form::FormFont());
    resize(kStartWidth, kStartHeight);
    form::CentreWhenFirstShown(this);
    Image1 = new SectionCanvas(m_outline, this);
    Image1->setToolTip(QStringLiteral("滚轮缩放，拖动平移，Home键显示全图"));
    Button1 = new QPushButton(QStringLiteral("全图"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("导出图形"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Button1);
    bottom->addWidget(Button2);
    bottom->addWidget(Label1, 1);
    auto *all = new QVBoxLayout(this);
    all->addWidget(Image1, 1);
    all->addLayout(bottom);
    connect(Button1, &QPushButton::clicked, this, &TFormSectionView::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormSectionView::Button2Click);
    views::RefreshOnChange(sectionTable, this, [this] { Refresh(); });
    Refresh();
}

void TFormSectionView::Refresh()
{
    Image1->mark() = m_lastCheck ? m_lastCheck() : std::nullopt;
    const auto &m = Image1->mark();
    QString text = QStringLiteral("尚未计算超欠挖");
    if (m) {
        text = QStringLiteral("实测点 Xn=%1 Yn=%2").arg(m->Xn).arg(m->Yn);
        if (m->station)
            text += QStringLiteral(" 里程 %1").arg(survey::KStationLabel(*m->station, 3));
        text += QStringLiteral("  ") + m->verdict;
    }
    Label1->setText(text);
    Image1->refit();
    Image1->update();
}

void TFormSectionView::Button1Click() { Image1->fit(); }

void TFormSectionView::Button2Click()
{
    if (m_outline.elements().empty()) {
        m_dialogs.messageBox(this, QStringLiteral("断面表中没有可以画出的圆弧"), survey::ErrorCaption);
        return;
    }
    FileDialogOptions options;
    options.filter = views::DrawingFileFilter;
    options.defaultSuffix = QStringLiteral("dxf");
    options.proposedName = views::SectionTitle(Image1->mark());
    options.confirmOverwrite = true;
    const QString path = m_dialogs.saveFileName(this, options);
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    const std::optional<views::SectionMark> &mark = Image1->mark();
    try {
        if (suffix == QLatin1String("png")) {
            views::ExportSectionPng(m_outline, mark, Image1->viewport(), Image1->font(), path);
        } else if (suffix == QLatin1String("pdf")) {
            views::ExportSectionPdf(m_outline, mark,
                                    {views::SectionTitle(mark), QStringLiteral("隧道断面平曲线"), QDate::currentDate()},
                                    path);
        } else {
            views::ExportSectionDxf(m_outline, mark, path);
        }
        m_dialogs.messageBox(this, views::ExportDoneText, survey::NoteCaption);
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
    }
}
