// LandXML designed cross-sections into the standard cross-section table
// (landxmlroad.h tells the rules; the superelevation is landxmlsuperelevation.cpp).
#include "core/designdata/landxmlroad.h"
#include "core/base/numberformat.h"
#include "core/designdata/exampletables.h"
#include "core/designdata/landxmlnumbers.h"
#include "core/designdata/landxmlraw.h"
#include "core/files/texttable.h"
#include "core/profile/profile.h"
#include "core/road/sectiontable.h"
#include "core/stations/equationtable.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>

namespace survey {
namespace {

using namespace landxml;

// Two surfaces meet where their ends lie this close (the file's length unit):
// writers round each surface's points on their own.
constexpr double kJoin = 0.002;
// The centre of a section lies at the profile's height within this.
constexpr double kHeightAtCentre = 0.005;
// A surface's depth differs by no more than this along it, in units of the
// last decimal its heights were written with, to be one pavement layer.
constexpr double kEvenDepthUnits = 2;
// The most decimals a width or a depth is written with.
constexpr int kMostDecimals = 6;

struct XsPoint {
    double offset = 0; // distance from the centre line, outwards
    double height = 0;
    int offsetDecimals = 0;
    int heightDecimals = 0;
    QString code;
};

XsPoint ReadXsPoint(const LandXmlRawCrossSectPoint &p)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList parts = p.text.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (parts.size() != 2)
        throw LandXmlError(QStringLiteral("%1：<CrossSectPnt> '%2' 应为“偏距 高程”两个数").arg(AtLine(p.line), p.text.trimmed()));
    XsPoint x;
    x.offset = Position(parts[0], QStringLiteral("<CrossSectPnt> 的偏距"), p.line);
    x.height = Position(parts[1], QStringLiteral("<CrossSectPnt> 的高程"), p.line);
    x.offsetDecimals = std::min(WrittenDecimals(parts[0]), kMostDecimals);
    x.heightDecimals = std::min(WrittenDecimals(parts[1]), kMostDecimals);
    x.code = p.code;
    return x;
}

struct Part {
    QString name;
    double inner = 0, outer = 0;             // distances from the centre line
    double innerHeight = 0, outerHeight = 0;
    int widthDecimals = 0;
    int heightDecimals = 0;
    std::vector<double> layers;
    bool layerRefused = false; // a surface of uneven depth stood below it
};

// One closed surface: the parts of its top, from the centre outwards, and its depth.
struct Solid {
    QString name;
    qint64 line = 0;
    std::vector<Part> parts;
    std::optional<double> depth; // even along it
    double innerDepth = 0, outerDepth = 0;
    double inner() const { return parts.front().inner; }
    double outer() const { return parts.back().outer; }
};

// The lowest height of the polygon's edges over the distance x, and whether any covers it.
std::optional<double> LowestAt(const std::vector<XsPoint> &polygon, double x)
{
    std::optional<double> low;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const XsPoint &a = polygon[i];
        const XsPoint &b = polygon[(i + 1) % polygon.size()];
        const double lo = std::min(a.offset, b.offset);
        const double hi = std::max(a.offset, b.offset);
        if (x < lo || x > hi || hi == lo)
            continue;
        const double h = a.height + (b.height - a.height) * (x - a.offset) / (b.offset - a.offset);
        low = low ? std::min(*low, h) : h;
    }
    return low;
}

// The top of a closed surface: from its point nearest the centre (the higher
// of two equally near), its points while they run outwards, the way whose
// next point stands higher (the other way runs along the bottom).
std::vector<size_t> TopRun(const std::vector<XsPoint> &pts)
{
    size_t start = 0;
    for (size_t i = 1; i < pts.size(); ++i)
        if (pts[i].offset < pts[start].offset ||
            (pts[i].offset == pts[start].offset && pts[i].height > pts[start].height))
            start = i;
    auto run = [&](int step) {
        std::vector<size_t> r{start};
        const long n = static_cast<long>(pts.size());
        for (long k = 1; k < n; ++k) {
            const size_t i = static_cast<size_t>(((static_cast<long>(start) + step * k) % n + n) % n);
            if (!(pts[i].offset > pts[r.back()].offset))
                break;
            r.push_back(i);
        }
        return r;
    };
    const std::vector<size_t> forward = run(1);
    const std::vector<size_t> backward = run(-1);
    if (forward.size() < 2)
        return backward;
    if (backward.size() < 2)
        return forward;
    return pts[forward[1]].height >= pts[backward[1]].height ? forward : backward;
}

// A closed surface's points on one side, as distances outwards; the closing
// repeat of the first point dropped.
std::vector<XsPoint> SidePoints(const LandXmlRawCrossSectSurf &surf)
{
    std::vector<XsPoint> pts;
    for (const LandXmlRawCrossSectPoint &p : surf.points)
        pts.push_back(ReadXsPoint(p));
    if (pts.size() > 1 && pts.front().offset == pts.back().offset && pts.front().height == pts.back().height)
        pts.pop_back();
    for (XsPoint &p : pts)
        p.offset = std::fabs(p.offset);
    return pts;
}

