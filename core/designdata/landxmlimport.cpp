// LandXML import: the chosen alignment of a read file (landxmlreader.cpp)
// becomes element rows in internal stations (staStart plus the distance
// along the line), its station equations rows of the equation table, and its
// first design profile profile rows.
#include "core/base/angles.h"
#include "core/line/elementjoints.h"
#include "core/line/elementtable.h"
#include "core/line/geometry.h"
#include "core/base/stationrange.h"
#include "core/designdata/exampletables.h"
#include "core/designdata/landxml.h"
#include "core/designdata/landxmlnumbers.h"
#include "core/designdata/landxmlraw.h"
#include "core/base/numberformat.h"
#include "core/files/texttable.h"
#include "core/stations/equationtable.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace survey {
namespace {

using namespace landxml;
using RawPoint = LandXmlRawPoint;
using RawElement = LandXmlRawElement;
using RawProfilePoint = LandXmlRawProfilePoint;
using RawAlignment = LandXmlRawAlignment;
using RawFile = LandXmlRawFile;

// Lengths shorter than this (metres) are the zero-length placeholders some
// writers put between elements; they get no row.
constexpr double kZeroLength = 1e-6;
// A declared length or radius further than this from the geometry is reported.
constexpr double kDeclaredTolerance = 0.001;
// A station equation this close to the line's start or end (metres) changes no
// station of the line, and two this close together are one place.
constexpr double kEquationAtJoint = 0.001;
// A profile may run on a little beyond the line (the export adds a point a
// metre past each end); further than this, metres, it is measured otherwise.
constexpr double kProfileBeyondLine = 10;
// A value derived from the points is rounded to the fewest decimals that move
// it by no more than the points' own precision, and never by more than this
// (metres at the element's far end): computation noise goes, design data stays.
constexpr double kTidyAtMost = 1e-6;
// A declared radius this close to the points' one is the same radius.
constexpr double kSameRadius = 1e-9;
// ---- numbers and points -------------------------------------------------

std::optional<double> Attribute(const QXmlStreamAttributes &attrs, const char *name, const QString &element,
                                qint64 line)
{
    if (!attrs.hasAttribute(QLatin1String(name)))
        return std::nullopt;
    return Number(attrs.value(QLatin1String(name)).toString(), QStringLiteral("<%1> 的 %2").arg(element, QLatin1String(name)),
                  line);
}

// A length or radius attribute: a negative one is a writer's fault the
// geometry cannot mend, whatever the sign was meant to say.
std::optional<double> NonNegative(const QXmlStreamAttributes &attrs, const char *name, const QString &element,
                                  qint64 line)
{
    const auto v = Attribute(attrs, name, element, line);
    if (v && *v < 0)
        throw LandXmlError(QStringLiteral("%1：<%2> 的 %3 为负数（%4），不能导入")
                               .arg(AtLine(line), element, QLatin1String(name), FormatGeneral(*v)));
    return v;
}

// A radius attribute: "INF" (any case) or a number; 0 stands for infinite, as in the tables.
double RadiusAttribute(const QXmlStreamAttributes &attrs, const char *name, const QString &element, qint64 line)
{
    const QString text = attrs.value(QLatin1String(name)).toString().trimmed();
    if (!attrs.hasAttribute(QLatin1String(name)))
        throw LandXmlError(QStringLiteral("%1：<%2> 缺少 %3").arg(AtLine(line), element, QLatin1String(name)));
    if (text.compare(QLatin1String("INF"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("Infinity"), Qt::CaseInsensitive) == 0)
        return 0;
    return *NonNegative(attrs, name, element, line);
}

struct NE {
    double x = 0; // northing
    double y = 0; // easting
    double precision = 0; // half a unit of the last decimal written, metres
};

NE Point(const RawPoint &p, const char *which, const RawElement &e, const RawFile &file)
{
    if (!p.present)
        throw LandXmlError(QStringLiteral("%1：<%2> 缺少 <%3>").arg(AtLine(e.line), e.kind, QLatin1String(which)));
    QString text = p.text;
    if (!p.ref.isEmpty()) {
        if (!file.cgPoints.contains(p.ref))
            throw LandXmlError(QStringLiteral("%1：<%2> 引用的点 '%3' 在文件中找不到").arg(AtLine(p.line), QLatin1String(which), p.ref));
        text = file.cgPoints.value(p.ref);
    }
    const QStringList parts = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 2)
        throw LandXmlError(QStringLiteral("%1：<%2> 应为“北坐标 东坐标”，实为 '%3'").arg(AtLine(p.line), QLatin1String(which), text));
    const QString what = QStringLiteral("<%1> 的坐标").arg(QLatin1String(which));
    const int decimals = std::min(WrittenDecimals(parts[0]), WrittenDecimals(parts[1]));
    return {Position(parts[0], what, p.line), Position(parts[1], what, p.line), 0.5 * std::pow(10.0, -decimals)};
}

double AzimuthDeg(const NE &a, const NE &b) { return AzimuthFromTo(a.x, a.y, b.x, b.y); }

// How far (metres) a value derived from these points may be moved by tidying.
double TidyTolerance(const NE &a, const NE &b)
{
    return std::min({a.precision, b.precision, kTidyAtMost});
}

// An azimuth derived over `reach` metres, tidied so that its far end moves by
// at most `tolerance`.
double TidyAzimuth(double az, double tolerance, double reach)
{
    return NormalizeAzimuth(Tidy(NormalizeAzimuth(az), tolerance / std::max(reach, 1.0) * kDegreesPerRadian));
}

// ---- elements ------------------------------------------------------------

struct Piece {
    Tinput element;        // stations internal (continuous from staStart), as the rows keep them
    QString turnCell;      // the row's turn text: LeftTurnText, RightTurnText, or NoTurnText for a line
    int sourceIndex = 0;
};

Tinput MakeElement(const QString &kindName, double s0, double length, const NE &start, double az,
                   TurnDirection turn, double r0, double r1)
{
    Tinput t;
    t.name = kindName;
    t.startStation = s0;
    t.endStation = s0 + length;
    t.startX = start.x;
    t.startY = start.y;
    t.startAzimuth = NormalizeAzimuth(az);
    t.turn = turn;
    t.startRadius = r0;
    t.endRadius = r1;
    return t;
}

QString RadiusText(double r) { return r == 0 ? QStringLiteral("无穷大") : FormatGeneral(r) + QStringLiteral(" m"); }

// What the engine refuses to stake (ReadElement) is refused here, by the
// file's line, before any table holds it.
void CheckEngineLimits(const RawElement &e, const Tinput &t)
{
    const double length = t.endStation - t.startStation;
    if (!(length <= MaxElementLength))
        throw LandXmlError(QStringLiteral("%1：<%2> 长 %3 m，超过 %4 m，不是道路或隧道线形")
                               .arg(AtLine(e.line), e.kind, FormatGeneral(length), FormatGeneral(MaxElementLength)));
    if (!(ElementTurn(t) <= MaxElementTurn))
        throw LandXmlError(QStringLiteral("%1：<%2> 的切线转角超过一周（长 %3 m，半径 %4 至 %5），不是道路或隧道线形")
                               .arg(AtLine(e.line), e.kind, FormatGeneral(length), RadiusText(t.startRadius),
                                    RadiusText(t.endRadius)));
}

TurnDirection Turn(const QXmlStreamAttributes &attrs, const RawElement &e, std::optional<TurnDirection> derived)
{
    const QString rot = attrs.value(QLatin1String("rot")).toString().trimmed().toLower();
    if (rot == QLatin1String("cw"))
        return TurnDirection::Right;
    if (rot == QLatin1String("ccw"))
        return TurnDirection::Left;
    if (rot.isEmpty() && derived)
        return *derived;
    throw LandXmlError(QStringLiteral("%1：<%2> 的转向 rot='%3' 无法识别（应为 cw 或 ccw）").arg(AtLine(e.line), e.kind, rot));
}

LandXmlWarning Warning(LandXmlWarningKind kind, qint64 line = 0, const QString &element = QString())
{
    LandXmlWarning w;
    w.kind = kind;
    w.line = line;
    w.element = element;
    return w;
}

LandXmlWarning ElementWarning(LandXmlWarningKind kind, const RawElement &e) { return Warning(kind, e.line, e.kind); }

// The PI of a curve or spiral lies on its start tangent; a PI off the derived
// tangent means the file's rot, radii or length disagree with its points.
void CheckTangentPoint(const RawElement &e, const RawFile &file, const NE &start, double az,
                       LandXmlWarnings &warnings)
{
    if (!e.pi.present)
        return;
    const NE pi = Point(e.pi, "PI", e, file);
    const double seconds = AzimuthDifference(az, AzimuthDeg(start, pi)) * kSecondsPerDegree;
    if (std::fabs(seconds) > JointAzimuthToleranceSeconds) {
        LandXmlWarning w = ElementWarning(LandXmlWarningKind::TangentOffPi, e);
        w.derived = NormalizeAzimuth(az);
        w.other = seconds;
        warnings << w;
    }
}

// A line's direction: its dir attribute where the file's directions are
// decimal degrees and dir agrees with the points within what their digits can
// tell (a straight of a millimetre written to 8 decimals is only good to some
// seconds), otherwise the points' own.
double LineAzimuth(const RawElement &e, const RawFile &file, const NE &start, const NE &end, double chord)
{
    const double fromPoints = AzimuthDeg(start, end);
    const bool degrees = file.directionUnit.isEmpty() || file.directionUnit == QLatin1String("decimal degrees");
    bool read = false;
    const double dir = e.attrs.value(QLatin1String("dir")).toString().trimmed().toDouble(&read);
    if (read && degrees && std::isfinite(dir)) { // a dir in another notation is no help
        const double az = NormalizeAzimuth(90.0 - dir); // counter-clockwise from east
        const double uncertain = (start.precision + end.precision) / chord * kDegreesPerRadian;
        if (std::fabs(AzimuthDifference(az, fromPoints)) <= uncertain)
            return az;
    }
    return TidyAzimuth(fromPoints, TidyTolerance(start, end), chord);
}

// What every kind of element is converted from: its end points as the file
// gives them, the chord between them, and how far a value derived from them
// may be tidied.
struct ElementEnds {
    NE start;
    NE end;
    double chord = 0;
    double tolerance = 0;
};

LandXmlWarning ZeroLengthSkipped(const RawElement &e) { return ElementWarning(LandXmlWarningKind::ZeroLengthSkipped, e); }

LandXmlWarning Disagreement(LandXmlWarningKind kind, const RawElement &e, double declared, double derived)
{
    LandXmlWarning w = ElementWarning(kind, e);
    w.declared = declared;
    w.derived = derived;
    return w;
}

// A <Line>: its length from the points (or the declared one where they
// agree), its direction by LineAzimuth.
std::optional<Piece> ConvertLine(const RawElement &e, const RawFile &file, double station, const ElementEnds &p,
                                 LandXmlWarnings &warnings)
{
    const auto declared = NonNegative(e.attrs, "length", e.kind, e.line);
    if (p.chord < kZeroLength) {
        warnings << ZeroLengthSkipped(e);
        return std::nullopt;
    }
    double length = Tidy(p.chord, p.tolerance);
    if (declared) {
        if (std::fabs(*declared - p.chord) > kDeclaredTolerance)
            warnings << Disagreement(LandXmlWarningKind::DeclaredLength, e, *declared, p.chord);
        else
            length = *declared; // the writer's own figure carries its stations exactly
    }
    const Tinput t = MakeElement(QStringLiteral("直线"), station, length, p.start,
                                 LineAzimuth(e, file, p.start, p.end, p.chord), TurnDirection::Right, 0, 0);
    CheckEngineLimits(e, t);
    return Piece{t, NoTurnText};
}

// A curve's radius: the declared one where the points agree with it as far
// as their digits go; otherwise the points' own, reported when far off.
double CurveRadius(const RawElement &e, const NE &start, const NE &centre, double fromCenter, double tolerance,
                   LandXmlWarnings &warnings)
{
    double R = Tidy(fromCenter, tolerance);
    if (const auto r = NonNegative(e.attrs, "radius", e.kind, e.line)) {
        if (std::fabs(*r - fromCenter) <= std::max(std::min(start.precision, centre.precision), kSameRadius))
            R = *r;
        else if (std::fabs(*r - fromCenter) > kDeclaredTolerance)
            warnings << Disagreement(LandXmlWarningKind::DeclaredRadius, e, *r, fromCenter);
    }
    return R;
}

// A <Curve>: radius, sweep and start tangent from its centre and ends; the
// declared radius and length where the points agree with them.
std::optional<Piece> ConvertCurve(const RawElement &e, const RawFile &file, double station, const ElementEnds &p,
                                  LandXmlWarnings &warnings)
{
    const NE &start = p.start;
    const NE &end = p.end;
    const QString crvType = e.attrs.value(QLatin1String("crvType")).toString();
    if (!crvType.isEmpty() && crvType != QLatin1String("arc"))
        throw LandXmlError(QStringLiteral("%1：<Curve> 的类型 crvType='%2' 不支持（只导入圆弧 arc）").arg(AtLine(e.line), crvType));
    const NE c = Point(e.center, "Center", e, file);
    const double fromCenter = std::hypot(start.x - c.x, start.y - c.y);
    const double Rend = std::hypot(end.x - c.x, end.y - c.y);
    if (fromCenter < kZeroLength)
        throw LandXmlError(QStringLiteral("%1：<Curve> 的圆心与起点重合").arg(AtLine(e.line)));
    if (std::fabs(fromCenter - Rend) > kDeclaredTolerance) {
        LandXmlWarning w = ElementWarning(LandXmlWarningKind::CentreDistances, e);
        w.derived = fromCenter;
        w.other = Rend;
        warnings << w;
    }
    const double arcTolerance = std::min(p.tolerance, c.precision);
    const double R = CurveRadius(e, start, c, fromCenter, arcTolerance, warnings);
    const double cross = (start.x - c.x) * (end.y - c.y) - (start.y - c.y) * (end.x - c.x);
    // The radial azimuth growing from start to end: turning right.
    const TurnDirection turn = Turn(e.attrs, e, cross > 0 ? TurnDirection::Right : TurnDirection::Left);
    const bool right = turn == TurnDirection::Right;
    const double a0 = AzimuthDeg(c, start);
    const double a1 = AzimuthDeg(c, end);
    const double sweep = NormalizeAzimuth(right ? a1 - a0 : a0 - a1);
    double length = fromCenter * sweep / kDegreesPerRadian;
    const auto declared = NonNegative(e.attrs, "length", e.kind, e.line);
    // A sweep of 0 with a declared length of a whole circle is a full circle.
    if (declared && length < kZeroLength && *declared > kZeroLength)
        length = 2 * std::numbers::pi * fromCenter;
    if (length < kZeroLength) {
        warnings << ZeroLengthSkipped(e);
        return std::nullopt;
    }
    if (declared && std::fabs(*declared - length) > kDeclaredTolerance)
        warnings << Disagreement(LandXmlWarningKind::DeclaredLength, e, *declared, length);
    else if (declared)
        length = *declared;
    else
        length = Tidy(length, arcTolerance);
    const double az = TidyAzimuth(a0 + (right ? 90.0 : -90.0), arcTolerance, length);
    CheckTangentPoint(e, file, start, az, warnings);
    const Tinput t = MakeElement(QStringLiteral("圆曲线"), station, length, start, az, turn, R, R);
    CheckEngineLimits(e, t);
    return Piece{t, TurnText(turn)};
}

// A <Spiral>: its shape from its length and radii alone; the start tangent is
// the file's chord turned back by the angle the engine's own chord makes.
std::optional<Piece> ConvertSpiral(const RawElement &e, const RawFile &file, double station, const ElementEnds &p,
                                   LandXmlWarnings &warnings)
{
    const QString type = e.attrs.value(QLatin1String("spiType")).toString();
    if (!type.isEmpty() && type != QLatin1String("clothoid"))
        throw LandXmlError(QStringLiteral("%1：<Spiral> 的线型 spiType='%2' 不支持（只导入回旋线 clothoid）").arg(AtLine(e.line), type));
    const auto length = NonNegative(e.attrs, "length", e.kind, e.line);
    if (!length)
        throw LandXmlError(QStringLiteral("%1：<Spiral> 缺少 length").arg(AtLine(e.line)));
    const double r0 = RadiusAttribute(e.attrs, "radiusStart", e.kind, e.line);
    const double r1 = RadiusAttribute(e.attrs, "radiusEnd", e.kind, e.line);
    if (*length < kZeroLength) {
        warnings << ZeroLengthSkipped(e);
        return std::nullopt;
    }
    const TurnDirection turn = Turn(e.attrs, e, std::nullopt);
    // The chord of the element laid out from azimuth 0 by the engine.
    const Tinput local = MakeElement(QStringLiteral("缓和曲线"), 0, *length, {0, 0, 0}, 0, turn, r0, r1);
    CheckEngineLimits(e, local);
    const StakePoint tip = ElementPoint(local, *length);
    const double localChord = std::hypot(tip.X, tip.Y);
    if (std::fabs(localChord - p.chord) > kDeclaredTolerance) {
        LandXmlWarning w = Disagreement(LandXmlWarningKind::SpiralChord, e, *length, p.chord);
        w.other = localChord;
        warnings << w;
    }
    const double az = TidyAzimuth(AzimuthDeg(p.start, p.end) - std::atan2(tip.Y, tip.X) * kDegreesPerRadian,
                                  p.tolerance, p.chord);
    CheckTangentPoint(e, file, p.start, az, warnings);
    return Piece{MakeElement(QStringLiteral("缓和曲线"), station, *length, p.start, az, turn, r0, r1), TurnText(turn)};
}

// Converts one raw element; returns nothing for a zero-length placeholder.
// ends receives its end points as the file gives them.
std::optional<Piece> ConvertElement(const RawElement &e, const RawFile &file, double station,
                                    LandXmlWarnings &warnings, ElementEnds &ends)
{
    ends.start = Point(e.start, "Start", e, file);
    ends.end = Point(e.end, "End", e, file);
    ends.chord = std::hypot(ends.end.x - ends.start.x, ends.end.y - ends.start.y);
    ends.tolerance = TidyTolerance(ends.start, ends.end);
    if (e.kind == QLatin1String("Line"))
        return ConvertLine(e, file, station, ends, warnings);
    if (e.kind == QLatin1String("Curve"))
        return ConvertCurve(e, file, station, ends, warnings);
    return ConvertSpiral(e, file, station, ends, warnings);
}

// ---- station equations -----------------------------------------------------

struct Equation {
    double internal = 0;
    double back = 0;
    double ahead = 0;
    qint64 line = 0;
    QString prefix; // upper case; empty: the segment before's
    QString remark; // the desc attribute
};

LandXmlWarning EquationWarning(LandXmlWarningKind kind, qint64 line, double declared, double derived)
{
    LandXmlWarning w = Warning(kind, line, QStringLiteral("StaEquation"));
    w.declared = declared;
    w.derived = derived;
    return w;
}

std::vector<Equation> Equations(const RawAlignment &a, LandXmlWarnings &warnings)
{
    std::vector<Equation> out;
    out.reserve(a.equations.size());
    double offset = 0; // displayed minus internal, ahead of the last equation
    for (const LandXmlRawEquation &q : a.equations) {
        const auto ahead = PositionAttribute(q.attrs, "staAhead", QStringLiteral("StaEquation"), q.line);
        const auto back = PositionAttribute(q.attrs, "staBack", QStringLiteral("StaEquation"), q.line);
        const auto internal = PositionAttribute(q.attrs, "staInternal", QStringLiteral("StaEquation"), q.line);
        if (!ahead || (!back && !internal))
            throw LandXmlError(QStringLiteral("%1：<StaEquation> 需要 staAhead 以及 staInternal 或 staBack").arg(AtLine(q.line)));
        Equation e;
        e.line = q.line;
        e.internal = internal ? *internal : *back - offset;
        e.back = e.internal + offset;
        e.ahead = *ahead;
        e.prefix = q.prefix.trimmed().toUpper();
        static const QRegularExpression prefixRe(QStringLiteral("^[A-Z]?K$"));
        if (!e.prefix.isEmpty() && !prefixRe.match(e.prefix).hasMatch())
            throw LandXmlError(QStringLiteral("%1：<StaEquation> 的冠号 '%2' 不是冠号（K或一个字母加K，如 AK、DK）")
                                   .arg(AtLine(q.line), q.prefix));
        e.remark = q.attrs.value(QLatin1String("desc")).toString().trimmed();
        if (back && std::fabs(*back - e.back) > kDeclaredTolerance)
            warnings << EquationWarning(LandXmlWarningKind::StationBack, q.line, *back, e.back);
        offset = e.ahead - e.internal;
        out.push_back(e);
    }
    std::stable_sort(out.begin(), out.end(), [](const Equation &x, const Equation &y) { return x.internal < y.internal; });
    return out;
}

void ReportChain(const Equation &q, LandXmlWarnings &warnings)
{
    if (q.ahead > q.back)
        warnings << EquationWarning(LandXmlWarningKind::ShortChain, q.line, q.ahead, q.back);
    else if (q.ahead < q.back)
        warnings << EquationWarning(LandXmlWarningKind::LongChain, q.line, q.ahead, q.back);
}

// The equations strictly between the line's ends as rows of the equation
// table, read back by the table's own reader, so that what the import writes
// is a table every command takes. An equation at or beyond an end changes
// no station of the line and is left out with a warning.
QList<QStringList> EquationRows(const std::vector<Equation> &sorted, const RawAlignment &a, const LineExtent &line,
                                LandXmlWarnings &warnings)
{
    QList<QStringList> rows;
    const Equation *previous = nullptr;
    for (const Equation &q : sorted) {
        if (!(q.internal > line.start + kEquationAtJoint && q.internal < line.end - kEquationAtJoint)) {
            warnings << EquationWarning(LandXmlWarningKind::EquationOffLine, q.line, q.internal, 0);
            continue;
        }
        if (previous && q.internal - previous->internal <= kEquationAtJoint)
            throw LandXmlError(QStringLiteral("%1：<StaEquation> 与第%2行的 <StaEquation> 位置相同（%3），无法确定断链后里程")
                                   .arg(AtLine(q.line))
                                   .arg(previous->line)
                                   .arg(FormatGeneral(q.internal)));
        // The back station reckoned in line order from the equation before
        // (an equation off the line counts for nothing): the stations of
        // the table's segments then meet at every break.
        Equation e = q;
        e.back = previous ? previous->ahead + (q.internal - previous->internal) : q.internal;
        previous = &q;
        if (e.ahead == e.back)
            continue; // changes no station
        ReportChain(e, warnings);
        rows << QStringList{FormatGeneral(e.back), FormatGeneral(e.ahead), e.prefix, e.remark};
    }
    if (rows.size() > MaxEquations)
        throw LandXmlError(QStringLiteral("%1：线路“%2”有 %3 个断链，超过断链表 %4 行的上限")
                               .arg(AtLine(a.line), a.name)
                               .arg(rows.size())
                               .arg(MaxEquations));
    // Read back by the table's own reader: what the import writes is a table
    // every command takes.
    const auto table = MakeEquationTable();
    FillTable(*table, EquationTableHeader(), rows);
    try {
        ReadStationEquations(*table, line);
    } catch (const CalcError &failure) {
        throw LandXmlError(QStringLiteral("%1：线路“%2”的断链：%3").arg(AtLine(a.line), a.name, failure.message()));
    }
    return rows;
}

// ---- profile -------------------------------------------------------------

QList<QStringList> ProfileRows(const RawAlignment &a, LandXmlWarnings &warnings)
{
    QList<QStringList> rows;
    if (!a.profAlignSeen)
        return rows;
    if (!a.otherProfAligns.isEmpty()) {
        LandXmlWarning w = Warning(LandXmlWarningKind::OtherProfiles);
        w.names = a.otherProfAligns;
        warnings << w;
    }
    struct P {
        double s, z;
        const RawProfilePoint *raw;
    };
    std::vector<P> pts;
    for (const RawProfilePoint &rp : a.profile) {
        const QStringList parts = rp.text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() < 2)
            throw LandXmlError(QStringLiteral("%1：<%2> 应为“里程 高程”，实为 '%3'").arg(AtLine(rp.line), rp.kind, rp.text));
        const QString what = QStringLiteral("<%1>").arg(rp.kind);
        const P p{Position(parts[0], what, rp.line), Position(parts[1], what, rp.line), &rp};
        // A point behind the one before it would make the grades between
        // them answer heights the design never gave.
        if (!pts.empty() && p.s < pts.back().s)
            throw LandXmlError(QStringLiteral("%1：<%2> 的里程 %3 小于前一点（第%4行）的 %5，变坡点须按里程递增排列")
                                   .arg(AtLine(rp.line), rp.kind, FormatGeneral(p.s))
                                   .arg(pts.back().raw->line)
                                   .arg(FormatGeneral(pts.back().s)));
        pts.push_back(p);
    }
    if (pts.size() < 2) {
        warnings << Warning(LandXmlWarningKind::ProfileTooShort);
        return rows;
    }
    auto grade = [&](const P &p0, const P &p1) {
        if (p1.s == p0.s)
            throw LandXmlError(QStringLiteral("%1：<%2> 与前一点里程相同（%3），坡度无法计算")
                                   .arg(AtLine(p1.raw->line), p1.raw->kind, FormatGeneral(p1.s)));
        return (p1.z - p0.z) / (p1.s - p0.s);
    };
    auto row = [&](int n, double gIn, double gOut, double R, const P &p) {
        return QStringList{QStringLiteral("变坡点%1").arg(n), FormatGeneral(gIn), FormatGeneral(gOut), FormatGeneral(R),
                           FormatGeneral(p.s), FormatGeneral(p.z)};
    };
    if (pts.size() == 2) {
        const double g = grade(pts[0], pts[1]);
        rows << row(1, g, g, 0, pts[1]);
        return rows;
    }
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        const double gIn = grade(pts[i - 1], pts[i]);
        const double gOut = grade(pts[i], pts[i + 1]);
        const double w = std::fabs(gIn - gOut);
        const RawProfilePoint &rp = *pts[i].raw;
        double R = 0;
        if (rp.kind != QLatin1String("PVI")) {
            const auto L = NonNegative(rp.attrs, "length", rp.kind, rp.line);
            const auto radius = NonNegative(rp.attrs, "radius", rp.kind, rp.line);
            if (rp.kind == QLatin1String("CircCurve") && radius)
                R = *radius;
            else if (L && w > 0)
                R = *L / w;
            else if (L && *L > 0)
                warnings << Warning(LandXmlWarningKind::FlatVerticalCurve, rp.line, rp.kind);
            else if (!L)
                throw LandXmlError(QStringLiteral("%1：<%2> 缺少 length").arg(AtLine(rp.line), rp.kind));
            if (rp.kind == QLatin1String("CircCurve"))
                warnings << Warning(LandXmlWarningKind::CircularAsParabola, rp.line, rp.kind);
        }
        rows << row(static_cast<int>(i), gIn, gOut, R, pts[i]);
    }
    return rows;
}

