#include "views/profilepainter.h"

#include "core/line/alignment.h"
#include "core/base/angles.h"
#include "core/base/calcerror.h"
#include "core/line/elementtable.h"
#include "core/stations/drawingstations.h"
#include "core/base/messages.h"
#include "core/base/numberformat.h"
#include "core/files/texttable.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace views {

namespace {

constexpr double kPointRadiusPx = 3.5;
// Leader from a grade-change point up to its labels, pixels.
constexpr double kLeaderPx = 46;
// Steps of the design line's samples, pixels.
constexpr double kSampleStepPx = 2;
// Least distance between elevation grid lines, pixels.
constexpr double kMinGridPx = 40;
inline const QColor kGridColour{0xe4, 0xe4, 0xe4};
inline const QColor kDesignColour{0xc0, 0x20, 0x20};
inline const QColor kGroundColour{0x80, 0x50, 0x20};

// Light shade of the paper outside the route.
inline const QColor kOutsideRouteColour{0xf2, 0xf2, 0xf2};
inline const QColor kRouteColour{0x00, 0x60, 0xa0};
// Lines of texts beside a grade-change point.
constexpr int kPointLines = 4;
// Gap between a grade's line and its texts, pixels.
constexpr double kGradeGapPx = 4;
// Room a grade's line needs beyond its widest text to be labelled, pixels.
constexpr double kGradeRoomPx = 10;
// Rows of the route's marks above the station axis.
constexpr int kRouteRows = 2;
// The row of a break's stations above the station axis: over the route's marks.
constexpr int kBreakRow = kRouteRows + 1;
// Half the tick across the design line at a break, pixels.
constexpr double kBreakTickPx = 8;
// The station axis texts' base line above the bottom edge, pixels.
constexpr double kAxisTextPx = 4;
// Room left beyond the farthest label of a fitted view, pixels.
constexpr double kLabelClearancePx = 6;
// Margin of a fitted view on the side without labels, pixels.
constexpr double kPlainMarginPx = 40;

QString Number(double v, int decimals) { return QString::number(v, 'f', decimals); }

// Draws a text centred at `at` running along `along` (a unit vector pointing
// right), on the side of `at` away from the line: above it when `above`.
void DrawBeside(QPainter &p, const QPointF &at, const QPointF &along, const QString &text, bool above)
{
    const QFontMetricsF fm(p.font());
    p.save();
    p.translate(at);
    p.rotate(std::atan2(along.y(), along.x()) / survey::kRadiansPerDegree);
    const double width = fm.horizontalAdvance(text);
    p.drawText(QPointF(-width / 2, above ? -fm.descent() : fm.ascent()), text);
    p.restore();
}

} // namespace

std::optional<StationRange> RouteRange(const survey::Alignment &route)
{
    const auto &stretches = route.stretches();
    if (stretches.empty())
        return std::nullopt;
    return StationRange{stretches.front().from, stretches.back().to};
}

std::optional<ProfileData> ReadProfileData(const survey::TextTable &table, std::optional<StationRange> route)
{
    ProfileData d;
    d.route = route;
    const int n = survey::CountProfileRows(table);
    for (int row = 1; row <= n; ++row) {
        try {
            d.points.push_back(survey::ReadProfileRow(table, row));
        } catch (const survey::CalcError &) {
            // left out; the findings list names the cell
        }
    }
    if (d.points.empty())
        return std::nullopt;
    double lo = d.points.front().station, hi = lo;
    double bottom = d.points.front().elevation, top = bottom;
    for (const survey::Tnewinput &p : d.points) {
        const auto [bc, ec] = survey::CurveExtent(p);
        lo = std::min({lo, bc, p.station});
        hi = std::max({hi, ec, p.station});
        bottom = std::min(bottom, p.elevation);
        top = std::max(top, p.elevation);
    }
    if (route) {
        lo = std::min(lo, route->start);
        hi = std::max(hi, route->end);
    }
    // A stretch of the first and last grade on either side, so they show.
    const double run = std::max((hi - lo) * 0.1, 100.0);
    lo -= run;
    hi += run;
    for (double s : {lo, hi}) {
        const survey::ElevationResult e = survey::ElevationAtStation(table, s);
        if (e.ok) {
            bottom = std::min(bottom, e.value);
            top = std::max(top, e.value);
        }
    }
    if (top - bottom < 1)
        top = bottom + 1;
    d.bounds = QRectF(QPointF(lo, bottom), QPointF(hi, top));
    return d;
}

