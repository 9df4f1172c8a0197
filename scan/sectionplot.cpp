/*
 * Turns checked scan points of one station band into a drawable section picture and paints it.
 * MakeSectionPlot does the geometry in section metres: it filters and thins the points, pushes
 * them away from the outline by the exaggeration, and strings them into a measured profile.
 * PaintSectionPlot then fits that data to a rectangle of the painter, so it holds all the pixel
 * sizes. Points are (Yn, Xn) throughout, which makes Yn the x of a QPointF. The widget keeps one
 * SectionPlotData and paints it afresh at its current size.
 */
#include "scan/sectionplot.h"
#include "scan/scancolours.h"

#include "core/line/alignment.h"
#include "core/base/calcerror.h"
#include "core/base/kstation.h"
#include "scan/scanstations.h"
#include "core/base/numberformat.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Spacing of the outline samples along the section, metres: a 5 m arc
// sampled every 5 cm looks round at any window size.
constexpr double kOutlineStep = 0.05;
// More dots than this in one band are thinned for drawing (every k-th dot);
// the worst points are always labelled.
constexpr std::size_t kMostDots = 20000;
// Used at both sides of the plot and as the legend's left edge; half of it separates the plot from
// the legend.
constexpr double kMarginPixels = 28;

// Nearest point of a polyline to p, and the index of its segment.
std::pair<QPointF, qsizetype> FootOn(const QList<QPointF> &line, const QPointF &p)
{
    // These starting values are the answer when there is no segment to search: p itself for an
    // empty line, the only vertex for a line of one point, with index 0.
    QPointF best = line.isEmpty() ? p : line.front();
    qsizetype bestIndex = 0;
    double bestD = std::numeric_limits<double>::infinity();
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const QPointF a = line[i];
        const QPointF ab = line[i + 1] - a;
        const double len2 = QPointF::dotProduct(ab, ab);
        // t is the foot's place along the segment, held to 0..1 so that it stays between the ends.
        // For a segment (0,0) to (4,0) and p = (5,3), 20/16 = 1.25 becomes 1 and the foot is
        // (4,0). A segment of zero length takes its start, which avoids dividing by zero.
        const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
        const QPointF q = a + ab * t;
        const QPointF d = p - q;
        const double dist = QPointF::dotProduct(d, d);
        // Squared distances are enough for comparing. On a tie the earlier segment stays, so a
        // foot on a shared vertex usually counts for the segment that ends there.
        if (dist < bestD) {
            bestD = dist;
            best = q;
            bestIndex = i;
        }
    }
    return {best, bestIndex};
}

QPolygonF Polygon(const QList<QPointF> &points, const QTransform &t)
{
    QPolygonF p;
    for (const QPointF &q : points)
        p.append(t.map(q));
    return p;
}

} // namespace

QList<QPointF> SampleOutline(const survey::TextTable &section)
{
    QList<QPointF> out;
    // An error part way through also drops the samples already taken, so the caller never gets an
    // outline cut short by it.
    try {
        const survey::Alignment a(section);
        const int n = a.count();
        if (n == 0)
            return out;
        const double s0 = a.element(1).startStation;
        const double s1 = a.element(n).endStation;
        // Rounded up so that the end is reached, with the last sample held to s1. A length of 0.12
        // m gives 3 steps and samples at 0, 0.05, 0.10 and 0.12.
        const int steps = static_cast<int>(std::ceil((s1 - s0) / kOutlineStep));
        for (int k = 0; k <= steps; ++k) {
            const double s = std::min(s0 + kOutlineStep * k, s1);
            // A station without a point is left out. Y goes first because the plot's horizontal
            // axis is Yn.
            if (const auto p = a.pointAt(s))
                out.append(QPointF(p->Y, p->X));
        }
    } catch (const survey::CalcError &) {
        out.clear(); // a table that does not read has no outline to draw
    }
    return out;
}