// The side of a surface: its attribute, else the sign its offsets take.
int SideOf(const LandXmlRawCrossSectSurf &surf)
{
    if (surf.side == QLatin1String("left"))
        return 0;
    if (surf.side == QLatin1String("right"))
        return 1;
    double sum = 0;
    for (const LandXmlRawCrossSectPoint &p : surf.points)
        sum += ReadXsPoint(p).offset;
    return sum < 0 ? 0 : 1;
}

std::optional<Solid> MakeSolid(const LandXmlRawCrossSectSurf &surf)
{
    const std::vector<XsPoint> pts = SidePoints(surf);
    if (pts.size() < 2)
        return std::nullopt;
    const std::vector<size_t> top = TopRun(pts);
    if (top.size() < 2)
        return std::nullopt;
    Solid s;
    s.name = surf.name;
    s.line = surf.line;
    QString base = surf.name.trimmed().isEmpty() ? QStringLiteral("部位") : surf.name.simplified();
    base.replace(QLatin1Char('/'), QLatin1Char('-'));
    for (size_t k = 1; k < top.size(); ++k) {
        const XsPoint &a = pts[top[k - 1]];
        const XsPoint &b = pts[top[k]];
        Part p;
        p.name = top.size() == 2 ? base
                                 : base + QLatin1Char('-') + (b.code.isEmpty() ? QString::number(k) : b.code);
        p.name.replace(QLatin1Char('/'), QLatin1Char('-'));
        p.inner = a.offset;
        p.outer = b.offset;
        p.innerHeight = a.height;
        p.outerHeight = b.height;
        p.widthDecimals = std::max(a.offsetDecimals, b.offsetDecimals);
        p.heightDecimals = std::max(a.heightDecimals, b.heightDecimals);
        s.parts.push_back(p);
    }
    // The depth a little inside each end of the top, so that a vertical end
    // edge is not mistaken for the bottom.
    const double span = s.outer() - s.inner();
    auto topAt = [&](double x) {
        for (const Part &p : s.parts)
            if (x <= p.outer)
                return p.innerHeight + (p.outerHeight - p.innerHeight) * (x - p.inner) / (p.outer - p.inner);
        return s.parts.back().outerHeight;
    };
    const double xi = s.inner() + 0.01 * span;
    const double xo = s.outer() - 0.01 * span;
    const std::optional<double> bi = LowestAt(pts, xi);
    const std::optional<double> bo = LowestAt(pts, xo);
    if (bi && bo) {
        s.innerDepth = topAt(xi) - *bi;
        s.outerDepth = topAt(xo) - *bo;
        int decimals = 0;
        for (const XsPoint &p : pts)
            decimals = std::max(decimals, p.heightDecimals);
        const double unit = std::pow(10.0, -decimals);
        if (std::fabs(s.innerDepth - s.outerDepth) <= kEvenDepthUnits * unit && s.innerDepth > unit / 2 &&
            s.innerDepth <= MaxLayerThickness)
            s.depth = RoundDigits((s.innerDepth + s.outerDepth) / 2, decimals);
    }
    return s;
}

// The cross-fall's text: the fewest decimals that move the outer edge by no
// more than a tenth of the heights' last written decimal.
QString FallText(const Part &p)
{
    const double width = p.outer - p.inner;
    const double fall = (p.outerHeight - p.innerHeight) / width * 100;
    const double tolerance = 0.1 * std::pow(10.0, -p.heightDecimals) / width * 100;
    return FormatGeneral(Tidy(fall, tolerance));
}

QString PartKey(const Part &p)
{
    QStringList layers;
    for (double t : p.layers)
        layers << FormatGeneral(t);
    return QStringLiteral("%1|%2|%3|%4")
        .arg(p.name, FormatGeneral(RoundDigits(p.outer - p.inner, p.widthDecimals)), FallText(p), layers.join('/'));
}

struct SectionSide {
    double station = 0;
    std::vector<Part> parts;
    QString key() const
    {
        QStringList k;
        for (const Part &p : parts)
            k << PartKey(p);
        return k.join(QLatin1Char(';'));
    }
};

// What a side of one <CrossSect> gives, or why it gives nothing.
struct SideBuild {
    std::vector<Part> parts;
    QString why;
};

