#include "views/profilepainter.h"

#include "core/calcerror.h"
#include "core/elementtable.h"
#include "core/kstation.h"
#include "core/messages.h"
#include "core/numberformat.h"
#include "core/texttable.h"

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
// Elevation grid steps, metres, tried until they stand this far apart.
inline constexpr double kElevationSteps[] = {0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
constexpr double kMinGridPx = 40;
inline const QColor kGridColour{0xe4, 0xe4, 0xe4};
inline const QColor kDesignColour{0xc0, 0x20, 0x20};
inline const QColor kGroundColour{0x80, 0x50, 0x20};

QString Number(double v, int decimals) { return QString::number(v, 'f', decimals); }

} // namespace

std::optional<ProfileData> ReadProfileData(const survey::TextTable &table)
{
    ProfileData d;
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

void PaintProfile(QPainter &p, const survey::TextTable &table, const ProfileData &data, const CanvasViewport &view,
                  const ProfileOverlay &overlay)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    const QFontMetricsF fm(p.font());
    const QRectF world = view.worldRect();
    const double lo = std::max(world.left(), data.bounds.left());
    const double hi = std::min(world.right(), data.bounds.right());

    // Grid: elevations across, stations up.
    const double elevationStep = StepFor(kElevationSteps, view.pixelsPerMetre * view.verticalFactor, kMinGridPx);
    const double stationStep = StepFor(LabelSteps, view.pixelsPerMetre, MinLabelSpacingPx);
    p.setPen(QPen(kGridColour, 1));
    for (double y = std::ceil(world.top() / elevationStep) * elevationStep; y <= world.bottom(); y += elevationStep) {
        const double sy = view.toScreen(y, 0).y();
        p.drawLine(QPointF(0, sy), QPointF(view.size.width(), sy));
    }
    for (double x = std::ceil(world.left() / stationStep) * stationStep; x <= world.right(); x += stationStep) {
        const double sx = view.toScreen(0, x).x();
        p.drawLine(QPointF(sx, 0), QPointF(sx, view.size.height()));
    }
    p.setPen(Qt::darkGray);
    for (double y = std::ceil(world.top() / elevationStep) * elevationStep; y <= world.bottom(); y += elevationStep)
        p.drawText(QPointF(4, view.toScreen(y, 0).y() - 2), Number(y, elevationStep < 1 ? 1 : 0));
    for (double x = std::ceil(world.left() / stationStep) * stationStep; x <= world.right(); x += stationStep)
        p.drawText(QPointF(view.toScreen(0, x).x() + 3, view.size.height() - 4), survey::KStationLabel(x, 0));

    // Tangent lines through the grade-change points, with the outer grades run on.
    p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    const auto &pts = data.points;
    const survey::Tnewinput &first = pts.front();
    const survey::Tnewinput &last = pts.back();
    QPolygonF tangents;
    tangents << view.toScreen(first.elevation + first.gradeIn * (data.bounds.left() - first.station), data.bounds.left());
    for (const survey::Tnewinput &q : pts)
        tangents << view.toScreen(q.elevation, q.station);
    tangents << view.toScreen(last.elevation + last.gradeOut * (data.bounds.right() - last.station), data.bounds.right());
    p.drawPolyline(tangents);

    // Grades: per mille above the line, length below, halfway between points.
    p.setPen(Qt::black);
    for (size_t i = 1; i < pts.size(); ++i) {
        const survey::Tnewinput &a = pts[i - 1];
        const survey::Tnewinput &b = pts[i];
        const QPointF sa = view.toScreen(a.elevation, a.station);
        const QPointF sb = view.toScreen(b.elevation, b.station);
        const QPointF mid = (sa + sb) / 2;
        const QString grade = QStringLiteral("%1‰").arg(Number(a.gradeOut * 1000, 1));
        const QString length = QStringLiteral("L=%1").arg(Number(b.station - a.station, 2));
        if (std::fabs(sb.x() - sa.x()) < fm.horizontalAdvance(length) + 20)
            continue; // no room between the two points
        p.drawText(mid + QPointF(-fm.horizontalAdvance(grade) / 2, -8), grade);
        p.drawText(mid + QPointF(-fm.horizontalAdvance(length) / 2, 8 + fm.ascent()), length);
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
            QStringLiteral("变坡点 %1").arg(survey::KStationLabel(q.station, 3)),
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

QList<QPointF> ReadGroundLine(const QString &path)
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
        if (f.size() < 2 || !survey::TryParseNumber(f[0].trimmed(), s) || !survey::TryParseNumber(f[1].trimmed(), h))
            throw survey::CalcError(QStringLiteral("地面线文件第%1行不是\"里程,高程\": %2").arg(lineNo).arg(line));
        out.append(QPointF(s, h));
    }
    std::sort(out.begin(), out.end(), [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    return out;
}

} // namespace views