// A writer that put the profile in displayed stations ends it beyond the
// line's internal end, where the displayed stations run on: its heights would
// land on the wrong stations, so the import says so.
void WarnDisplayedProfile(const RawAlignment &a, LandXmlImport &result, const LineExtent &line)
{
    const QStringList parts = a.profile.back().text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const double last = Position(parts.value(0), QStringLiteral("<%1>").arg(a.profile.back().kind), a.profile.back().line);
    const auto table = MakeEquationTable();
    FillTable(*table, EquationTableHeader(), result.equationRows);
    const double displayedEnd = ReadStationEquations(*table, line).toDisplayed(line.end).value;
    if (last > line.end + kProfileBeyondLine && last <= displayedEnd + kProfileBeyondLine) {
        LandXmlWarning w = Warning(LandXmlWarningKind::ProfileBeyondLine, a.profile.back().line, a.profile.back().kind);
        w.declared = last;
        w.derived = line.end;
        w.other = displayedEnd;
        result.warnings << w;
    }
}

const RawAlignment &Choose(const RawFile &file, const QString &name)
{
    if (file.alignments.empty())
        throw LandXmlError(QStringLiteral("文件中没有线路 <Alignment>"));
    QStringList names;
    for (const RawAlignment &a : file.alignments)
        names << a.name;
    if (name.isEmpty()) {
        if (file.alignments.size() == 1)
            return file.alignments.front();
        throw LandXmlError(QStringLiteral("文件中有 %1 条线路（%2），请指定要导入的一条")
                               .arg(file.alignments.size())
                               .arg(names.join(QStringLiteral("、"))));
    }
    const RawAlignment *found = nullptr;
    QStringList lines;
    for (const RawAlignment &a : file.alignments) {
        if (a.name != name)
            continue;
        if (!found)
            found = &a;
        lines << AtLine(a.line);
    }
    if (lines.size() > 1)
        throw LandXmlError(QStringLiteral("文件中有 %1 条线路都名为“%2”（%3），无法确定导入哪一条")
                               .arg(lines.size())
                               .arg(name, lines.join(QStringLiteral("、"))));
    if (found)
        return *found;
    throw LandXmlError(QStringLiteral("文件中没有名为“%1”的线路；有：%2").arg(name, names.join(QStringLiteral("、"))));
}