SideBuild BuildSide(std::vector<Solid> solids, std::map<QString, LandXmlWarning> &uneven)
{
    SideBuild out;
    std::sort(solids.begin(), solids.end(), [](const Solid &a, const Solid &b) {
        if (a.inner() != b.inner())
            return a.inner() < b.inner();
        return a.parts.front().innerHeight > b.parts.front().innerHeight;
    });
    double reach = 0;
    for (const Solid &s : solids) {
        if (!s.depth) {
            auto [it, first] = uneven.try_emplace(s.name);
            if (first) {
                it->second.kind = LandXmlWarningKind::CrossSectUnevenLayer;
                it->second.line = s.line;
                it->second.element = QStringLiteral("DesignCrossSectSurf");
                it->second.names = QStringList{s.name};
                it->second.declared = s.innerDepth;
                it->second.derived = s.outerDepth;
            }
            it->second.other += 1;
        }
        if (out.parts.empty() || s.inner() >= reach - kJoin) {
            if (s.inner() > reach + kJoin) {
                out.why = out.parts.empty() ? CrossSectWhyNoCentre : CrossSectWhyGap;
                return out;
            }
            for (Part p : s.parts) {
                if (s.depth)
                    p.layers.push_back(*s.depth);
                out.parts.push_back(p);
            }
            reach = s.outer();
            continue;
        }
        // Below the parts already taken: a further layer of those it spans.
        if (s.outer() > reach + kJoin) {
            out.why = CrossSectWhyGap;
            return out;
        }
        for (Part &p : out.parts)
            if (p.inner >= s.inner() - kJoin && p.outer <= s.outer() + kJoin) {
                if (s.depth && !p.layerRefused)
                    p.layers.push_back(*s.depth);
                else
                    p.layerRefused = true;
            }
    }
    // A face the table cannot hold: no width, steeper than its steepest fall
    // (with room for the fall's rounding), or wider than its widest part.
    for (const Part &p : out.parts)
        if (!(p.outer - p.inner > std::pow(10.0, -p.widthDecimals) / 2) ||
            !(std::fabs((p.outerHeight - p.innerHeight) / (p.outer - p.inner) * 100) <= 0.999 * MaxCrossFall) ||
            p.outer - p.inner > MaxPartWidth) {
            out.why = CrossSectWhyVertical;
            return out;
        }
    return out;
}

LandXmlWarning SkippedWarning(const LandXmlRawCrossSect &cs, const QString &why, double declared = 0, double derived = 0)
{
    LandXmlWarning w;
    w.kind = LandXmlWarningKind::CrossSectSkipped;
    w.line = cs.line;
    w.element = QStringLiteral("CrossSect");
    w.names = QStringList{why};
    w.declared = declared;
    w.derived = derived;
    return w;
}

// The rows of one side's ranges: the first part's row names the range and side.
void AppendRanges(const std::vector<SectionSide> &sections, int side, const StationEquations &equations,
                  QList<QStringList> &rows)
{
    for (size_t i = 0; i < sections.size();) {
        size_t j = i;
        while (j + 1 < sections.size() && sections[j + 1].key() == sections[i].key())
            ++j;
        const auto station = [&](double internal) {
            return equations.format(equations.toDisplayed(internal), StationNotation::Metres);
        };
        bool first = true;
        for (const Part &p : sections[i].parts) {
            QStringList layers;
            for (double t : p.layers)
                layers << FormatGeneral(t);
            QStringList row(SectionColumn::Count);
            if (first) {
                row[SectionColumn::From] = station(sections[i].station);
                row[SectionColumn::To] = station(sections[j].station);
                row[SectionColumn::Side] = side == 0 ? QStringLiteral("左") : QStringLiteral("右");
            }
            first = false;
            row[SectionColumn::Part] = p.name;
            row[SectionColumn::Width] = FormatGeneral(RoundDigits(p.outer - p.inner, p.widthDecimals));
            row[SectionColumn::CrossFall] = FallText(p);
            row[SectionColumn::Layers] = layers.join(QLatin1Char('/'));
            rows.append(row);
        }
        i = j + 1;
    }
}

