// LandXML 1.2 export of the element and profile tables.
#include "core/base/angles.h"
#include "core/base/calcerror.h"
#include "core/checks/continuity.h"
#include "core/line/elementtable.h"
#include "core/line/geometry.h"
#include "core/designdata/landxml.h"
#include "core/base/messages.h"
#include "core/base/numberformat.h"
#include "core/profile/profile.h"
#include "core/files/texttable.h"
#include "core/stations/equationtable.h"

#include <QDateTime>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace survey {
namespace {

const QString kLandXmlNamespace = QStringLiteral("http://www.landxml.org/schema/LandXML-1.2");
const QString kSchemaLocation = QStringLiteral(
    "http://www.landxml.org/schema/LandXML-1.2 http://www.landxml.org/schema/LandXML-1.2/LandXML-1.2.xsd");
// Station differences below this (metres) between one row's end and the next
// row's start are rounding, not a chain.
constexpr double kChainNoise = 1e-9;
// Element rows whose stations meet this closely (metres) are continuous when
// an equation table says where the chains are: tables typed to the millimetre.
constexpr double kRowsMeet = 0.0005;
// Tangents closer to parallel than this (sine of the angle) have no usable
// intersection; the PI of such a spiral is put half way along its start tangent.
constexpr double kParallelSine = 1e-12;
// A table grade differing from the grade between neighbouring points by more
// than this is reported: the file can only carry the points.
constexpr double kGradeMismatch = 1e-9;

QString Num(double v) { return FormatGeneral(v, QLatin1Char('.')); }

QString NE(double x, double y) { return Num(x) + QLatin1Char(' ') + Num(y); }

double SignedCurvature(double radius, bool left)
{
    if (radius == 0)
        return 0;
    const double k = 1.0 / radius;
    return left ? -k : k;
}

void WritePoint(QXmlStreamWriter &w, const char *name, double x, double y)
{
    w.writeTextElement(QLatin1String(name), NE(x, y));
}

void WriteElement(QXmlStreamWriter &w, const Tinput &t, int row)
{
    const double L = t.endStation - t.startStation;
    if (!(L > 0))
        throw CalcError(QStringLiteral("平曲线第%1行：终点桩号不大于起点桩号，无法导出").arg(row));
    const bool left = t.turn == TurnDirection::Left;
    const double k0 = SignedCurvature(t.startRadius, left);
    const double k1 = SignedCurvature(t.endRadius, left);
    const StakePoint end = ElementPoint(t, t.endStation);
    if (k0 == 0 && k1 == 0) {
        // dir (counter-clockwise from east, as design programs write it)
        // carries the direction of a straight too short for its two points
        // to tell it: the JD method leaves such straights between curves.
        const double dir = NormalizeAzimuth(90.0 - t.startAzimuth);
        w.writeStartElement(QStringLiteral("Line"));
        w.writeAttribute(QStringLiteral("dir"), Num(dir));
        w.writeAttribute(QStringLiteral("length"), Num(L));
        WritePoint(w, "Start", t.startX, t.startY);
        WritePoint(w, "End", end.X, end.Y);
        w.writeEndElement();
        return;
    }
    if (CurvatureReverses(t))
        throw CalcError(QStringLiteral("平曲线第%1行：曲率在线元内由左转变为右转，LandXML 无法表示").arg(row));
    const bool right = (k0 != 0 ? k0 : k1) > 0;
    const QString rot = right ? QStringLiteral("cw") : QStringLiteral("ccw");
    const double a0 = t.startAzimuth * kRadiansPerDegree;
    if (k0 == k1) {
        const double R = 1.0 / std::fabs(k0);
        const double side = right ? 1.0 : -1.0;
        const double cx = t.startX + R * std::cos(a0 + side * std::numbers::pi / 2);
        const double cy = t.startY + R * std::sin(a0 + side * std::numbers::pi / 2);
        w.writeStartElement(QStringLiteral("Curve"));
        w.writeAttribute(QStringLiteral("rot"), rot);
        w.writeAttribute(QStringLiteral("crvType"), QStringLiteral("arc"));
        w.writeAttribute(QStringLiteral("radius"), Num(R));
        w.writeAttribute(QStringLiteral("length"), Num(L));
        WritePoint(w, "Start", t.startX, t.startY);
        WritePoint(w, "Center", cx, cy);
        WritePoint(w, "End", end.X, end.Y);
        w.writeEndElement();
        return;
    }
    // Spiral: its PI is where the start and end tangents meet.
    const double a1 = end.azimuth * kRadiansPerDegree;
    const double ux = std::cos(a0), uy = std::sin(a0);
    const double vx = std::cos(a1), vy = std::sin(a1);
    const double denom = ux * vy - uy * vx;
    double s = L / 2;
    if (std::fabs(denom) > kParallelSine)
        s = ((end.X - t.startX) * vy - (end.Y - t.startY) * vx) / denom;
    w.writeStartElement(QStringLiteral("Spiral"));
    w.writeAttribute(QStringLiteral("length"), Num(L));
    w.writeAttribute(QStringLiteral("radiusStart"), k0 == 0 ? QStringLiteral("INF") : Num(1.0 / std::fabs(k0)));
    w.writeAttribute(QStringLiteral("radiusEnd"), k1 == 0 ? QStringLiteral("INF") : Num(1.0 / std::fabs(k1)));
    w.writeAttribute(QStringLiteral("rot"), rot);
    w.writeAttribute(QStringLiteral("spiType"), QStringLiteral("clothoid"));
    WritePoint(w, "Start", t.startX, t.startY);
    WritePoint(w, "PI", t.startX + s * ux, t.startY + s * uy);
    WritePoint(w, "End", end.X, end.Y);
    w.writeEndElement();
}

void WriteProfile(QXmlStreamWriter &w, const TextTable &profile, const QString &name, double alignStart,
                  double alignEnd, QStringList &warnings)
{
    const int n = CountProfileRows(profile);
    if (n == 0)
        return;
    std::vector<Tnewinput> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back(ReadProfileRow(profile, i));
    const Tnewinput &first = rows.front();
    const Tnewinput &last = rows.back();
    const double bc = CurveExtent(first).first;
    const double ec = CurveExtent(last).second;
    // The grades before the first and after the last point need a point of their own.
    const double s0 = std::min({alignStart, bc, first.station - 1.0});
    const double s1 = std::max({alignEnd, ec, last.station + 1.0});

    w.writeStartElement(QStringLiteral("Profile"));
    w.writeAttribute(QStringLiteral("name"), name);
    w.writeStartElement(QStringLiteral("ProfAlign"));
    w.writeAttribute(QStringLiteral("name"), name);
    w.writeTextElement(QStringLiteral("PVI"), Num(s0) + QLatin1Char(' ') + Num(GradeElevation(s0, first.gradeIn, first.elevation, first.station)));
    for (int i = 0; i < n; ++i) {
        const Tnewinput &r = rows[static_cast<size_t>(i)];
        if (i > 0) {
            const Tnewinput &p = rows[static_cast<size_t>(i) - 1];
            const double between = (r.elevation - p.elevation) / (r.station - p.station);
            if (!std::isfinite(between) || std::fabs(between - r.gradeIn) > kGradeMismatch ||
                std::fabs(between - p.gradeOut) > kGradeMismatch)
                warnings << QStringLiteral("竖曲线第%1行：前坡与第%2行后坡或两点高程推算的坡度 %3 不一致，按变坡点高程导出")
                                .arg(i + 1)
                                .arg(i)
                                .arg(Num(between));
        }
        const QString point = Num(r.station) + QLatin1Char(' ') + Num(r.elevation);
        const double L = std::fabs((r.gradeIn - r.gradeOut) * r.radius);
        if (L > 0) {
            w.writeStartElement(QStringLiteral("ParaCurve"));
            w.writeAttribute(QStringLiteral("length"), Num(L));
            w.writeCharacters(point);
            w.writeEndElement();
        } else {
            w.writeTextElement(QStringLiteral("PVI"), point);
        }
    }
    w.writeTextElement(QStringLiteral("PVI"), Num(s1) + QLatin1Char(' ') + Num(GradeElevation(s1, last.gradeOut, last.elevation, last.station)));
    w.writeEndElement();
    w.writeEndElement();
}

// Vertical curves that overlap (or pass a neighbouring point) give other
// heights once written as PVIs and curve lengths: the file would not be the
// table. Judged as the continuity check judges them.
void RefuseOverlappingCurves(const TextTable &profile)
{
    for (const ContinuityFinding &f : CheckProfileTable(profile)) {
        if (f.kind == FindingKind::CurveOverlap)
            throw CalcError(QStringLiteral("竖曲线第%1行与第%2行的竖曲线重叠 %3 m，导出后高程将与竖曲线表不同，请先修改半径")
                                .arg(f.otherRow)
                                .arg(f.row)
                                .arg(Num(Round3(f.amount))));
        if (f.kind == FindingKind::CurveTooLong)
            throw CalcError(QStringLiteral("竖曲线第%1行的竖曲线越过第%2行的变坡点 %3 m，导出后高程将与竖曲线表不同，请先修改半径")
                                .arg(f.row)
                                .arg(f.otherRow)
                                .arg(Num(Round3(f.amount))));
    }
}

// Tables made before there were equation tables carry a chain as a jump of
// stations between rows: such a jump is written as the equation it was.
void WriteRowGapsAsEquations(QXmlStreamWriter &w, const std::vector<Tinput> &rows)
{
    double internal = rows.front().startStation;
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        internal += rows[i].endStation - rows[i].startStation;
        if (std::fabs(rows[i + 1].startStation - rows[i].endStation) > kChainNoise) {
            w.writeEmptyElement(QStringLiteral("StaEquation"));
            w.writeAttribute(QStringLiteral("staInternal"), Num(internal));
            w.writeAttribute(QStringLiteral("staBack"), Num(rows[i].endStation));
            w.writeAttribute(QStringLiteral("staAhead"), Num(rows[i + 1].startStation));
        }
    }
}

