#include "views/sectionviewwindow.h"

#include "views/planpainter.h"
#include "views/refreshonchange.h"

#include "widgets/formstyle.h"

#include "core/angles.h"
#include "core/texttable.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace {

constexpr int kStartWidth = 640;
constexpr int kStartHeight = 560;
constexpr int kDrawingFontPx = 12;
constexpr double kMarkPx = 6;
const QString kOverText = QStringLiteral("超挖");
const QColor kOverColour{0xd0, 0x00, 0x00};
const QColor kUnderColour{0x00, 0x40, 0xd0};

} // namespace

SectionCanvas::SectionCanvas(const survey::SampledLine &outline, QWidget *parent)
    : ZoomCanvas(parent), m_outline(outline)
{
    setObjectName(QStringLiteral("Image1"));
    QFont f = font();
    f.setPixelSize(kDrawingFontPx);
    setFont(f);
}

std::optional<QRectF> SectionCanvas::worldBounds() const
{
    if (m_outline.elements().empty())
        return std::nullopt;
    QRectF b = m_outline.bounds();
    if (m_mark) // the checked point shows too, also far outside
        b = b.united(QRectF(m_mark->Yn - 0.1, m_mark->Xn - 0.1, 0.2, 0.2));
    return b;
}

void SectionCanvas::paintContent(QPainter &p)
{
    p.setFont(font());
    p.setRenderHint(QPainter::Antialiasing, true);
    const CanvasViewport &v = viewport();
    const QFontMetricsF fm(p.font());

    // Axes: the design centre line (Yn = 0) and the base elevation (Xn = 0).
    p.setPen(QPen(Qt::gray, 1, Qt::DashDotLine));
    const QPointF origin = v.toScreen(0, 0);
    p.drawLine(QPointF(origin.x(), 0), QPointF(origin.x(), v.size.height()));
    p.drawLine(QPointF(0, origin.y()), QPointF(v.size.width(), origin.y()));
    p.drawText(QPointF(origin.x() + 4, fm.ascent() + 4), QStringLiteral("Xn"));
    p.drawText(QPointF(v.size.width() - fm.horizontalAdvance(QStringLiteral("Yn")) - 4, origin.y() - 4),
               QStringLiteral("Yn"));

    for (const survey::SampledElement &e : m_outline.elements()) {
        QPolygonF poly;
        for (const survey::SampledPoint &s : e.points)
            poly << v.toScreen(s.X, s.Y);
        p.setPen(QPen(views::ShapeColour(e), 2));
        p.drawPolyline(poly);
        // The radius at the middle of the arc, inside the outline.
        const survey::SampledPoint mid = e.pointAt((e.element.startStation + e.element.endStation) / 2);
        const QPointF at = v.toScreen(mid.X, mid.Y);
        const double a = mid.azimuth * survey::kRadiansPerDegree;
        const QPointF inward(-std::cos(a), -std::sin(a)); // left of the running direction, on screen
        const QString text = e.element.startRadius == e.element.endRadius
                                 ? QStringLiteral("R=%1").arg(e.element.startRadius)
                                 : QStringLiteral("R=%1~%2").arg(e.element.startRadius).arg(e.element.endRadius);
        const QPointF anchor = at + inward * 14;
        p.setPen(Qt::black);
        p.drawText(anchor - QPointF(fm.horizontalAdvance(text) / 2, -fm.ascent() / 2), text);
        const QPointF j = v.toScreen(e.points.front().X, e.points.front().Y);
        p.setBrush(Qt::black);
        p.drawEllipse(j, 2.5, 2.5);
        p.setBrush(Qt::NoBrush);
    }
    if (!m_outline.elements().empty()) {
        const survey::SampledPoint &end = m_outline.elements().back().points.back();
        p.setBrush(Qt::black);
        p.drawEllipse(v.toScreen(end.X, end.Y), 2.5, 2.5);
        p.setBrush(Qt::NoBrush);
    }

    if (m_mark) {
        const QPointF at = v.toScreen(m_mark->Xn, m_mark->Yn);
        const QColor c = m_mark->verdict.startsWith(kOverText) ? kOverColour : kUnderColour;
        p.setPen(QPen(c, 2));
        p.drawLine(at - QPointF(kMarkPx, kMarkPx), at + QPointF(kMarkPx, kMarkPx));
        p.drawLine(at - QPointF(kMarkPx, -kMarkPx), at + QPointF(kMarkPx, -kMarkPx));
        p.drawText(at + QPointF(kMarkPx + 3, -kMarkPx), m_mark->verdict);
    }
}

TFormSectionView::TFormSectionView(const survey::TextTable &sectionTable, MarkSource lastCheck, QWidget *parent)
    : QWidget(parent, Qt::Window), m_outline(sectionTable), m_lastCheck(std::move(lastCheck))
{
    setObjectName(QStringLiteral("FormSectionView"));
    setWindowTitle(QStringLiteral("隧道断面图"));
    setFont(form::FormFont());
    resize(kStartWidth, kStartHeight);
    form::CentreWhenFirstShown(this);
    Image1 = new SectionCanvas(m_outline, this);
    Button1 = new QPushButton(QStringLiteral("全图"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Button1);
    bottom->addWidget(Label1, 1);
    auto *all = new QVBoxLayout(this);
    all->addWidget(Image1, 1);
    all->addLayout(bottom);
    connect(Button1, &QPushButton::clicked, this, &TFormSectionView::Button1Click);
    views::RefreshOnChange(sectionTable, this, [this] { Refresh(); });
    Refresh();
}

void TFormSectionView::Refresh()
{
    Image1->mark() = m_lastCheck ? m_lastCheck() : std::nullopt;
    const auto &m = Image1->mark();
    Label1->setText(m ? QStringLiteral("实测点 Xn=%1 Yn=%2  %3").arg(m->Xn).arg(m->Yn).arg(m->verdict)
                      : QStringLiteral("尚未计算超欠挖"));
    Image1->refit();
    Image1->update();
}

void TFormSectionView::Button1Click() { Image1->fit(); }