void ImportSections(const LandXmlRawAlignment &a, const TextTable &profile, const StationEquations &equations,
                    LandXmlRoadImport &out)
{
    std::vector<SectionSide> sides[2];
    std::map<QString, LandXmlWarning> uneven;
    QStringList openNames;
    int openCount = 0, openSections = 0;
    qint64 openLine = 0;
    for (const LandXmlRawCrossSect &cs : a.crossSects) {
        ++out.crossSections;
        if (!cs.attrs.hasAttribute(QLatin1String("sta")))
            throw LandXmlError(QStringLiteral("%1：<CrossSect> 缺少里程 sta").arg(AtLine(cs.line)));
        const double sta = Position(cs.attrs.value(QLatin1String("sta")).toString(), QStringLiteral("<CrossSect> 的 sta"), cs.line);
        std::vector<Solid> solids[2];
        bool hasOpen = false;
        for (const LandXmlRawCrossSectSurf &surf : cs.surfaces) {
            if (!surf.closed) {
                hasOpen = true;
                ++openCount;
                if (openLine == 0)
                    openLine = surf.line;
                if (!openNames.contains(surf.name))
                    openNames << surf.name;
                continue;
            }
            if (std::optional<Solid> s = MakeSolid(surf))
                solids[SideOf(surf)].push_back(*s);
        }
        openSections += hasOpen ? 1 : 0;
        SideBuild built[2];
        QString why;
        for (int s = 0; s < 2 && why.isEmpty(); ++s) {
            if (solids[s].empty())
                continue;
            built[s] = BuildSide(solids[s], uneven);
            why = built[s].why;
        }
        if (built[0].parts.empty() && built[1].parts.empty() && why.isEmpty())
            continue; // nothing of the road body: only ground links
        // The heights: relative to the profile or absolute, as the centre shows.
        const std::optional<double> grade = [&]() -> std::optional<double> {
            const ElevationResult h = ElevationAtStation(profile, sta);
            return h.ok && !h.outsideProfile ? std::optional<double>(h.value) : std::nullopt;
        }();
        double shift = 0;
        bool decided = false;
        for (int s = 0; s < 2 && why.isEmpty(); ++s) {
            if (built[s].parts.empty())
                continue;
            const Part &c = built[s].parts.front();
            if (c.inner > kJoin) {
                why = CrossSectWhyNoCentre;
                out.warnings << SkippedWarning(cs, why, c.inner);
                break;
            }
            const double h0 = c.innerHeight;
            const bool relative = std::fabs(h0) <= kHeightAtCentre;
            const bool absolute = grade && std::fabs(h0 - *grade) <= kHeightAtCentre;
            if (!relative && !absolute) {
                why = CrossSectWhyHeight;
                out.warnings << SkippedWarning(cs, why, h0, grade.value_or(0));
                break;
            }
            const double thisShift = relative ? 0 : *grade;
            if (decided && thisShift != shift) {
                why = CrossSectWhyHeight;
                out.warnings << SkippedWarning(cs, why, h0, grade.value_or(0));
                break;
            }
            shift = thisShift;
            decided = true;
        }
        if (!why.isEmpty()) {
            if (out.warnings.isEmpty() || out.warnings.last().line != cs.line)
                out.warnings << SkippedWarning(cs, why);
            continue;
        }
        ++out.sectionsImported;
        for (int s = 0; s < 2; ++s) {
            if (built[s].parts.empty())
                continue;
            SectionSide side;
            side.station = sta;
            side.parts = built[s].parts;
            for (Part &p : side.parts) {
                p.innerHeight -= shift;
                p.outerHeight -= shift;
            }
            sides[s].push_back(side);
        }
    }
    for (int s = 0; s < 2; ++s) {
        std::stable_sort(sides[s].begin(), sides[s].end(),
                         [](const SectionSide &x, const SectionSide &y) { return x.station < y.station; });
        AppendRanges(sides[s], s, equations, out.sectionRows);
    }
    if (openCount > 0) {
        LandXmlWarning w;
        w.kind = LandXmlWarningKind::CrossSectOpenSurfaces;
        w.line = openLine;
        w.element = QStringLiteral("DesignCrossSectSurf");
        w.names = openNames;
        w.declared = openCount;
        w.derived = openSections;
        out.warnings << w;
    }
    for (auto &[name, w] : uneven)
        out.warnings << w;
}

} // namespace

LandXmlRoadImport ImportLandXmlRoad(const LandXmlDocument &document, const LandXmlImport &alignment)
{
    const LandXmlRawAlignment *raw = nullptr;
    for (const LandXmlRawAlignment &a : document.raw().alignments)
        if (a.line == alignment.alignmentLine)
            raw = &a;
    if (!raw)
        throw LandXmlError(QStringLiteral("文件中没有线路“%1”").arg(alignment.alignmentName));
    TextTable equationTable(EquationColumn::Count, 1);
    FillTable(equationTable, EquationTableHeader(), alignment.equationRows);
    TextTable profile(ProfileColumn::Count, 1);
    FillTable(profile, ProfileTableHeader(), alignment.profileRows);
    LandXmlRoadImport out;
    try {
        const StationEquations equations = ReadStationEquations(equationTable);
        ImportSections(*raw, profile, equations, out);
        ImportLandXmlSuperelevation(*raw, alignment.elementRows, equations, out);
        if (out.sectionsImported > 0 && !out.superelevationRows.isEmpty()) {
            LandXmlWarning w;
            w.kind = LandXmlWarningKind::SuperelevationAndSections;
            out.warnings << w;
        }
    } catch (const LandXmlError &) {
        throw;
    } catch (const CalcError &failure) {
        throw LandXmlError(QStringLiteral("%1：线路“%2”：%3").arg(AtLine(raw->line), raw->name, failure.message()));
    }
    return out;
}

} // namespace survey