// With an equation table the element rows hold internal stations, which run
// on without a jump: a jump would be a second, unlabelled equation.
void RefuseRowGaps(const std::vector<Tinput> &rows)
{
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const double gap = rows[i + 1].startStation - rows[i].endStation;
        if (std::fabs(gap) > kRowsMeet)
            throw CalcError(QStringLiteral("平曲线第%1行起点里程与第%2行终点里程相差 %3 m：有断链表时平曲线表须用连续里程，断链只写在断链表中")
                                .arg(i + 2)
                                .arg(i + 1)
                                .arg(Num(Round3(gap))));
    }
}

// One <StaEquation> per row of the equation table, at the internal station of
// its break; the prefix, which LandXML has no attribute for, goes into a
// Feature the import reads back.
void WriteEquations(QXmlStreamWriter &w, const StationEquations &equations)
{
    for (int j = 0; j < static_cast<int>(equations.equations().size()); ++j) {
        const StationEquation &e = equations.equations()[static_cast<size_t>(j)];
        w.writeStartElement(QStringLiteral("StaEquation"));
        w.writeAttribute(QStringLiteral("staInternal"), Num(equations.breakAt(j)));
        w.writeAttribute(QStringLiteral("staBack"), Num(e.back));
        w.writeAttribute(QStringLiteral("staAhead"), Num(e.ahead));
        if (!e.remark.isEmpty())
            w.writeAttribute(QStringLiteral("desc"), e.remark);
        if (!e.prefix.isEmpty()) {
            w.writeStartElement(QStringLiteral("Feature"));
            w.writeEmptyElement(QStringLiteral("Property"));
            w.writeAttribute(QStringLiteral("label"), QStringLiteral("prefix"));
            w.writeAttribute(QStringLiteral("value"), e.prefix);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
}

} // namespace

QByteArray ExportLandXml(const TextTable &elements, const TextTable *profile, const LandXmlExportOptions &options,
                         QStringList *warnings)
{
    QStringList localWarnings;
    QStringList &out = warnings ? *warnings : localWarnings;
    const int n = CountElements(elements);
    if (n == 0)
        throw CalcError(QStringLiteral("平曲线表中没有线元，无法导出"));
    std::vector<Tinput> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back(ReadElement(elements, i));
    if (profile && CountProfileRows(*profile) > 0)
        RefuseOverlappingCurves(*profile);
    std::optional<StationEquations> equations;
    if (options.equations && CountRowsUntilBlank(*options.equations, EquationColumn::Back) > 0) {
        RefuseRowGaps(rows);
        equations = ReadStationEquations(*options.equations, LineExtent{rows.front().startStation, rows.back().endStation});
    }

    const QDateTime now = QDateTime::currentDateTime();
    const QString date = options.date.isEmpty() ? now.toString(QStringLiteral("yyyy-MM-dd")) : options.date;
    const QString time = options.time.isEmpty() ? now.toString(QStringLiteral("HH:mm:ss")) : options.time;
    double length = 0;
    for (const Tinput &t : rows)
        length += t.endStation - t.startStation;

    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("LandXML"));
    w.writeDefaultNamespace(kLandXmlNamespace);
    w.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("xsi"));
    w.writeAttribute(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("schemaLocation"),
                     kSchemaLocation);
    w.writeAttribute(QStringLiteral("date"), date);
    w.writeAttribute(QStringLiteral("time"), time);
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.2"));
    w.writeStartElement(QStringLiteral("Units"));
    w.writeEmptyElement(QStringLiteral("Metric"));
    w.writeAttribute(QStringLiteral("areaUnit"), QStringLiteral("squareMeter"));
    w.writeAttribute(QStringLiteral("linearUnit"), QStringLiteral("meter"));
    w.writeAttribute(QStringLiteral("volumeUnit"), QStringLiteral("cubicMeter"));
    w.writeAttribute(QStringLiteral("temperatureUnit"), QStringLiteral("celsius"));
    w.writeAttribute(QStringLiteral("pressureUnit"), QStringLiteral("milliBars"));
    w.writeAttribute(QStringLiteral("angularUnit"), QStringLiteral("decimal degrees"));
    w.writeAttribute(QStringLiteral("directionUnit"), QStringLiteral("decimal degrees"));
    w.writeEndElement();
    w.writeEmptyElement(QStringLiteral("Application"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("surveycalc"));
    w.writeAttribute(QStringLiteral("manufacturer"), QStringLiteral("surveycalc"));
    w.writeStartElement(QStringLiteral("Alignments"));
    w.writeStartElement(QStringLiteral("Alignment"));
    w.writeAttribute(QStringLiteral("name"), options.alignmentName);
    w.writeAttribute(QStringLiteral("length"), Num(length));
    w.writeAttribute(QStringLiteral("staStart"), Num(rows.front().startStation));
    w.writeStartElement(QStringLiteral("CoordGeom"));
    for (size_t i = 0; i < rows.size(); ++i)
        WriteElement(w, rows[i], static_cast<int>(i) + 1);
    w.writeEndElement(); // CoordGeom

    if (equations)
        WriteEquations(w, *equations);
    else
        WriteRowGapsAsEquations(w, rows);
    if (profile)
        WriteProfile(w, *profile, options.alignmentName, rows.front().startStation, rows.back().endStation, out);
    w.writeEndElement(); // Alignment
    w.writeEndElement(); // Alignments
    w.writeEndElement(); // LandXML
    w.writeEndDocument();
    return bytes;
}

void SaveLandXmlFile(const QByteArray &bytes, const QString &fileName)
{
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw CalcError(CannotWriteFileText(fileName, f.errorString()));
}

} // namespace survey