QList<QPointF> OffsetOutline(const QList<QPointF> &outline, double distance)
{
    QList<QPointF> out;
    const qsizetype n = outline.size();
    for (qsizetype i = 0; i < n; ++i) {
        // The direction at a point is taken from its neighbours on both sides, and at the two ends
        // from the one neighbour there is. For the middle of (0,0), (1,0), (2,0) and a distance of
        // 0.5, d is (2,0) and the point moves by (0,-0.5).
        const QPointF a = outline[std::max<qsizetype>(i - 1, 0)];
        const QPointF b = outline[std::min<qsizetype>(i + 1, n - 1)];
        const QPointF d = b - a;
        const double len = std::hypot(d.x(), d.y());
        // Without a direction there is no outside, so the point is dropped. The result can
        // therefore be shorter than the outline, and is empty for a single point; don't pair the
        // two by index.
        if (len <= 0)
            continue;
        // Running in (Yn, Xn) from the right foot to the left one, the
        // outside lies to the right of the direction of travel in the
        // section system, which is (dy, -dx) here.
        out.append(outline[i] + QPointF(d.y(), -d.x()) * (distance / len));
    }
    return out;
}

QPointF Exaggerated(const QList<QPointF> &outline, const QPointF &p)
{
    // A line with no segment gives no distance to enlarge, so the point stays where it was
    // measured.
    if (outline.size() < 2)
        return p;
    const QPointF foot = FootOn(outline, p).first;
    // Works alike on both sides of the outline: a point 0.03 m from its foot is drawn 0.3 m from
    // it, in the same direction.
    return foot + (p - foot) * SectionPlotExaggeration;
}

SectionPlotData MakeSectionPlot(const QList<QPointF> &outline, const std::vector<survey::ScanResult> &results,
                                const survey::ScanTolerance &tolerance, const survey::BandStatistics &band,
                                const survey::StationEquations &equations)
{
    SectionPlotData d;
    d.outline = outline;
    // Enlarged by the same factor as the points, so dots and dashed line can be compared: an
    // allowance of 0.1 m is drawn 1 m out.
    d.allowance = OffsetOutline(outline, tolerance.overAllowance * SectionPlotExaggeration);
    std::size_t inBand = 0;
    for (const survey::ScanResult &r : results)
        if (r.checked() && r.station >= band.from && r.station < band.to)
            ++inBand;
    // Division rounded up: 45000 points give every = 3 and 15000 dots, while exactly 20000 give 1
    // and keep them all. At least 1, because it is the divisor of the remainder below.
    const std::size_t every = std::max<std::size_t>(1, inBand / kMostDots + (inBand % kMostDots ? 1 : 0));
    std::size_t k = 0;
    for (const survey::ScanResult &r : results) {
        if (!r.checked() || r.station < band.from || r.station >= band.to)
            continue;
        // k counts only points of this band, so the first of them is always kept.
        if (k++ % every == 0)
            d.dots.push_back({Exaggerated(outline, QPointF(r.sectionYn, r.sectionXn)), scanlook::PointColour(r, tolerance)});
    }
    // The measured profile: the dots in order along the outline.
    std::vector<std::pair<qsizetype, QPointF>> along;
    // The order comes from the segment nearest to the dot as drawn, after exaggeration, not to the
    // measured point.
    for (const auto &dot : d.dots)
        along.push_back({FootOn(outline, dot.at).second, dot.at});
    // Dots on the same segment keep the order of the results, as they are not sorted further
    // within it.
    std::stable_sort(along.begin(), along.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &a : along)
        d.measured.append(a.second);
    // The index counts in the whole results vector, not within the band or the thinned dots, so
    // the statistics must belong to these same results. A negative index means there is no such
    // point. The sign of the amount is dropped because the prefix already tells over from under.
    const auto note = [&](long long index, const QString &prefix, const QColor &colour) {
        if (index < 0)
            return;
        const survey::ScanResult &r = results[static_cast<std::size_t>(index)];
        d.notes.push_back({Exaggerated(outline, QPointF(r.sectionYn, r.sectionXn)),
                           prefix + survey::FormatGeneral(std::abs(r.amount)) + QStringLiteral("m"), colour});
    };
    note(band.worstOver, QStringLiteral("最大超挖 "), scanlook::AllowanceColour);
    note(band.worstUnder, QStringLiteral("最大欠挖 "), scanlook::UnderColour);
    d.title = QStringLiteral("断面 %1（%2 ～ %3）")
                  .arg(StationLabel(equations, survey::DisplayedStation{(band.displayedFrom.value + band.displayedTo.value) / 2,
                                                                        band.displayedFrom.segment}),
                       StationLabel(equations, band.displayedFrom),
                       StationLabel(equations, band.displayedTo));
    // Each arg call fills the lowest numbered marker still left, so the exaggeration has to be the
    // last call although %7 stands first in the text.
    d.subtitle = QStringLiteral("超欠挖放大%7倍　测点 %1　超挖 %2　欠挖 %3　超限 %4 (%5%)　平均 %6 m")
                     .arg(band.count)
                     .arg(band.over)
                     .arg(band.under)
                     .arg(band.failing)
                     .arg(survey::FormatGeneral(survey::RoundDigits(band.failingShare() * 100, 1)))
                     .arg(survey::FormatGeneral(survey::Round3(band.mean)))
                     .arg(SectionPlotExaggeration);
    return d;
}