std::vector<GradeSpan> GradeSpans(const ProfileData &data)
{
    std::vector<GradeSpan> spans;
    const auto &pts = data.points;
    if (pts.empty())
        return spans;
    const survey::Tnewinput &first = pts.front();
    const survey::Tnewinput &last = pts.back();
    const double left = data.bounds.left();
    const double right = data.bounds.right();
    if (left < first.station)
        spans.push_back({left, first.station, survey::GradeElevation(left, first.gradeIn, first.elevation, first.station),
                         first.elevation, first.gradeIn, false});
    for (size_t i = 1; i < pts.size(); ++i)
        spans.push_back({pts[i - 1].station, pts[i].station, pts[i - 1].elevation, pts[i].elevation,
                         pts[i - 1].gradeOut, true});
    if (right > last.station)
        spans.push_back({last.station, right, last.elevation,
                         survey::GradeElevation(right, last.gradeOut, last.elevation, last.station), last.gradeOut,
                         false});
    return spans;
}

QString GradeText(const GradeSpan &span) { return QStringLiteral("%1‰").arg(Number(span.grade * 1000, 1)); }

QString RouteStartText(double station, const survey::StationEquations &equations)
{
    return QStringLiteral("线路起点 %1").arg(survey::DrawingStationLabel(equations, station, 3));
}

QString RouteEndText(double station, const survey::StationEquations &equations)
{
    return QStringLiteral("线路终点 %1").arg(survey::DrawingStationLabel(equations, station, 3));
}

QString PointStationText(const survey::Tnewinput &point, const survey::StationEquations &equations)
{
    return QStringLiteral("变坡点 %1").arg(survey::DrawingStationLabel(equations, point.station, 3));
}

int StaggeredRow(std::vector<double> &rowEnds, double start, double end, double gap)
{
    size_t row = 0;
    while (row < rowEnds.size() && start < rowEnds[row] + gap)
        ++row;
    if (row == rowEnds.size())
        rowEnds.push_back(end);
    rowEnds[row] = end;
    return static_cast<int>(row);
}

QMarginsF ProfileFitMargins(const QFont &font)
{
    const QFontMetricsF fm(font);
    const double labelWidth = fm.horizontalAdvance(QStringLiteral("R=10000 T=999.99")) + 4;
    const double labelHeight = kLeaderPx + kPointLines * fm.height();
    // Below: a grade's length under its line, the route's two marks and the station axis.
    const double below = kGradeGapPx + fm.height() + kRouteRows * fm.height() + kAxisTextPx;
    return {kPlainMarginPx, labelHeight + kLabelClearancePx, labelWidth + kLabelClearancePx,
            below + kLabelClearancePx};
}

