// LandXML import: one pass of QXmlStreamReader collects the alignments' raw
// elements with their line numbers; the chosen alignment then becomes rows.
#include "core/angles.h"
#include "core/elementjoints.h"
#include "core/elementtable.h"
#include "core/geometry.h"
#include "core/landxml.h"
#include "core/messages.h"
#include "core/numberformat.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace survey {
namespace {

// Lengths shorter than this (metres) are the zero-length placeholders some
// writers put between elements; they get no row.
constexpr double kZeroLength = 1e-6;
// A declared length or radius further than this from the geometry is reported.
constexpr double kDeclaredTolerance = 0.001;
// A station equation this close to an element joint (metres) splits nothing:
// it belongs to the joint, and a piece this short would be rounding.
constexpr double kEquationAtJoint = 0.001;

QString At(qint64 line) { return QStringLiteral("第%1行").arg(line); }

// A point as it stands in the file. The text is not turned into numbers here, so a malformed
// coordinate stops just the import of an alignment that uses it, not the reading of the file.
struct RawPoint {
    bool present = false;
    QString text;   // "N E [Z]"
    QString ref;    // pntRef to a CgPoint
    qint64 line = 0;
};

// One plan element before conversion. Points the file does not give keep present == false, and
// ConvertElement() decides which of them its kind requires.
struct RawElement {
    QString kind;   // Line, Curve, Spiral
    qint64 line = 0;
    QXmlStreamAttributes attrs;
    RawPoint start, end, center, pi;
};

// One vertex of the design profile; the text holds station and elevation, while length or radius
// of its curve stay in attrs until ProfileRows() needs them.
struct RawProfilePoint {
    QString kind;   // PVI, ParaCurve, CircCurve
    qint64 line = 0;
    QXmlStreamAttributes attrs;
    QString text;
};

struct RawEquation {
    qint64 line = 0;
    QXmlStreamAttributes attrs;
};

// Everything gathered about one alignment, with elements and equations in file order. A refusal is
// recorded rather than thrown while reading, so one unsupported alignment does not keep the others
// in the file from being listed or imported.
struct RawAlignment {
    QString name;
    qint64 line = 0;
    QXmlStreamAttributes attrs;
    std::vector<RawElement> elements;
    std::vector<RawEquation> equations;
    std::vector<RawProfilePoint> profile;
    QStringList otherProfAligns;
    bool inFirstProfAlign = false;
    bool profAlignSeen = false;
    QString refusal; // the first element that cannot be imported
};

struct RawFile {
    std::vector<RawAlignment> alignments;
    QHash<QString, QString> cgPoints;
    QString linearUnit;
    bool imperial = false;
};

// A document that ends too early gets its own wording, because a cut-off file calls for a new copy
// while other errors point to bad content at the position given.
QString ReaderError(const QXmlStreamReader &r)
{
    const QString where = QStringLiteral("第%1行第%2列").arg(r.lineNumber()).arg(r.columnNumber());
    if (r.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return QStringLiteral("文件不完整（可能被截断）：在%1处提前结束").arg(where);
    return QStringLiteral("不是有效的 XML 文件：%1，%2").arg(where, r.errorString());
}

RawPoint ReadPoint(QXmlStreamReader &r)
{
    RawPoint p;
    p.present = true;
    p.line = r.lineNumber();
    p.ref = r.attributes().value(QLatin1String("pntRef")).toString();
    // Reading the text moves the reader past the end tag, so the line and pntRef have to be taken
    // before it.
    p.text = r.readElementText(QXmlStreamReader::SkipChildElements);
    return p;
}

// Appends the elements in file order, which is the order their stations are later chained in. The
// reader stands on the start tag on entry and past the matching end tag on return, as the nested
// loops here require of each other.
void ReadCoordGeom(QXmlStreamReader &r, RawAlignment &a)
{
    while (r.readNextStartElement()) {
        const QString kind = r.name().toString();
        if (kind == QLatin1String("Line") || kind == QLatin1String("Curve") || kind == QLatin1String("Spiral")) {
            RawElement e;
            e.kind = kind;
            e.line = r.lineNumber();
            e.attrs = r.attributes();
            while (r.readNextStartElement()) {
                const auto child = r.name();
                if (child == QLatin1String("Start"))
                    e.start = ReadPoint(r);
                else if (child == QLatin1String("End"))
                    e.end = ReadPoint(r);
                else if (child == QLatin1String("Center"))
                    e.center = ReadPoint(r);
                else if (child == QLatin1String("PI"))
                    e.pi = ReadPoint(r);
                else
                    r.skipCurrentElement();
            }
            a.elements.push_back(e);
        } else {
            // Only the first obstacle is kept, as that is the one the user is told about; reading
            // goes on so the rest of the file is still checked.
            if (a.refusal.isEmpty())
                a.refusal = QStringLiteral("%1：不支持的线元 <%2>，该线路无法导入（只导入 Line、Curve 和回旋线 Spiral）")
                                .arg(At(r.lineNumber()), kind);
            r.skipCurrentElement();
        }
    }
}

void ReadProfAlign(QXmlStreamReader &r, RawAlignment &a)
{
    while (r.readNextStartElement()) {
        const QString kind = r.name().toString();
        if (kind == QLatin1String("PVI") || kind == QLatin1String("ParaCurve") || kind == QLatin1String("CircCurve")) {
            RawProfilePoint p;
            p.kind = kind;
            p.line = r.lineNumber();
            p.attrs = r.attributes();
            p.text = r.readElementText(QXmlStreamReader::SkipChildElements);
            a.profile.push_back(p);
        } else if (kind == QLatin1String("UnsymParaCurve")) {
            // The refusal is shared with the plan elements: an earlier one from <CoordGeom>
            // stands, and a profile obstacle refuses the whole alignment, plan included.
            if (a.refusal.isEmpty())
                a.refusal = QStringLiteral("%1：不支持的竖曲线 <UnsymParaCurve>（不对称抛物线），该线路无法导入")
                                .arg(At(r.lineNumber()));
            r.skipCurrentElement();
        } else {
            r.skipCurrentElement();
        }
    }
}

void ReadProfile(QXmlStreamReader &r, RawAlignment &a)
{
    while (r.readNextStartElement()) {
        if (r.name() == QLatin1String("ProfAlign")) {
            // The first <ProfAlign> supplies the profile. Later ones leave just their names
            // behind, which ProfileRows() lists in a warning.
            if (!a.profAlignSeen) {
                a.profAlignSeen = true;
                ReadProfAlign(r, a);
            } else {
                a.otherProfAligns << r.attributes().value(QLatin1String("name")).toString();
                r.skipCurrentElement();
            }
        } else {
            r.skipCurrentElement(); // ProfSurf: the ground, not the design
        }
    }
}

// Collects one alignment without judging it; missing or contradictory values come to light when
// ImportLandXml() converts the chosen one.
void ReadAlignment(QXmlStreamReader &r, RawFile &file)
{
    RawAlignment a;
    a.line = r.lineNumber();
    a.attrs = r.attributes();
    a.name = a.attrs.value(QLatin1String("name")).toString();
    while (r.readNextStartElement()) {
        const auto n = r.name();
        if (n == QLatin1String("CoordGeom"))
            ReadCoordGeom(r, a);
        else if (n == QLatin1String("Profile"))
            ReadProfile(r, a);
        else if (n == QLatin1String("StaEquation")) {
            a.equations.push_back({r.lineNumber(), r.attributes()});
            r.skipCurrentElement();
        } else
            r.skipCurrentElement();
    }
    file.alignments.push_back(std::move(a));
}

// Called on the root and again on <Units> and <Alignments>, whose children are handled by the same
// branches. A branch has to consume its element completely, otherwise the loop would take the
// children for siblings.
void ReadRecursively(QXmlStreamReader &r, RawFile &file)
{
    while (r.readNextStartElement()) {
        const auto n = r.name();
        if (n == QLatin1String("Alignment")) {
            ReadAlignment(r, file);
        } else if (n == QLatin1String("CgPoint")) {
            const QString name = r.attributes().value(QLatin1String("name")).toString();
            const QString text = r.readElementText(QXmlStreamReader::SkipChildElements);
            if (!name.isEmpty())
                file.cgPoints.insert(name, text);
        } else if (n == QLatin1String("Metric") || n == QLatin1String("Imperial")) {
            // The unit is merely remembered for a warning; no coordinate or length is scaled by
            // it.
            file.imperial = n == QLatin1String("Imperial");
            file.linearUnit = r.attributes().value(QLatin1String("linearUnit")).toString();
            r.skipCurrentElement();
        } else if (n == QLatin1String("Alignments") || n == QLatin1String("Units")) {
            ReadRecursively(r, file);
        } else {
            r.skipCurrentElement();
        }
    }
}

RawFile ParseFile(const QByteArray &bytes)
{
    QXmlStreamReader r(bytes);
    RawFile file;
    // The call fails both for malformed input and for input without an element, and hasError()
    // tells the two apart.
    if (!r.readNextStartElement()) {
        if (r.hasError())
            throw LandXmlError(ReaderError(r));
        throw LandXmlError(QStringLiteral("文件中没有任何 XML 元素"));
    }
    if (r.name() != QLatin1String("LandXML"))
        throw LandXmlError(QStringLiteral("%1：根元素是 <%2>，不是 <LandXML>，这不是 LandXML 文件")
                               .arg(At(r.lineNumber()), r.name().toString()));
    // The nested readers do not test for errors: readNextStartElement() returns false on one, so
    // their loops unwind to here, and the check after the last token reports it. Until that check
    // has passed, the contents of file may be incomplete.
    ReadRecursively(r, file);
    // Reading on to the end finds any damage after the last alignment too.
    while (!r.atEnd())
        r.readNext();
    if (r.hasError())
        throw LandXmlError(ReaderError(r));
    return file;
}

// ---- numbers and points -------------------------------------------------

double Number(const QString &text, const QString &what, qint64 line)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw LandXmlError(QStringLiteral("%1：%2 的值 '%3' 不是数字").arg(At(line), what, text));
    return v;
}

// Tells absent from unusable: a missing attribute yields nullopt and leaves the decision to the
// caller, while one that is present but empty or not a number throws.
std::optional<double> Attribute(const QXmlStreamAttributes &attrs, const char *name, const QString &element,
                                qint64 line)
{
    if (!attrs.hasAttribute(QLatin1String(name)))
        return std::nullopt;
    return Number(attrs.value(QLatin1String(name)).toString(), QStringLiteral("<%1> 的 %2").arg(element, QLatin1String(name)),
                  line);
}

// A radius attribute: "INF" (any case) or a number; 0 stands for infinite, as in the tables.
double RadiusAttribute(const QXmlStreamAttributes &attrs, const char *name, const QString &element, qint64 line)
{
    const QString text = attrs.value(QLatin1String(name)).toString().trimmed();
    if (!attrs.hasAttribute(QLatin1String(name)))
        throw LandXmlError(QStringLiteral("%1：<%2> 缺少 %3").arg(At(line), element, QLatin1String(name)));
    // Infinity has to be recognised before Number() is called, since that refuses non-finite
    // values.
    if (text.compare(QLatin1String("INF"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("Infinity"), Qt::CaseInsensitive) == 0)
        return 0;
    // The sign is dropped because the side of the turn is held separately, in Tinput::turn.
    return std::fabs(Number(text, QStringLiteral("<%1> 的 %2").arg(element, QLatin1String(name)), line));
}

struct NE {
    double x = 0; // northing
    double y = 0; // easting
};

// Resolves one point of an element to coordinates. Errors about a missing point quote the
// element's line, those about its content the line of the point itself.
NE Point(const RawPoint &p, const char *which, const RawElement &e, const RawFile &file)
{
    if (!p.present)
        throw LandXmlError(QStringLiteral("%1：<%2> 缺少 <%3>").arg(At(e.line), e.kind, QLatin1String(which)));
    QString text = p.text;
    // A reference takes precedence over any text written inside the element.
    if (!p.ref.isEmpty()) {
        if (!file.cgPoints.contains(p.ref))
            throw LandXmlError(QStringLiteral("%1：<%2> 引用的点 '%3' 在文件中找不到").arg(At(p.line), QLatin1String(which), p.ref));
        text = file.cgPoints.value(p.ref);
    }
    const QStringList parts = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Two numbers are enough; a third, the elevation, is ignored, so "100 200 5" gives x = 100 and
    // y = 200.
    if (parts.size() < 2)
        throw LandXmlError(QStringLiteral("%1：<%2> 应为“北坐标 东坐标”，实为 '%3'").arg(At(p.line), QLatin1String(which), text));
    const QString what = QStringLiteral("<%1>").arg(QLatin1String(which));
    return {Number(parts[0], what, p.line), Number(parts[1], what, p.line)};
}

// With x as northing and y as easting, atan2(dy, dx) grows from north towards east. From (0, 0) to
// (0, -1) it gives -90, returned as 270. Coinciding points give 0, so callers for whom that
// matters have to test the distance first.
double AzimuthDeg(const NE &a, const NE &b)
{
    double az = std::atan2(b.y - a.y, b.x - a.x) * kDegreesPerRadian;
    if (az < 0)
        az += 360.0;
    return az;
}

// fmod() keeps the sign of its argument, which is why negatives need the extra turn: -390 becomes
// -30 and then 330, while 360 becomes 0.
double Normalize(double az)
{
    az = std::fmod(az, 360.0);
    return az < 0 ? az + 360.0 : az;
}

// ---- elements ------------------------------------------------------------

struct Piece {
    Tinput element;        // stations internal (continuous from staStart)
    // Index of the raw element in its alignment, and at the same time of its entry in
    // LandXmlImport::sources. A split copies it, so several pieces can point to one source.
    int sourceIndex = 0;
};

// Builds the element the geometry code works on. The end station follows from start and length, so
// the next element can begin exactly there. Radii are given unsigned, 0 meaning straight, with the
// side in turn.
Tinput MakeElement(const QString &kindName, double s0, double length, const NE &start, double az,
                   const QString &turn, double r0, double r1)
{
    Tinput t;
    t.name = kindName;
    t.startStation = s0;
    t.endStation = s0 + length;
    t.startX = start.x;
    t.startY = start.y;
    t.startAzimuth = Normalize(az);
    t.turn = turn;
    t.startRadius = r0;
    t.endRadius = r1;
    return t;
}

// A readable rot wins over the side derived from the geometry, which fills in just for an absent
// or empty one. Any other text throws even when a derived side is at hand, and without a derived
// side an absent rot throws too.
QString Turn(const QXmlStreamAttributes &attrs, const RawElement &e, std::optional<bool> derivedRight)
{
    const QString rot = attrs.value(QLatin1String("rot")).toString().trimmed().toLower();
    if (rot == QLatin1String("cw"))
        return QStringLiteral("右");
    if (rot == QLatin1String("ccw"))
        return QStringLiteral("左");
    if (rot.isEmpty() && derivedRight)
        return *derivedRight ? QStringLiteral("右") : QStringLiteral("左");
    throw LandXmlError(QStringLiteral("%1：<%2> 的转向 rot='%3' 无法识别（应为 cw 或 ccw）").arg(At(e.line), e.kind, rot));
}

// The PI of a curve or spiral lies on its start tangent; a PI off the derived
// tangent means the file's rot, radii or length disagree with its points.
void CheckTangentPoint(const RawElement &e, const RawFile &file, const NE &start, double az, QStringList &warnings)
{
    if (!e.pi.present)
        return;
    const NE pi = Point(e.pi, "PI", e, file);
    const double seconds = AzimuthDifference(az, AzimuthDeg(start, pi)) * kSecondsPerDegree;
    // A deviation merely warns; the element keeps the azimuth derived from its own points.
    if (std::fabs(seconds) > JointAzimuthToleranceSeconds)
        warnings << QStringLiteral("%1：<%2> 起点切线按几何算得 %3°，与指向 <PI> 的方向相差 %4″")
                        .arg(At(e.line), e.kind, FormatGeneral(Normalize(az)), FormatGeneral(RoundDigits(seconds, 1)));
}

// Converts one raw element; returns nothing for a zero-length placeholder.
std::optional<Tinput> ConvertElement(const RawElement &e, const RawFile &file, double station, QStringList &warnings,
                                     NE &startOut, NE &endOut)
{
    // Both points are handed out before any early return, because the caller records them for
    // zero-length elements as well.
    const NE start = Point(e.start, "Start", e, file);
    const NE end = Point(e.end, "End", e, file);
    startOut = start;
    endOut = end;
    const double chord = std::hypot(end.x - start.x, end.y - start.y);

    if (e.kind == QLatin1String("Line")) {
        // Besides dropping the placeholder, this keeps AzimuthDeg() from being asked for the
        // direction between two coinciding points.
        if (chord < kZeroLength) {
            warnings << QStringLiteral("%1：长度为0的 <Line> 已略去").arg(At(e.line));
            return std::nullopt;
        }
        double length = chord;
        // A declared length within 1 mm of the chord is preferred, otherwise the chord counts.
        // With a chord of 99.9996, a declared 100 is used and the next station falls on the full
        // metre; a declared 100.01 brings a warning and 99.9996 is used.
        if (const auto declared = Attribute(e.attrs, "length", e.kind, e.line)) {
            if (std::fabs(*declared - chord) > kDeclaredTolerance)
                warnings << QStringLiteral("%1：<Line> 标注长度 %2 与起终点距离 %3 不符，按起终点导入")
                                .arg(At(e.line), FormatGeneral(*declared), FormatGeneral(Round3(chord)));
            else
                length = *declared; // the writer's own figure carries its stations exactly
        }
        return MakeElement(QStringLiteral("直线"), station, length, start, AzimuthDeg(start, end), QStringLiteral("无"), 0, 0);
    }

    if (e.kind == QLatin1String("Curve")) {
        const QString crvType = e.attrs.value(QLatin1String("crvType")).toString();
        // An absent crvType passes as an arc.
        if (!crvType.isEmpty() && crvType != QLatin1String("arc"))
            throw LandXmlError(QStringLiteral("%1：<Curve> 的类型 crvType='%2' 不支持（只导入圆弧 arc）").arg(At(e.line), crvType));
        const NE c = Point(e.center, "Center", e, file);
        // The radius is measured, not read: the distance from centre to start goes into the row,
        // and the distance to the end serves as a check on it.
        const double R = std::hypot(start.x - c.x, start.y - c.y);
        const double Rend = std::hypot(end.x - c.x, end.y - c.y);
        if (R < kZeroLength)
            throw LandXmlError(QStringLiteral("%1：<Curve> 的圆心与起点重合").arg(At(e.line)));
        if (std::fabs(R - Rend) > kDeclaredTolerance)
            warnings << QStringLiteral("%1：<Curve> 圆心到起点 %2 m、到终点 %3 m，不等").arg(
                At(e.line), FormatGeneral(Round3(R)), FormatGeneral(Round3(Rend)));
        // Cross product of the radii to start and end. With the centre at (0, 0), a start at (1,
        // 0) to the north and an end at (0, 1) to the east it is 1, positive for a quarter turn to
        // the right.
        const double cross = (start.x - c.x) * (end.y - c.y) - (start.y - c.y) * (end.x - c.x);
        const QString turn = Turn(e.attrs, e, cross > 0); // radial azimuth growing: turning right
        const bool right = turn == QStringLiteral("右");
        const double a0 = AzimuthDeg(c, start);
        const double a1 = AzimuthDeg(c, end);
        // Angle swept in the direction of travel, with the operands swapped for a left turn so
        // that it counts upwards in both cases. To the right from 350 to 20 the difference is
        // -330, normalised to 30.
        const double sweep = Normalize(right ? a1 - a0 : a0 - a1);
        double length = R * sweep / kDegreesPerRadian;
        const auto declared = Attribute(e.attrs, "length", e.kind, e.line);
        // A sweep of 0 with a declared length of a whole circle is a full circle.
        if (declared && length < kZeroLength && *declared > kZeroLength)
            length = 2 * std::numbers::pi * R;
        // Tested after the full-circle case, so an arc whose start and end coincide is dropped
        // just when no usable length was declared.
        if (length < kZeroLength) {
            warnings << QStringLiteral("%1：长度为0的 <Curve> 已略去").arg(At(e.line));
            return std::nullopt;
        }
        if (declared && std::fabs(*declared - length) > kDeclaredTolerance)
            warnings << QStringLiteral("%1：<Curve> 标注长度 %2 与圆心、起终点算得的 %3 不符，按几何导入")
                            .arg(At(e.line), FormatGeneral(*declared), FormatGeneral(Round3(length)));
        else if (declared)
            length = *declared;
        // The declared radius does not enter the row; it is compared and, if more than 1 mm off,
        // reported.
        if (const auto r = Attribute(e.attrs, "radius", e.kind, e.line); r && std::fabs(*r - R) > kDeclaredTolerance)
            warnings << QStringLiteral("%1：<Curve> 标注半径 %2 与圆心到起点的距离 %3 不符，按几何导入")
                            .arg(At(e.line), FormatGeneral(*r), FormatGeneral(Round3(R)));
        // The tangent is at right angles to the radius. With the start due north of the centre, a0
        // is 0: a right turn sets out east at 90, a left turn west at -90, which MakeElement()
        // turns into 270.
        const double az = a0 + (right ? 90.0 : -90.0);
        CheckTangentPoint(e, file, start, az, warnings);
        return MakeElement(QStringLiteral("圆曲线"), station, length, start, az, turn, R, R);
    }

    // Spiral
    const QString type = e.attrs.value(QLatin1String("spiType")).toString();
    // An absent spiType passes as a clothoid.
    if (!type.isEmpty() && type != QLatin1String("clothoid"))
        throw LandXmlError(QStringLiteral("%1：<Spiral> 的线型 spiType='%2' 不支持（只导入回旋线 clothoid）").arg(At(e.line), type));
    // Lines and arcs get their length from their points, but here the shape is laid out from the
    // length, so it has to be in the file.
    const auto length = Attribute(e.attrs, "length", e.kind, e.line);
    if (!length)
        throw LandXmlError(QStringLiteral("%1：<Spiral> 缺少 length").arg(At(e.line)));
    if (*length < kZeroLength) {
        warnings << QStringLiteral("%1：长度为0的 <Spiral> 已略去").arg(At(e.line));
        return std::nullopt;
    }
    // Both radii must be present. An end that joins a straight says so with INF or 0, and the two
    // come back as 0.
    const double r0 = RadiusAttribute(e.attrs, "radiusStart", e.kind, e.line);
    const double r1 = RadiusAttribute(e.attrs, "radiusEnd", e.kind, e.line);
    // No side is derived for a spiral, so its rot has to be readable.
    const QString turn = Turn(e.attrs, e, std::nullopt);
    // The chord of the element laid out from azimuth 0 by the engine; the file's
    // chord turned back by that angle is the start tangent.
    Tinput local = MakeElement(QStringLiteral("缓和曲线"), 0, *length, {0, 0}, 0, turn, r0, r1);
    // The local element starts at station 0 in the origin, so its tip lies at station *length and
    // the tip's coordinates are the chord itself.
    const StakePoint tip = ElementPoint(local, *length);
    const double localChord = std::hypot(tip.X, tip.Y);
    // The two chords should be equally long whatever their direction. If not, the row still
    // follows the file's start, length and radii, and its computed end then misses the file's
    // <End>.
    if (std::fabs(localChord - chord) > kDeclaredTolerance)
        warnings << QStringLiteral("%1：<Spiral> 的起终点相距 %2 m，而长度 %3 m 的回旋线弦长为 %4 m")
                        .arg(At(e.line), FormatGeneral(Round3(chord)), FormatGeneral(*length),
                             FormatGeneral(Round3(localChord)));
    // If the file's chord points to 50 and the local one to 3, the start tangent is 47. For a left
    // turn the local angle is negative, -3, and the tangent becomes 53.
    const double az = AzimuthDeg(start, end) - std::atan2(tip.Y, tip.X) * kDegreesPerRadian;
    CheckTangentPoint(e, file, start, az, warnings);
    return MakeElement(QStringLiteral("缓和曲线"), station, *length, start, az, turn, r0, r1);
}

// ---- station equations -----------------------------------------------------

struct Equation {
    // Position along the line, counted without jumps from staStart.
    double internal = 0;
    // Displayed station of that position as the elements before it count.
    double back = 0;
    // Displayed station of the same position from which the elements after it count on.
    double ahead = 0;
    qint64 line = 0;
};

// Brings the equations to a common form. Each one takes over the offset left by the one before it
// in the file, so the loop has to run in file order and sorting comes afterwards.
std::vector<Equation> Equations(const RawAlignment &a, QStringList &warnings)
{
    std::vector<Equation> out;
    double offset = 0; // displayed minus internal, ahead of the last equation
    for (const RawEquation &q : a.equations) {
        const auto ahead = Attribute(q.attrs, "staAhead", QStringLiteral("StaEquation"), q.line);
        const auto back = Attribute(q.attrs, "staBack", QStringLiteral("StaEquation"), q.line);
        const auto internal = Attribute(q.attrs, "staInternal", QStringLiteral("StaEquation"), q.line);
        if (!ahead || (!back && !internal))
            throw LandXmlError(QStringLiteral("%1：<StaEquation> 需要 staAhead 以及 staInternal 或 staBack").arg(At(q.line)));
        Equation e;
        e.line = q.line;
        // Without staInternal the position is recovered from the displayed station. If an earlier
        // equation at 500 continues as 520, the offset is 20, and a staBack of 820 means position
        // 800.
        e.internal = internal ? *internal : *back - offset;
        e.back = e.internal + offset;
        e.ahead = *ahead;
        if (back && std::fabs(*back - e.back) > kDeclaredTolerance)
            warnings << QStringLiteral("%1：<StaEquation> 的 staBack %2 与前面的里程推算值 %3 不符，按 staInternal 处理")
                            .arg(At(q.line), FormatGeneral(*back), FormatGeneral(Round3(e.back)));
        offset = e.ahead - e.internal;
        out.push_back(e);
    }
    // ApplyEquations() lets the last matching equation decide a piece's offset, which gives the
    // nearest one before it just when they are in ascending order.
    std::sort(out.begin(), out.end(), [](const Equation &x, const Equation &y) { return x.internal < y.internal; });
    return out;
}

// Curvature, the reciprocal of the radius, changes evenly along an element, while the radius
// itself does not. From a straight to R 500 over 100 m, the value 40 m in is 0.4 / 500 = 0.0008, a
// radius of 1250. The element must not have zero length.
double CurvatureAt(const Tinput &t, double station)
{
    const double k0 = t.startRadius == 0 ? 0 : 1 / t.startRadius;
    const double k1 = t.endRadius == 0 ? 0 : 1 / t.endRadius;
    const double L = t.endStation - t.startStation;
    return k0 + (k1 - k0) * (station - t.startStation) / L;
}

// Splits the pieces at each equation inside an element and shifts every piece
// to displayed stations.
std::vector<Piece> ApplyEquations(std::vector<Piece> pieces, const std::vector<Equation> &equations, QStringList &warnings)
{
    if (equations.empty() || pieces.empty())
        return pieces;
    // The limits are taken while the stations are still internal and the list is whole.
    const double first = pieces.front().element.startStation;
    const double last = pieces.back().element.endStation;
    for (const Equation &q : equations) {
        if (q.internal < first - kEquationAtJoint || q.internal > last + kEquationAtJoint) {
            warnings << QStringLiteral("%1：<StaEquation> 的位置 %2 在线路之外，已忽略").arg(At(q.line), FormatGeneral(q.internal));
            continue;
        }
        // Positive when displayed stations are skipped, negative when they repeat. Back 500 and
        // ahead 520 gives 20 and leaves a gap; ahead 480 gives -20, and stations 480 to 500 occur
        // in both rows.
        const double chain = q.ahead - q.back;
        if (chain > 0)
            warnings << QStringLiteral("%1：断链（短链）%2 m：里程 %3 之后从 %4 接续，两行之间里程不连续")
                            .arg(At(q.line), FormatGeneral(Round3(chain)), FormatGeneral(Round3(q.back)),
                                 FormatGeneral(Round3(q.ahead)));
        else if (chain < 0)
            warnings << QStringLiteral("%1：断链（长链）%2 m：里程 %3 至 %4 在两行中各出现一次，按里程查找时取后一行")
                            .arg(At(q.line), FormatGeneral(Round3(-chain)), FormatGeneral(Round3(q.ahead)),
                                 FormatGeneral(Round3(q.back)));
        for (size_t i = 0; i < pieces.size(); ++i) {
            Tinput &t = pieces[i].element;
            // An equation within 1 mm of a joint matches no piece here and acts through the shift
            // of the stations alone.
            if (q.internal > t.startStation + kEquationAtJoint && q.internal < t.endStation - kEquationAtJoint) {
                // Point and curvature are taken while t is still undivided; once its end is moved,
                // the curvature would be spread over a different length.
                const StakePoint p = ElementPoint(t, q.internal);
                const double k = CurvatureAt(t, q.internal);
                // Copied before t is shortened, so the tail keeps the original end station and end
                // radius and needs new values at its start only.
                Piece tail = pieces[i];
                tail.element.startStation = q.internal;
                tail.element.startX = p.X;
                tail.element.startY = p.Y;
                tail.element.startAzimuth = Normalize(p.azimuth);
                // Zero curvature goes back to the table's 0 for a straight. The same radius ends
                // the front part, so both parts meet with equal curvature.
                tail.element.startRadius = k == 0 ? 0 : std::fabs(1 / k);
                t.endStation = q.internal;
                t.endRadius = tail.element.startRadius;
                // Placed directly behind its front part, the tail can be split again by a later
                // equation. The insertion may invalidate t, and no other piece holds this
                // position, so the search has to end here.
                pieces.insert(pieces.begin() + static_cast<long>(i) + 1, tail);
                break;
            }
        }
    }
    // Displayed station = internal + (ahead - internal) of the last equation at or before it.
    for (Piece &piece : pieces) {
        // Shifting waits until all splits are done, since equations are compared with internal
        // stations. A piece that starts at an equation already counts as lying after it.
        double offset = 0;
        for (const Equation &q : equations)
            if (q.internal <= piece.element.startStation + kEquationAtJoint)
                offset = q.ahead - q.internal;
        // Both ends move by the same amount, so lengths and geometry stay. With position 500
        // continuing as 520, the piece from 500 to 600 becomes 520 to 620, while the one ending at
        // 500 is unchanged.
        piece.element.startStation += offset;
        piece.element.endStation += offset;
    }
    return pieces;
}

// ---- profile -------------------------------------------------------------

QList<QStringList> ProfileRows(const RawAlignment &a, QStringList &warnings)
{
    // An alignment without a design profile returns no rows and no warning, whereas a profile of
    // fewer than two points is mentioned.
    QList<QStringList> rows;
    if (!a.profAlignSeen)
        return rows;
    if (!a.otherProfAligns.isEmpty())
        warnings << QStringLiteral("纵断面有多条设计线，只导入第一条；未导入：%1").arg(a.otherProfAligns.join(QStringLiteral("、")));
    // Parsed vertex with a pointer back to its raw form for messages and attributes; it points
    // into a.profile, which does not change during this function.
    struct P {
        double s, z;
        const RawProfilePoint *raw;
    };
    std::vector<P> pts;
    for (const RawProfilePoint &rp : a.profile) {
        const QStringList parts = rp.text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() < 2)
            throw LandXmlError(QStringLiteral("%1：<%2> 应为“里程 高程”，实为 '%3'").arg(At(rp.line), rp.kind, rp.text));
        const QString what = QStringLiteral("<%1>").arg(rp.kind);
        pts.push_back({Number(parts[0], what, rp.line), Number(parts[1], what, rp.line), &rp});
    }
    if (pts.size() < 2) {
        warnings << QStringLiteral("纵断面设计线少于两个点，未导入");
        return rows;
    }
    // Slope as a ratio, not in percent: 2 m of rise over 100 m gives 0.02. Two points at one
    // station have no slope and end the import, with the second point's line in the message.
    auto grade = [&](const P &p0, const P &p1) {
        if (p1.s == p0.s)
            throw LandXmlError(QStringLiteral("%1：<%2> 与前一点里程相同（%3），坡度无法计算")
                                   .arg(At(p1.raw->line), p1.raw->kind, FormatGeneral(p1.s)));
        return (p1.z - p0.z) / (p1.s - p0.s);
    };
    // The single place that fixes the order of the six cells: name, grade in, grade out, radius,
    // station, elevation.
    auto row = [&](int n, double gIn, double gOut, double R, const P &p) {
        return QStringList{QStringLiteral("变坡点%1").arg(n), FormatGeneral(gIn), FormatGeneral(gOut), FormatGeneral(R),
                           FormatGeneral(p.s), FormatGeneral(p.z)};
    };
    // Two points have no vertex between them, so their common grade is carried by one row at the
    // second point, with equal grades and radius 0.
    if (pts.size() == 2) {
        const double g = grade(pts[0], pts[1]);
        rows << row(1, g, g, 0, pts[1]);
        return rows;
    }
    // The first and last points contribute through the grades alone: five points give three rows,
    // numbered from 1.
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        const double gIn = grade(pts[i - 1], pts[i]);
        const double gOut = grade(pts[i], pts[i + 1]);
        const double w = std::fabs(gIn - gOut);
        const RawProfilePoint &rp = *pts[i].raw;
        double R = 0;
        if (rp.kind != QLatin1String("PVI")) {
            const auto L = Attribute(rp.attrs, "length", rp.kind, rp.line);
            const auto radius = Attribute(rp.attrs, "radius", rp.kind, rp.line);
            // A circular curve with a radius uses it directly. Otherwise the radius is the length
            // divided by the change of grade: from 0.02 to -0.03 over 100 m that is 100 / 0.05 =
            // 2000. Equal grades would divide by zero, so the curve is left out with radius 0 and,
            // if it had a length, a warning.
            if (rp.kind == QLatin1String("CircCurve") && radius)
                R = *radius;
            else if (L && w > 0)
                R = *L / w;
            else if (L && *L > 0)
                warnings << QStringLiteral("%1：<%2> 两侧坡度相同，竖曲线已略去").arg(At(rp.line), rp.kind);
            else if (!L)
                throw LandXmlError(QStringLiteral("%1：<%2> 缺少 length").arg(At(rp.line), rp.kind));
            if (rp.kind == QLatin1String("CircCurve"))
                warnings << QStringLiteral("%1：圆形竖曲线 <CircCurve> 按同半径的抛物线导入").arg(At(rp.line));
        }
        rows << row(static_cast<int>(i), gIn, gOut, R, pts[i]);
    }
    return rows;
}

