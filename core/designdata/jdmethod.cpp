#include "core/designdata/jdmethod.h"
#include "core/base/angles.h"
#include "core/base/calcerror.h"
#include "core/line/clothoid.h"
#include "core/base/numberformat.h"

#include <cmath>
#include <numbers>

namespace survey {
namespace {

// A JD turning by less than this (degrees) is a straight through it: its
// tangents cannot be formed. The same angle is what an arc may be left short
// by when the transitions take up the whole turn: a kink of 0.0004″.
constexpr double kMinDeflectionDegrees = 1e-7;
// Rows shorter than this (metres) are rounding noise: a straight that short
// gets no row, a negative straight beyond it is an overlap, an arc that short
// is either no arc (the transitions turn the whole way) or a radius too small.
// A micrometre lies a thousand times below the millimetre the tables are
// staked to, and ten times above the resolution of a station below
// MaxJdStation written to 15 digits, so no row written reads back as length 0.
constexpr double kLengthNoise = 1e-6;

// Two coincident points have no direction between them: refused, not read as north.
double Azimuth(const PlanePoint &a, const PlanePoint &b)
{
    if (b.X - a.X == 0.0 && b.Y - a.Y == 0.0)
        throw ArithmeticError::invalidOperation();
    return AzimuthFromTo(a.X, a.Y, b.X, b.Y);
}

PlanePoint Along(const PlanePoint &from, double azimuthDeg, double distance)
{
    const double a = azimuthDeg * kRadiansPerDegree;
    return {from.X + distance * std::cos(a), from.Y + distance * std::sin(a)};
}

QString Num(double v) { return FormatGeneral(v); }

QStringList Row(const QString &name, double s0, double s1, const PlanePoint &p, double az, const QString &turn,
                double r0, double r1)
{
    return {name, Num(s0), Num(s1), Num(p.X), Num(p.Y), Num(NormalizeAzimuth(az)), turn, Num(r0), Num(r1)};
}

QString Label(const JdPoint &jd, int index)
{
    return jd.name.trimmed().isEmpty() ? QStringLiteral("JD%1").arg(index) : jd.name.trimmed();
}

QString Metres(double v) { return FormatGeneral(v) + QStringLiteral(" m"); }

void CheckCoordinates(const QString &name, double x, double y)
{
    for (const auto &[field, v] : {std::pair{QStringLiteral("X坐标"), x}, std::pair{QStringLiteral("Y坐标"), y}})
        if (!(std::fabs(v) <= MaxJdCoordinate))
            throw CalcError(QStringLiteral("%1：%2 %3 超出范围（绝对值不大于 %4 m）")
                                .arg(name, field, FormatGeneral(v), FormatGeneral(MaxJdCoordinate)));
}

void CheckStation(const QString &what, double station)
{
    if (!(std::fabs(station) <= MaxJdStation))
        throw CalcError(QStringLiteral("%1 %2 超出范围（绝对值不大于 %3 m）")
                            .arg(what, FormatGeneral(station), FormatGeneral(MaxJdStation)));
}

void CheckLengths(const QString &name, const JdPoint &jd)
{
    if (!(jd.radius > 0))
        throw CalcError(QStringLiteral("%1：半径必须大于0").arg(name));
    if (jd.radius > MaxJdLength)
        throw CalcError(QStringLiteral("%1：半径R %2 超出范围（不大于 %3 m）")
                            .arg(name, Metres(jd.radius), FormatGeneral(MaxJdLength)));
    for (const auto &[field, ls] :
         {std::pair{QStringLiteral("缓和曲线长Ls1"), jd.spiralIn}, std::pair{QStringLiteral("缓和曲线长Ls2"), jd.spiralOut}}) {
        if (ls < 0)
            throw CalcError(QStringLiteral("%1：%2不能为负").arg(name, field));
        if (ls > MaxJdLength)
            throw CalcError(QStringLiteral("%1：%2 %3 超出范围（不大于 %4 m）")
                                .arg(name, field, Metres(ls), FormatGeneral(MaxJdLength)));
        if (ls > 0 && ls < kLengthNoise)
            throw CalcError(QStringLiteral("%1：%2 %3 过短（不设缓和曲线时填0）").arg(name, field, Metres(ls)));
    }
}

// A row longer than the engine reads would make the whole table unreadable.
void CheckRowLength(const QString &name, const QString &what, double length)
{
    if (length > MaxElementLength)
        throw CalcError(QStringLiteral("%1：%2长 %3 超过 %4 m，不是道路或隧道线形")
                            .arg(name, what, Metres(Round3(length)), FormatGeneral(MaxElementLength)));
}

} // namespace

JdResult ComputeJdLine(const JdLine &line)
{
    JdResult result;
    if (line.points.size() > static_cast<size_t>(MaxJdPoints))
        throw CalcError(QStringLiteral("交点表有 %1 个交点，最多 %2 个").arg(static_cast<qsizetype>(line.points.size())).arg(MaxJdPoints));
    CheckStation(QStringLiteral("起点桩号"), line.startStation);
    CheckCoordinates(QStringLiteral("起点"), line.startX, line.startY);
    std::vector<PlanePoint> vertices;
    vertices.push_back({line.startX, line.startY});
    for (size_t i = 0; i < line.points.size(); ++i) {
        const JdPoint &jd = line.points[i];
        const QString name = Label(jd, static_cast<int>(i) + 1);
        CheckCoordinates(name, jd.x, jd.y);
        CheckLengths(name, jd);
        vertices.push_back({jd.x, jd.y});
    }
    CheckCoordinates(QStringLiteral("终点"), line.endX, line.endY);
    vertices.push_back({line.endX, line.endY});

    PlanePoint lineStart = vertices.front(); // where the next straight begins
    double station = line.startStation;
    double previousT2 = 0;
    QString previousName = QStringLiteral("起点");

    for (size_t i = 0; i < line.points.size(); ++i) {
        const JdPoint &jd = line.points[i];
        const QString name = Label(jd, static_cast<int>(i) + 1);
        const PlanePoint &back = vertices[i];
        const PlanePoint &here = vertices[i + 1];
        const PlanePoint &ahead = vertices[i + 2];
        if ((back.X == here.X && back.Y == here.Y) || (here.X == ahead.X && here.Y == ahead.Y))
            throw CalcError(QStringLiteral("%1：与相邻点重合").arg(name));

        const double azIn = Azimuth(back, here);
        const double azOut = Azimuth(here, ahead);
        double deflection = DeflectionAngle(azIn, azOut);
        if (std::fabs(deflection) < kMinDeflectionDegrees || std::fabs(deflection) >= 180.0)
            throw CalcError(QStringLiteral("%1：转角为0或180°，无法设曲线").arg(name));
        const bool right = deflection > 0;
        const double side = right ? 1.0 : -1.0;
        const double a = std::fabs(deflection) * kRadiansPerDegree;
        const double R = jd.radius;

        // The transitions' turn b = Ls / 2R, first on its own: for a tiny
        // radius it is far beyond the JD's turn and the shifts would overflow.
        double arcAngle = a - jd.spiralIn / (2 * R) - jd.spiralOut / (2 * R);
        double arcLength = R * arcAngle;
        if (std::fabs(arcAngle) <= kMinDeflectionDegrees * kRadiansPerDegree && std::fabs(arcLength) <= kLengthNoise)
            arcAngle = arcLength = 0; // Ls1 + Ls2 = 2·R·α: no arc between the transitions
        if (arcAngle < 0)
            throw CalcError(QStringLiteral("%1：缓和曲线过长，Ls1 + Ls2 = %2，超过 2Rα = %3（两段缓和曲线的转角之和超过交点转角）")
                                .arg(name, Metres(jd.spiralIn + jd.spiralOut), Metres(2 * R * a)));
        if (arcAngle > 0 && arcLength < kLengthNoise)
            throw CalcError(QStringLiteral("%1：圆曲线长 %2 过短，半径 %3 过小").arg(name, Metres(arcLength), Metres(R)));
        CheckRowLength(name, QStringLiteral("圆曲线"), arcLength);
        const CircleShift in = ShiftForTransition(R, jd.spiralIn);
        const CircleShift out = ShiftForTransition(R, jd.spiralOut);

        JdCurve c;
        c.name = name;
        c.deflection = deflection;
        c.radius = R;
        c.spiralIn = jd.spiralIn;
        c.spiralOut = jd.spiralOut;
        const double unequal = (in.p - out.p) / std::sin(a);
        c.t1 = (R + in.p) * std::tan(a / 2) + in.q - unequal;
        c.t2 = (R + out.p) * std::tan(a / 2) + out.q + unequal;
        c.arcLength = arcLength;
        c.curveLength = c.arcLength + jd.spiralIn + jd.spiralOut;

        // The shifted circle's centre: T1 - q1 back from the JD, R + p1 inside.
        const PlanePoint foot = Along(here, azIn, -(c.t1 - in.q));
        const PlanePoint centre = Along(foot, azIn + side * 90.0, R + in.p);
        c.external = std::hypot(centre.X - here.X, centre.Y - here.Y) - R;

        const double available = std::hypot(here.X - back.X, here.Y - back.Y);
        c.straightBefore = available - previousT2 - c.t1;
        if (c.straightBefore < -kLengthNoise)
            throw CalcError(QStringLiteral("%1：切线与%2的切线重叠 %3 m（两交点间距 %4 m 小于 T之和）")
                                .arg(name, previousName, FormatGeneral(Round3(-c.straightBefore)),
                                     FormatGeneral(Round3(available))));

        CheckRowLength(name, QStringLiteral("与%1之间的直线").arg(previousName), c.straightBefore);
        c.zh = station + std::max(c.straightBefore, 0.0);
        c.hy = c.zh + jd.spiralIn;
        c.yh = c.hy + c.arcLength;
        c.hz = c.yh + jd.spiralOut;
        c.qz = c.zh + c.curveLength / 2;
        c.jdStation = c.zh + c.t1;

        c.zhPoint = Along(here, azIn, -c.t1);
        c.hzPoint = Along(here, azOut, c.t2);
        const ClothoidPoint hyLocal = ClothoidAt(jd.spiralIn, R * jd.spiralIn);
        const ClothoidPoint yhLocal = ClothoidAt(jd.spiralOut, R * jd.spiralOut);
        c.hyPoint = Along(Along(c.zhPoint, azIn, hyLocal.x), azIn + side * 90.0, hyLocal.y);
        c.yhPoint = Along(Along(c.hzPoint, azOut, -yhLocal.x), azOut + side * 90.0, yhLocal.y);

        const QString turn = TurnText(right ? TurnDirection::Right : TurnDirection::Left);
        if (c.straightBefore > kLengthNoise)
            result.elementRows.append(
                Row(QStringLiteral("直线"), station, c.zh, lineStart, azIn, NoTurnText, 0, 0));
        if (jd.spiralIn > 0)
            result.elementRows.append(
                Row(name + QStringLiteral("缓和1"), c.zh, c.hy, c.zhPoint, azIn, turn, 0, R));
        if (c.arcLength > 0)
            result.elementRows.append(Row(name + QStringLiteral("圆"), c.hy, c.yh, c.hyPoint,
                                          azIn + side * in.beta * kDegreesPerRadian, turn, R, R));
        if (jd.spiralOut > 0)
            result.elementRows.append(Row(name + QStringLiteral("缓和2"), c.yh, c.hz, c.yhPoint,
                                          azOut - side * out.beta * kDegreesPerRadian, turn, R, 0));

        result.curves.push_back(c);
        lineStart = c.hzPoint;
        station = c.hz;
        previousT2 = c.t2;
        previousName = name;
    }

    const PlanePoint &last = vertices[vertices.size() - 2];
    const PlanePoint &end = vertices.back();
    const double available = std::hypot(end.X - last.X, end.Y - last.Y);
    result.straightAfter = available - previousT2;
    if (result.straightAfter < -kLengthNoise)
        throw CalcError(QStringLiteral("终点：与%1的切线重叠 %2 m").arg(previousName,
                                                                   FormatGeneral(Round3(-result.straightAfter))));
    // Within a micrometre the end is on its last point: the line would have no
    // length there, and with no JD no row at all.
    if (available <= kLengthNoise)
        throw CalcError(QStringLiteral("终点：与%1重合").arg(previousName));
    CheckRowLength(QStringLiteral("终点"), QStringLiteral("与%1之间的直线").arg(previousName), result.straightAfter);
    result.endStation = station + std::max(result.straightAfter, 0.0);
    CheckStation(QStringLiteral("终点桩号"), result.endStation);
    if (result.straightAfter > kLengthNoise)
        result.elementRows.append(Row(QStringLiteral("直线"), station, result.endStation, lineStart,
                                      Azimuth(last, end), NoTurnText, 0, 0));
    return result;
}

} // namespace survey