void PaintProfile(QPainter &p, const survey::TextTable &table, const ProfileData &data, const CanvasViewport &view,
                  const ProfileOverlay &overlay)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    const QFontMetricsF fm(p.font());
    const QRectF world = view.worldRect();
    const double lo = std::max(world.left(), data.bounds.left());
    const double hi = std::min(world.right(), data.bounds.right());
    const double bottomRow = view.size.height() - kAxisTextPx; // base line of the station axis texts

    // Outside the route, the paper is shaded: heights there come from a grade run on.
    if (data.route) {
        const double start = view.toScreen(0, data.route->start).x();
        const double end = view.toScreen(0, data.route->end).x();
        p.fillRect(QRectF(QPointF(0, 0), QPointF(std::max(start, 0.0), view.size.height())), kOutsideRouteColour);
        p.fillRect(QRectF(QPointF(std::min(end, view.size.width()), 0), QPointF(view.size.width(), view.size.height())),
                   kOutsideRouteColour);
    }

    // Grid: elevations across, stations up.
    const double elevationStep = StepFor(ElevationSteps, view.pixelsPerMetre * view.verticalFactor, kMinGridPx);
    const double stationStep = StepFor(LabelSteps, view.pixelsPerMetre, MinLabelSpacingPx);
    p.setPen(QPen(kGridColour, 1));
    for (double y = std::ceil(world.top() / elevationStep) * elevationStep; y <= world.bottom(); y += elevationStep) {
        const double sy = view.toScreen(y, 0).y();
        p.drawLine(QPointF(0, sy), QPointF(view.size.width(), sy));
    }
    survey::ForEachWholeStation(data.equations, world.left(), world.right(), stationStep,
                                [&](double x, const survey::DisplayedStation &) {
                                    const double sx = view.toScreen(0, x).x();
                                    p.drawLine(QPointF(sx, 0), QPointF(sx, view.size.height()));
                                });
    p.setPen(Qt::darkGray);
    for (double y = std::ceil(world.top() / elevationStep) * elevationStep; y <= world.bottom(); y += elevationStep)
        p.drawText(QPointF(4, view.toScreen(y, 0).y() - 2), Number(y, elevationStep < 1 ? 1 : 0));
    survey::ForEachWholeStation(data.equations, world.left(), world.right(), stationStep,
                                [&](double x, const survey::DisplayedStation &d) {
                                    const QString text = survey::DrawingStationLabel(data.equations, d, 0);
                                    const double sx = view.toScreen(0, x).x() + 3;
                                    if (sx + fm.horizontalAdvance(text) <= view.size.width()) // whole, or not at all
                                        p.drawText(QPointF(sx, bottomRow), text);
                                });

    // Tangent lines through the grade-change points, with the outer grades run on.
    const auto &pts = data.points;
    const std::vector<GradeSpan> spans = GradeSpans(data);
    p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    for (const GradeSpan &g : spans)
        p.drawLine(view.toScreen(g.fromElevation, g.from), view.toScreen(g.toElevation, g.to));

    // Grades: per mille above the line, the length between two points below,
    // written along the line in the middle of its part in view.
    p.setPen(Qt::black);
    for (const GradeSpan &g : spans) {
        const double from = std::max(g.from, world.left());
        const double to = std::min(g.to, world.right());
        if (to <= from)
            continue;
        const QPointF a = view.toScreen(survey::GradeElevation(from, g.grade, g.fromElevation, g.from), from);
        const QPointF b = view.toScreen(survey::GradeElevation(to, g.grade, g.fromElevation, g.from), to);
        const QString grade = GradeText(g);
        const QString length = g.between ? QStringLiteral("L=%1").arg(Number(g.to - g.from, 2)) : QString();
        const QPointF d = b - a;
        const double run = std::hypot(d.x(), d.y());
        if (run < std::max(fm.horizontalAdvance(grade), fm.horizontalAdvance(length)) + kGradeRoomPx)
            continue; // no room along the line
        const QPointF along = d / run;
        const QPointF up(along.y(), -along.x()); // to the left of a line drawn left to right: above it
        const QPointF mid = (a + b) / 2;
        DrawBeside(p, mid + up * kGradeGapPx, along, grade, true);
        if (!length.isEmpty())
            DrawBeside(p, mid - up * kGradeGapPx, along, length, false);
    }

    // The design line, sampled every couple of pixels.
    if (hi > lo) {
        QPolygonF design;
        const double step = kSampleStepPx / view.pixelsPerMetre;
        for (double s = lo;; s += step) {
            const double at = std::min(s, hi);
            const survey::ElevationResult e = survey::ElevationAtStation(table, at);
            if (e.ok)
                design << view.toScreen(e.value, at);
            if (at >= hi)
                break;
        }
        p.setPen(QPen(kDesignColour, 2));
        p.drawPolyline(design);
    }

    if (!overlay.ground.isEmpty()) {
        QPolygonF ground;
        for (const QPointF &g : overlay.ground)
            ground << view.toScreen(g.y(), g.x());
        p.setPen(QPen(kGroundColour, 1.5));
        p.drawPolyline(ground);
    }

    // The route's start and end: a line across the drawing, and its station
    // above the station axis after its line, the end's one row higher.
    if (data.route) {
        p.setPen(QPen(kRouteColour, 1.5, Qt::DashDotLine));
        const struct {
            double station;
            QString text;
            bool after;
            int row;
        } marks[] = {{data.route->start, RouteStartText(data.route->start, data.equations), true, 1},
                     {data.route->end, RouteEndText(data.route->end, data.equations), true, 2}};
        for (const auto &m : marks) {
            const double x = view.toScreen(0, m.station).x();
            p.drawLine(QPointF(x, 0), QPointF(x, view.size.height()));
            // On the other side of its line where the view's edge would cut it.
            const double width = fm.horizontalAdvance(m.text);
            bool after = m.after;
            if (after ? x + 3 + width > view.size.width() : x - 3 - width < 0)
                after = !after;
            p.drawText(QPointF(after ? x + 3 : x - 3 - width, bottomRow - m.row * fm.height()), m.text);
        }
    }

    // Breaks: a dotted line across the drawing, a tick across the design
    // line, and both stations above the route's marks, "K0+100=K0+150",
    // a row higher where the text before would touch it.
    std::vector<double> breakRows;
    for (const survey::BreakMark &b : survey::BreakMarks(data.equations, world.left(), world.right())) {
        const double x = view.toScreen(0, b.internal).x();
        p.setPen(QPen(BreakColour, 1, Qt::DotLine));
        p.drawLine(QPointF(x, 0), QPointF(x, view.size.height()));
        p.setPen(QPen(BreakColour, 2));
        const survey::ElevationResult e = survey::ElevationAtStation(table, b.internal);
        if (e.ok) {
            const double y = view.toScreen(e.value, b.internal).y();
            p.drawLine(QPointF(x, y - kBreakTickPx), QPointF(x, y + kBreakTickPx));
        }
        const double width = fm.horizontalAdvance(b.text);
        const bool after = x + 3 + width <= view.size.width(); // else before its line, where the edge would cut it
        const double left = after ? x + 3 : x - 3 - width;
        const int row = kBreakRow + StaggeredRow(breakRows, left, left + width, fm.horizontalAdvance(QLatin1Char(' ')));
        p.drawText(QPointF(left, bottomRow - row * fm.height()), b.text);
    }

    // Grade-change points: the point, a leader up, and its texts beside it.
    double lastRight = -1e9;
    for (const survey::Tnewinput &q : pts) {
        const QPointF at = view.toScreen(q.elevation, q.station);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawEllipse(at, kPointRadiusPx, kPointRadiusPx);
        p.setBrush(Qt::NoBrush);
        const auto [bc, ec] = survey::CurveExtent(q);
        for (double s : {bc, ec}) {
            const QPointF m = view.toScreen(survey::CurveElevation(q, s), s);
            p.drawLine(m + QPointF(0, -5), m + QPointF(0, 5));
        }
        const double tangent = (ec - bc) / 2;
        const double external = q.radius != 0 ? tangent * tangent / (2 * std::fabs(q.radius)) : 0;
        const QStringList lines = {
            PointStationText(q, data.equations),
            QStringLiteral("H=%1").arg(Number(q.elevation, 3)),
            QStringLiteral("R=%1 T=%2").arg(Number(q.radius, 0), Number(tangent, 2)),
            QStringLiteral("L=%1 E=%2").arg(Number(ec - bc, 2), Number(external, 3)),
        };
        double width = 0;
        for (const QString &l : lines)
            width = std::max(width, fm.horizontalAdvance(l));
        const QPointF top = at + QPointF(0, -kLeaderPx - lines.size() * fm.height());
        if (top.x() - 2 < lastRight)
            continue; // would touch the texts of the point before
        p.drawLine(at + QPointF(0, -kPointRadiusPx), QPointF(at.x(), top.y()));
        for (qsizetype i = 0; i < lines.size(); ++i)
            p.drawText(QPointF(at.x() + 4, top.y() + fm.ascent() + i * fm.height()), lines[i]);
        lastRight = at.x() + 4 + width;
    }

    for (qsizetype i = 0; i < overlay.findings.size(); ++i) {
        const survey::ContinuityFinding &f = overlay.findings[i];
        if (!f.hasPlace)
            continue;
        const QPointF at = view.toScreen(f.y, f.x);
        p.setPen(QPen(FindingColour, 2));
        p.drawEllipse(at, 9, 9);
        p.drawText(at + QPointF(11, 12), QString::number(i + 1));
    }
}

QList<QPointF> ReadGroundLine(const QString &path, const survey::StationEquations &equations)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw survey::CalcError(survey::CannotReadFileText(path, file.errorString()));
    QList<QPointF> out;
    int lineNo = 0;
    while (!file.atEnd()) {
        ++lineNo;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char(','));
        double s = 0, h = 0;
        if (f.size() < 2 || !survey::TryParseNumber(f[1].trimmed(), h) ||
            (equations.empty() && !survey::TryParseNumber(f[0].trimmed(), s)))
            throw survey::CalcError(QStringLiteral("地面线文件第%1行不是\"里程,高程\": %2").arg(lineNo).arg(line));
        if (!equations.empty()) {
            try {
                s = equations.toInternal(equations.read(f[0].trimmed()));
            } catch (const survey::CalcError &e) {
                throw survey::CalcError(QStringLiteral("地面线文件第%1行：%2").arg(lineNo).arg(e.message()));
            }
        }
        out.append(QPointF(s, h));
    }
    std::sort(out.begin(), out.end(), [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    return out;
}

} // namespace views
