/*
 * Draws how over-break and under-break run along the tunnel, with one bar per station band, a line
 * through the band means and dashed lines at the tolerances. PaintStationChart fixes the value
 * range from the bands and tolerances first, then draws everything through the two mappings X and
 * Y. Margins and labels are measured in the text size, and StationChartFrame gives the plot
 * rectangle that results. The widget holds one StationChartData and paints it at its current size.
 */
#include "scan/stationchart.h"
#include "scan/scanstations.h"
#include "scan/scancolours.h"
#include "scan/sectionplot.h"

#include "core/base/numberformat.h"
#include "core/stations/drawingstations.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Margins in text lines (the font's pixel size), so the chart keeps its
// proportions on a screen and on a 150 dpi page.
constexpr double kLeftLines = 5.5;
constexpr double kRightLines = 1.5;
// Room for the title and, from 1.7 to 3.1 lines, the legend; the bottom margin likewise holds the
// station labels and, below them, the axis title.
constexpr double kTopLines = 3.4;
constexpr double kBottomLines = 3.2;
constexpr int kTicks = 6;
// The share of its band a bar covers: the rest is the gap to its neighbour.
constexpr double kBarShare = 0.8;

// A round step (1, 2 or 5 times a power of ten) that divides span into about `ticks` parts.
double NiceStep(double span, int ticks)
{
    // The span must be above zero for the logarithm. A span of 1000 in 6 parts gives raw 166.7 and
    // power 100, so the step is 200. When 5 times the power is still too small, the next power of
    // ten is taken: 0.35 gives raw 0.058 and a step of 0.1.
    const double raw = span / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0})
        if (f * power >= raw)
            return f * power;
    return 10 * power;
}

// The text size of a chart of that area, pixels.
int FontPixels(const QRectF &area)
{
    return std::clamp(static_cast<int>(area.height() / 28), 11, static_cast<int>(area.width() / 90) + 1);
}

} // namespace

QRectF StationChartFrame(const QRectF &area)
{
    // The same text size as the painting uses, so the labels fit the margins reserved here.
    const double em = FontPixels(area);
    return area.adjusted(kLeftLines * em, kTopLines * em, -kRightLines * em, -kBottomLines * em);
}