QRectF KeptInside(QRectF box, const QRectF &area)
{
    // The left and top edges win when the box is too large. In an area from 0 to 100, a box 30
    // wide at 85 moves to 70, while one 120 wide starts at 0 and runs over on the right.
    box.moveLeft(std::max(area.left(), std::min(box.left(), area.right() - box.width())));
    box.moveTop(std::max(area.top(), std::min(box.top(), area.bottom() - box.height())));
    return box;
}

void PaintSectionPlot(QPainter &p, const QRectF &area, const SectionPlotData &d)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(area, Qt::white);
    QFont titleFont = p.font();
    // Text grows with the height of the area: 640 pixels give a title of 20 and other text of 15.
    titleFont.setPixelSize(std::max(12, static_cast<int>(area.height() / 32)));
    titleFont.setBold(true);
    QFont textFont = titleFont;
    textFont.setBold(false);
    textFont.setPixelSize(std::max(10, titleFont.pixelSize() * 3 / 4));
    const double lineHeight = QFontMetricsF(titleFont).height();
    p.setFont(titleFont);
    p.setPen(Qt::black);
    p.drawText(QRectF(area.left(), area.top() + 4, area.width(), lineHeight), Qt::AlignHCenter, d.title);
    p.setFont(textFont);
    p.drawText(QRectF(area.left(), area.top() + 4 + lineHeight, area.width(), lineHeight), Qt::AlignHCenter,
               d.subtitle);

    const double legendHeight = QFontMetricsF(textFont).height() + 8;
    const QRectF plot = area.adjusted(kMarginPixels, 2 * lineHeight + 12, -kMarginPixels,
                                      -(legendHeight + kMarginPixels / 2));
    QRectF world;
    // The allowance line lies outside the outline, so it stands in for it when there is one. The
    // tiny size matters: a QRectF of zero width and height is null, and united() would ignore it.
    for (const QPointF &q : d.allowance.isEmpty() ? d.outline : d.allowance)
        world = world.isNull() ? QRectF(q, QSizeF(1e-9, 1e-9)) : world.united(QRectF(q, QSizeF(1e-9, 1e-9)));
    for (const auto &dot : d.dots)
        world = world.isNull() ? QRectF(dot.at, QSizeF(1e-9, 1e-9))
                               : world.united(QRectF(dot.at, QSizeF(1e-9, 1e-9)));
    // The title is already drawn by now; only the picture and its legend are left out. The
    // painter's state must be restored on this way out too.
    if (world.isNull() || plot.width() <= 0 || plot.height() <= 0) {
        p.restore();
        return;
    }
    // Half a metre of air all round, which also gives a single point a real size to divide by
    // below.
    world.adjust(-0.5, -0.5, 0.5, 0.5);
    // One scale for both axes: the section keeps its true shape.
    const double scale = std::min(plot.width() / world.width(), plot.height() / world.height());
    const QPointF centre = world.center();
    QTransform t;
    t.translate(plot.center().x(), plot.center().y());
    // Read from the last call up: a point is taken relative to the centre, scaled, then put at the
    // middle of the plot. The minus turns Xn upwards, as pixels count downwards. With centre (0,3)
    // and scale 40, (1,5) lands 40 pixels right of the middle and 80 above it.
    t.scale(scale, -scale);
    t.translate(-centre.x(), -centre.y());

    // The centre line and the base level.
    p.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 1, Qt::DashDotLine));
    p.drawLine(t.map(QPointF(0, world.top())), t.map(QPointF(0, world.bottom())));
    p.drawLine(t.map(QPointF(world.left(), 0)), t.map(QPointF(world.right(), 0)));

    p.setPen(QPen(scanlook::AllowanceColour, 1.2, Qt::DashLine));
    p.drawPolyline(Polygon(d.allowance, t));
    p.setPen(QPen(scanlook::OutlineColour, 2.4));
    p.drawPolyline(Polygon(d.outline, t));
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    p.drawPolyline(Polygon(d.measured, t));

    // 8 cm at the plot's scale, kept between 3 and 6 pixels; a scale of 50 gives 4.
    const double dotSize = std::clamp(scale * 0.08, 3.0, 6.0);
    p.setPen(Qt::NoPen);
    for (const auto &dot : d.dots) {
        p.setBrush(dot.colour);
        p.drawEllipse(t.map(dot.at), dotSize / 2, dotSize / 2);
    }
    p.setFont(titleFont);
    const QPointF centreScreen = t.map(QPointF(0, world.center().y()));
    for (const auto &n : d.notes) {
        const QPointF at = t.map(n.at);
        // The label stands off towards the inside of the tunnel, a few text
        // lines away (so as far on a page as on the screen).
        const double standOff = 4 * lineHeight;
        QPointF towards = centreScreen - at;
        const double len = std::hypot(towards.x(), towards.y());
        // At most half way to the centre, so the label does not pass it. With a stand-off of 80, a
        // distance of 100 gives 50 and one of 400 gives 80. A mark exactly at the centre has no
        // direction and gets its label above.
        towards = len > 0 ? towards * (std::min(len * 0.5, standOff) / len) : QPointF(0, -standOff / 2);
        const QPointF label = at + towards;
        p.setPen(QPen(n.colour, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at, dotSize * 1.6, dotSize * 1.6);
        p.drawLine(at, label);
        // Centred on its place, then moved back inside the plot where a wall
        // near the edge would push it off the window or the page.
        QRectF box = QFontMetricsF(titleFont).boundingRect(n.text).adjusted(-3, -1, 3, 1);
        box.moveCenter(label);
        box = KeptInside(box, plot);
        p.fillRect(box, QColor(255, 255, 255, 220));
        p.drawText(box, Qt::AlignCenter, n.text);
    }

    // Legend.
    p.setFont(textFont);
    // The swatches repeat the pens and brushes used above, including the grey of the measured
    // line, so change them together.
    const struct { QColor colour; const char16_t *text; } legend[] = {
        {scanlook::PassColour, u"合格"},
        {scanlook::UnderColour, u"欠挖超限"},
        {scanlook::AllowanceColour, u"超挖超限"},
        {scanlook::OutlineColour, u"设计轮廓"},
        {QColor(0x50, 0x50, 0x50), u"实测轮廓"},
    };
    double x = area.left() + kMarginPixels;
    const double y = area.bottom() - legendHeight;
    for (const auto &l : legend) {
        p.setPen(Qt::NoPen);
        p.setBrush(l.colour);
        p.drawRect(QRectF(x, y + 4, 12, 12));
        p.setPen(Qt::black);
        const QString text = QString::fromUtf16(l.text);
        p.drawText(QPointF(x + 16, y + 15), text);
        x += 16 + QFontMetricsF(textFont).horizontalAdvance(text) + 18;
    }
    // The allowance shares its colour with the over-break verdict, so its key is a dashed sample,
    // placed where the swatches ended.
    p.setPen(QPen(scanlook::AllowanceColour, 1.2, Qt::DashLine));
    p.drawLine(QPointF(x, y + 10), QPointF(x + 24, y + 10));
    p.setPen(Qt::black);
    p.drawText(QPointF(x + 28, y + 15), QStringLiteral("超挖允许线"));
    p.restore();
}

SectionPlot::SectionPlot(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(280, 240);
    setObjectName(QStringLiteral("SectionPlot"));
}

// Only stores the data and asks for a repaint; nothing is worked out for a size here, so resizing
// needs no new data.
void SectionPlot::setData(SectionPlotData data)
{
    m_data = std::move(data);
    update();
}

void SectionPlot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PaintSectionPlot(p, QRectF(rect()), m_data);
}