// Returns a reference into file, which has to outlive it. An empty name is accepted for a single
// alignment; with several, the message lists the names to pick from.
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
    // If a name occurs more than once, the first alignment bearing it is taken.
    for (const RawAlignment &a : file.alignments)
        if (a.name == name)
            return a;
    throw LandXmlError(QStringLiteral("文件中没有名为“%1”的线路；有：%2").arg(name, names.join(QStringLiteral("、"))));
}

// Cells in the order of the element table's nine columns. The running number is joined to the
// kind, so the third row, if a line, is named "3直线", and both parts of a split element get numbers
// of their own.
QStringList RowTexts(const Tinput &t, int number)
{
    return {QStringLiteral("%1%2").arg(number).arg(t.name), FormatGeneral(t.startStation), FormatGeneral(t.endStation),
            FormatGeneral(t.startX), FormatGeneral(t.startY), FormatGeneral(t.startAzimuth), t.turn,
            FormatGeneral(t.startRadius), FormatGeneral(t.endRadius)};
}

} // namespace

// Reads the complete file, so damage anywhere in it throws even here. Alignments that cannot be
// imported are listed too, and elements of unsupported kinds are missing from their count.
QList<LandXmlAlignmentSummary> ListLandXmlAlignments(const QByteArray &bytes)
{
    const RawFile file = ParseFile(bytes);
    QList<LandXmlAlignmentSummary> out;
    for (const RawAlignment &a : file.alignments)
        out.append({a.name, static_cast<int>(a.line), static_cast<int>(a.elements.size()), !a.profile.empty()});
    return out;
}