void PaintStationChart(QPainter &p, const QRectF &area, const StationChartData &d)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(area, Qt::white);
    const auto &bands = d.statistics.bands;
    QFont font = p.font();
    font.setPixelSize(FontPixels(area));
    const double em = font.pixelSize();
    QFont bold = font;
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(Qt::black);
    p.drawText(QRectF(area.left(), area.top() + 4, area.width(), em * 1.5), Qt::AlignHCenter,
               QStringLiteral("超欠挖沿里程分布（每段最大值与平均值）"));
    p.setFont(font);
    // The range below reads the first and last band, so an empty list has to leave here, with the
    // painter restored.
    if (bands.empty()) {
        p.drawText(area, Qt::AlignCenter, QStringLiteral("尚无计算结果"));
        p.restore();
        return;
    }
    const QRectF plot = StationChartFrame(area);
    const double s0 = bands.front().from;
    // Keeps the station range above zero, as X divides by it and NiceStep takes its logarithm. The
    // bands must be in station order, since only the first and last are asked.
    const double s1 = std::max(bands.back().to, s0 + 1e-6);
    // Starting from the tolerances keeps both dashed lines inside the frame even when the bands
    // stay well below them. maxUnder is a positive size and is negated to hang below zero.
    double top = d.tolerance.overAllowance;
    double bottom = -d.tolerance.underTolerance;
    for (const auto &b : bands) {
        top = std::max(top, b.maxOver);
        bottom = std::min(bottom, -b.maxUnder);
    }
    // With a top of 0.3 and a bottom of -0.05 the pad is 0.028. The minimum of 1 cm keeps the
    // range open when all the values are zero.
    const double pad = std::max((top - bottom) * 0.08, 0.01);
    top += pad;
    bottom -= pad;
    const auto X = [&](double s) { return plot.left() + (s - s0) / (s1 - s0) * plot.width(); };
    const auto Y = [&](double v) { return plot.bottom() - (v - bottom) / (top - bottom) * plot.height(); };

    // Grid and axes.
    p.setPen(QPen(QColor(0xe0, 0xe0, 0xe0), 1));
    const double vStep = NiceStep(top - bottom, kTicks);
    // Starts at the first multiple of the step inside the range, so the lines fall on round
    // values. From -0.078 to 0.328 the step is 0.1 and the lines stand at 0, 0.1, 0.2 and 0.3.
    for (double v = std::ceil(bottom / vStep) * vStep; v <= top; v += vStep) {
        p.drawLine(QPointF(plot.left(), Y(v)), QPointF(plot.right(), Y(v)));
        // Lines and text share one pen, so it turns black for the label and back to grey for the
        // next line.
        p.setPen(Qt::black);
        p.drawText(QRectF(area.left(), Y(v) - em, kLeftLines * em - em / 2, 2 * em), Qt::AlignRight | Qt::AlignVCenter,
                   survey::FormatGeneral(survey::Round3(v)));
        p.setPen(QPen(QColor(0xe0, 0xe0, 0xe0), 1));
    }
    // Ticks at whole displayed stations of each chain segment.
    const double sStep = NiceStep(s1 - s0, kTicks);
    // s places the tick on the axis and the displayed station only supplies its label.
    survey::ForEachWholeStation(d.equations, s0, s1, sStep, [&](double s, const survey::DisplayedStation &shown) {
        p.drawLine(QPointF(X(s), plot.top()), QPointF(X(s), plot.bottom()));
        p.setPen(Qt::black);
        p.drawText(QRectF(X(s) - 5 * em, plot.bottom() + em / 4, 10 * em, 1.4 * em), Qt::AlignHCenter,
                   StationLabel(d.equations, shown));
        p.setPen(QPen(QColor(0xe0, 0xe0, 0xe0), 1));
    });
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(plot);
    p.drawLine(QPointF(plot.left(), Y(0)), QPointF(plot.right(), Y(0)));
    p.drawText(QRectF(area.left(), plot.bottom() + 1.6 * em, area.width(), 1.4 * em), Qt::AlignHCenter,
               QStringLiteral("里程"));
    p.save();
    // The origin moves to the middle of the left margin before turning, so a box centred on zero
    // puts the text, reading upwards, beside the middle of the axis.
    p.translate(area.left() + em, plot.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-8 * em, -em, 16 * em, 2 * em), Qt::AlignCenter, QStringLiteral("超挖(+) / 欠挖(−) m"));
    p.restore();

    // Equal or reversed ends mean no band is marked. The extra pixel on each side keeps a very
    // narrow band visible, and filling it before the bars leaves them on top.
    if (d.markedTo > d.markedFrom) {
        const QRectF mark(QPointF(X(d.markedFrom), plot.top()), QPointF(X(d.markedTo), plot.bottom()));
        p.fillRect(mark.adjusted(-1, 0, 1, 0), QColor(0x40, 0x80, 0xff, 60));
    }

    // Bars: one per band from the largest under-break to the largest
    // over-break, as wide as the band along the axis (less a gap between
    // neighbours), at least a pixel; nothing is drawn outside the frame.
    p.save();
    p.setClipRect(plot);
    for (const auto &b : bands) {
        const double bandPixels = X(b.to) - X(b.from);
        // A band 8 pixels wide gets a bar of 6.4; in a long tunnel with bands under a pixel, bars
        // may overlap.
        const double barWidth = std::max(1.0, bandPixels * kBarShare);
        const double x = X((b.from + b.to) / 2);
        // Each half is judged on its own tolerance, so one bar can have two colours. A value
        // exactly at its tolerance still has the pass colour.
        p.fillRect(QRectF(x - barWidth / 2, Y(b.maxOver), barWidth, Y(0) - Y(b.maxOver)),
                   b.maxOver > d.tolerance.overAllowance ? scanlook::AllowanceColour : scanlook::PassColour);
        p.fillRect(QRectF(x - barWidth / 2, Y(0), barWidth, Y(-b.maxUnder) - Y(0)),
                   b.maxUnder > d.tolerance.underTolerance ? scanlook::UnderColour : scanlook::PassColour);
    }
    // One point at the middle of each band, drawn after the bars so that they don't hide the line.
    QPolygonF mean;
    for (const auto &b : bands)
        mean.append(QPointF(X((b.from + b.to) / 2), Y(b.mean)));
    p.setPen(QPen(QColor(0x10, 0x40, 0xc0), 2));
    p.drawPolyline(mean);
    p.restore();

    // Drawn last, over bars and mean, once the restore above has lifted the clipping.
    p.setPen(QPen(scanlook::AllowanceColour, 1.5, Qt::DashLine));
    p.drawLine(QPointF(plot.left(), Y(d.tolerance.overAllowance)), QPointF(plot.right(), Y(d.tolerance.overAllowance)));
    p.setPen(QPen(scanlook::UnderColour, 1.5, Qt::DashLine));
    p.drawLine(QPointF(plot.left(), Y(-d.tolerance.underTolerance)),
               QPointF(plot.right(), Y(-d.tolerance.underTolerance)));

    // Legend, top right.
    p.setPen(Qt::black);
    // The tolerances are held in metres and shown in millimetres: 0.1 reads as 100.
    const QString legend = QStringLiteral("柱：每段最大超挖/欠挖　蓝线：平均　虚线：超挖允许 %1 mm / 欠挖容许 %2 mm")
                               .arg(survey::FormatGeneral(d.tolerance.overAllowance * 1000))
                               .arg(survey::FormatGeneral(d.tolerance.underTolerance * 1000));
    p.drawText(QRectF(area.left(), area.top() + 1.7 * em, area.width(), 1.4 * em), Qt::AlignHCenter, legend);
    p.restore();
}

StationChart::StationChart(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(320, 200);
    setObjectName(QStringLiteral("StationChart"));
}

// Replaces the whole data set, mark included, and schedules a repaint.
void StationChart::setData(StationChartData data)
{
    m_data = std::move(data);
    update();
}

void StationChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PaintStationChart(p, QRectF(rect()), m_data);
}
