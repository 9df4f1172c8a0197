/*
 * Draws an explanatory picture of the section's coordinate axes and outline, and provides the
 * window that holds it. The paint handler rebuilds the whole picture from constants each time, so
 * no drawing state is kept between paints. Outline points are given in section metres and pass
 * through ToPicture, while axes and captions are placed directly in pixels around the same origin.
 */
#include "tunnel/sectiondiagram.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Picture coordinates of the section's origin and its scale (pixels per metre of a
// 12 m wide standard section).
constexpr double kOriginX = 205;
constexpr double kOriginY = 215;
constexpr double kScale = 22;

// Takes Yn before Xn, matching horizontal before vertical. Xn is subtracted because pixel rows
// grow downwards: the right foot (4.8, -1.8) lands at 205 + 105.6 = 310.6 and 215 + 39.6 = 254.6.
QPointF ToPicture(double yn, double xn) { return {kOriginX + yn * kScale, kOriginY - xn * kScale}; }

// Draws two 9-pixel barbs at 25 degrees either side of the line leading back from the tip. The
// point `from` gives only the direction, and its distance does not matter unless it coincides with
// the tip.
void Arrow(QPainter &p, QPointF tip, QPointF from)
{
    const QLineF back(tip, from);
    QLineF a = back;
    a.setLength(9);
    a.setAngle(back.angle() + 25);
    QLineF b = back;
    b.setLength(9);
    b.setAngle(back.angle() - 25);
    p.drawLine(tip, a.p2());
    p.drawLine(tip, b.p2());
}

// One outline arc from `from` to `to` (section metres) bulging by `bulge` metres.
void Arc(QPainter &p, QPointF from, QPointF to, double bulge, const QColor &colour)
{
    const QPointF a = ToPicture(from.x(), from.y());
    const QPointF b = ToPicture(to.x(), to.y());
    const QPointF mid = (a + b) / 2;
    QLineF chord(a, b);
    const QLineF normal = chord.normalVector();
    QPointF n(normal.dx(), normal.dy());
    // The lower bound avoids dividing by zero when both ends coincide.
    n /= std::max(1.0, chord.length());
    QPainterPath path(a);
    // A quadratic curve passes halfway between the chord's middle and its control point, hence the
    // factor 2. For the crown, 1.6 m is 35.2 pixels, so the control point lies 70.4 above the
    // chord and the curve peaks 35.2 above it. A positive bulge goes to the right of the direction
    // of travel.
    path.quadTo(mid - n * bulge * kScale * 2, b);
    p.setPen(QPen(colour, 2.5));
    p.drawPath(path);
}

} // namespace

SectionDiagram::SectionDiagram(QWidget *parent) : QWidget(parent)
{
    setFixedSize(PictureWidth, PictureHeight);
    setAccessibleName(QStringLiteral("隧道断面转平曲线建立坐标示意图"));
}

void SectionDiagram::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::black);
    QFont font = p.font();
    font.setPixelSize(13);
    p.setFont(font);

    // Axes, running out beyond the outline.
    p.setPen(QPen(Qt::white, 1.5));
    const QPointF xTop(kOriginX, 18);
    const QPointF yRight(398, kOriginY);
    p.drawLine(QPointF(kOriginX, 300), xTop);
    Arrow(p, xTop, QPointF(kOriginX, 40));
    p.drawLine(QPointF(12, kOriginY), yRight);
    Arrow(p, yRight, QPointF(380, kOriginY));
    p.drawText(QPointF(kOriginX + 8, 30), QStringLiteral("X轴"));
    p.drawText(QPointF(368, kOriginY - 8), QStringLiteral("Y轴"));
    p.drawText(QPointF(kOriginX + 5, kOriginY + 16), QStringLiteral("O"));
    p.drawText(QPointF(22, kOriginY + 18), QStringLiteral("设计标高线"));
    // "设计中心线" written downwards along the vertical axis.
    const QString centre = QStringLiteral("设计中心线");
    for (int i = 0; i < centre.size(); ++i)
        p.drawText(QPointF(kOriginX - 20, 70 + i * 16), centre.mid(i, 1));

    // The outline: foot arcs, side walls, crown (section metres: Yn right, Xn up).
    const QPointF rightFoot(4.8, -1.8), rightWallFoot(5.5, -0.8), rightShoulder(3.9, 5.8);
    const QPointF leftShoulder(-3.9, 5.8), leftWallFoot(-5.5, -0.8), leftFoot(-4.8, -1.8);
    // Each arc starts where the previous one ends, which keeps the outline closed at the joints.
    // Swapping the ends of an arc would make it bulge inwards.
    Arc(p, rightFoot, rightWallFoot, 0.15, Qt::magenta);
    Arc(p, rightWallFoot, rightShoulder, 0.9, Qt::green);
    Arc(p, rightShoulder, leftShoulder, 1.6, Qt::red);
    Arc(p, leftShoulder, leftWallFoot, 0.9, Qt::green);
    Arc(p, leftWallFoot, leftFoot, 0.15, Qt::magenta);

    p.setPen(Qt::white);
    const QPointF rf = ToPicture(rightFoot.x(), rightFoot.y());
    const QPointF lf = ToPicture(leftFoot.x(), leftFoot.y());
    p.drawText(QPointF(rf.x() - 20, rf.y() + 22), QStringLiteral("线路起点"));
    p.drawText(QPointF(lf.x() - 40, lf.y() + 22), QStringLiteral("线路终点"));

    // A curved arrow beside the upper right wall, pointing up towards the crown.
    p.setPen(QPen(Qt::yellow, 1.5));
    const QPointF a = ToPicture(7.4, 1.5);
    const QPointF tip = ToPicture(5.4, 6.4);
    QPainterPath run(a);
    const QPointF control = ToPicture(7.9, 5.2);
    run.quadTo(control, tip);
    p.drawPath(run);
    // A quadratic curve arrives at its end along the line from the control point, so that point
    // gives the arrowhead the right slant.
    Arrow(p, tip, control);
    p.drawText(QPointF(tip.x() + 8, tip.y() - 6), QStringLiteral("线路走向"));

    p.setPen(Qt::white);
    font.setPixelSize(15);
    p.setFont(font);
    p.drawText(QRectF(0, PictureHeight - 34, PictureWidth, 26), Qt::AlignCenter,
               QStringLiteral("隧道断面转平曲线建立坐标示意图"));
}

Tsuidaofutu::Tsuidaofutu(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      Image1(new SectionDiagram(this))
{
    setObjectName(QStringLiteral("suidaofutu"));
    setWindowTitle(QStringLiteral("自定义坐标系示意图"));
    Image1->setObjectName(QStringLiteral("Image1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);
    // With zero margins and the same fixed size, the picture fills the window exactly.
    setFixedSize(SectionDiagram::PictureWidth, SectionDiagram::PictureHeight);
}