QStringList RowTexts(const Piece &p, int number)
{
    const Tinput &t = p.element;
    return {QStringLiteral("%1%2").arg(number).arg(t.name), FormatGeneral(t.startStation), FormatGeneral(t.endStation),
            FormatGeneral(t.startX), FormatGeneral(t.startY), FormatGeneral(t.startAzimuth), p.turnCell,
            FormatGeneral(t.startRadius), FormatGeneral(t.endRadius)};
}

LandXmlImport ImportAlignment(const RawFile &file, const RawAlignment &a)
{
    if (!a.refusal.isEmpty())
        throw LandXmlError(a.refusal);
    LandXmlImport result;
    result.alignmentName = a.name;
    result.alignmentLine = a.line;
    if (file.imperial || (!file.linearUnit.isEmpty() && file.linearUnit != QLatin1String("meter"))) {
        LandXmlWarning w = Warning(LandXmlWarningKind::LengthUnit);
        w.names = QStringList{file.linearUnit};
        result.warnings << w;
    }
    if (a.elements.empty())
        throw LandXmlError(QStringLiteral("%1：线路“%2”没有平面线元（<CoordGeom> 中无 Line、Curve、Spiral）").arg(AtLine(a.line), a.name));

    const double staStart = PositionAttribute(a.attrs, "staStart", QStringLiteral("Alignment"), a.line).value_or(0.0);
    std::vector<Piece> pieces;
    pieces.reserve(a.elements.size());
    double station = staStart;
    for (size_t i = 0; i < a.elements.size(); ++i) {
        const RawElement &raw = a.elements[i];
        ElementEnds ends;
        std::optional<Piece> piece;
        try {
            piece = ConvertElement(raw, file, station, result.warnings, ends);
        } catch (const LandXmlError &) {
            throw;
        } catch (const CalcError &failure) {
            // The engine's own failures (an integration that did not settle) by the file's line.
            throw LandXmlError(QStringLiteral("%1：<%2> %3").arg(AtLine(raw.line), raw.kind, failure.message()));
        }
        LandXmlElementSource src;
        src.line = static_cast<int>(raw.line);
        src.startX = ends.start.x;
        src.startY = ends.start.y;
        src.endX = ends.end.x;
        src.endY = ends.end.y;
        result.sources.push_back(src);
        if (!piece)
            continue;
        piece->sourceIndex = static_cast<int>(i);
        pieces.push_back(*piece);
        station = piece->element.endStation;
        if (!(std::fabs(station) <= kMaxMagnitude))
            throw LandXmlError(QStringLiteral("%1：<%2> 的终点里程 %3 超出范围（绝对值不大于 %4 m）")
                                   .arg(AtLine(raw.line), raw.kind, FormatGeneral(station), Limit()));
    }
    if (pieces.empty())
        throw LandXmlError(QStringLiteral("%1：线路“%2”的线元长度都为0").arg(AtLine(a.line), a.name));

    try {
        const LineExtent line{pieces.front().element.startStation, pieces.back().element.endStation};
        result.equationRows = EquationRows(Equations(a, result.warnings), a, line, result.warnings);
        std::vector<Tinput> elements;
        elements.reserve(pieces.size());
        for (size_t r = 0; r < pieces.size(); ++r) {
            elements.push_back(pieces[r].element);
            result.elementRows.append(RowTexts(pieces[r], static_cast<int>(r) + 1));
            LandXmlElementSource &src = result.sources[static_cast<size_t>(pieces[r].sourceIndex)];
            if (src.firstRow == 0)
                src.firstRow = static_cast<int>(r) + 1;
            src.lastRow = static_cast<int>(r) + 1;
        }
        std::erase_if(result.sources, [](const LandXmlElementSource &s) { return s.firstRow == 0; });
        for (const JointMismatch &m : CheckSuccessorJoints(elements)) {
            LandXmlWarning w = Warning(LandXmlWarningKind::JointGap);
            w.joint = m;
            result.warnings << w;
        }
    } catch (const LandXmlError &) {
        throw;
    } catch (const CalcError &failure) {
        throw LandXmlError(QStringLiteral("%1：线路“%2”：%3").arg(AtLine(a.line), a.name, failure.message()));
    }

    // The profile's stations are internal ones, as the element rows: taken as written.
    result.profileRows = ProfileRows(a, result.warnings);
    if (!result.profileRows.isEmpty() && !result.equationRows.isEmpty())
        WarnDisplayedProfile(a, result, LineExtent{pieces.front().element.startStation, pieces.back().element.endStation});
    return result;
}

} // namespace

LandXmlImport ImportLandXml(const LandXmlDocument &document, const QString &alignmentName)
{
    const RawFile &file = document.raw();
    return ImportAlignment(file, Choose(file, alignmentName));
}

LandXmlImport ImportLandXml(const QByteArray &bytes, const QString &alignmentName)
{
    return ImportLandXml(ReadLandXml(bytes), alignmentName);
}

LandXmlImport ImportLandXmlAlignment(const LandXmlDocument &document, int index)
{
    const RawFile &file = document.raw();
    if (index < 0 || static_cast<size_t>(index) >= file.alignments.size())
        throw LandXmlError(QStringLiteral("文件中没有第 %1 条线路").arg(index + 1));
    return ImportAlignment(file, file.alignments[static_cast<size_t>(index)]);
}

} // namespace survey