// Converts in stages that build on each other: raw elements become a chain on internal stations,
// equations split and shift that chain, and the result is numbered, checked at its joints and
// joined by the profile. Warnings gather in the result along the way; an exception discards it
// all.
LandXmlImport ImportLandXml(const QByteArray &bytes, const QString &alignmentName)
{
    const RawFile file = ParseFile(bytes);
    const RawAlignment &a = Choose(file, alignmentName);
    // Here the obstacle noted during reading takes effect, once it is certain that the alignment
    // concerned is the one wanted.
    if (!a.refusal.isEmpty())
        throw LandXmlError(a.refusal);
    LandXmlImport result;
    result.alignmentName = a.name;
    // A file that declares no unit passes without a warning; an imperial one is reported even if
    // it names none.
    if (file.imperial || (!file.linearUnit.isEmpty() && file.linearUnit != QLatin1String("meter")))
        result.warnings << QStringLiteral("文件的长度单位为 %1，数值按原样导入，未换算为米")
                               .arg(file.linearUnit.isEmpty() ? QStringLiteral("英制") : file.linearUnit);
    if (a.elements.empty())
        throw LandXmlError(QStringLiteral("%1：线路“%2”没有平面线元（<CoordGeom> 中无 Line、Curve、Spiral）").arg(At(a.line), a.name));

    // Without staStart the line begins at station 0.
    const double staStart = Attribute(a.attrs, "staStart", QStringLiteral("Alignment"), a.line).value_or(0.0);
    std::vector<Piece> pieces;
    double station = staStart;
    for (size_t i = 0; i < a.elements.size(); ++i) {
        NE s, e;
        const auto t = ConvertElement(a.elements[i], file, station, result.warnings, s, e);
        LandXmlElementSource src;
        src.line = static_cast<int>(a.elements[i].line);
        src.startX = s.x;
        src.startY = s.y;
        src.endX = e.x;
        src.endY = e.y;
        // Stored before the zero-length test so that sources and a.elements keep the same indexes,
        // which sourceIndex depends on. Entries without a row are taken out further down.
        result.sources.push_back(src);
        if (!t)
            continue;
        pieces.push_back({*t, static_cast<int>(i)});
        // A dropped element leaves the station where it was, so its neighbours join without a gap.
        station = t->endStation;
    }
    if (pieces.empty())
        throw LandXmlError(QStringLiteral("%1：线路“%2”的线元长度都为0").arg(At(a.line), a.name));

    // Equations are applied to the complete chain because they are located by internal station,
    // and its first and last stations mark the range they may fall in.
    pieces = ApplyEquations(pieces, Equations(a, result.warnings), result.warnings);

    std::vector<Tinput> elements;
    for (size_t r = 0; r < pieces.size(); ++r) {
        elements.push_back(pieces[r].element);
        result.elementRows.append(RowTexts(pieces[r].element, static_cast<int>(r) + 1));
        LandXmlElementSource &src = result.sources[static_cast<size_t>(pieces[r].sourceIndex)];
        // Row numbers start at 1, so 0 means no row seen yet. If the second element is split once,
        // its pieces are rows 2 and 3, and firstRow becomes 2 while lastRow moves on to 3.
        if (src.firstRow == 0)
            src.firstRow = static_cast<int>(r) + 1;
        src.lastRow = static_cast<int>(r) + 1;
    }
    // Removes the dropped elements, whose firstRow is still 0. It has to follow the loop above, as
    // erasing shifts the indexes that sourceIndex refers to.
    std::erase_if(result.sources, [](const LandXmlElementSource &s) { return s.firstRow == 0; });
    // The check sees the finished rows with displayed stations, and what it finds is added as
    // warnings without stopping the import.
    for (const JointMismatch &m : CheckSuccessorJoints(elements))
        result.warnings << JointMismatchText(m);

    result.profileRows = ProfileRows(a, result.warnings);
    // The element rows have been shifted by the equations but the profile stations have not, so
    // the two tables may count differently beyond an equation.
    if (!result.profileRows.isEmpty() && !a.equations.empty())
        result.warnings << QStringLiteral("线路有断链：纵断面里程按文件原值导入，未按断链换算");
    return result;
}

QByteArray ReadLandXmlFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw CalcError(CannotReadFileText(fileName, f.errorString()));
    return f.readAll();
}

} // namespace survey
