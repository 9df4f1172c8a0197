/*
 * Lays out the edge-stake table of a road and fills it one station at a time. The layout is taken
 * from the templates of the whole road, so that rows at different stations share one set of
 * columns; a row built with it pads the places its section lacks. Header and cell texts are
 * produced separately but walk the same order, left side reversed, centre, right side, so a change
 * to one needs the same change in the other.
 */
#include "core/road/edgestakes.h"
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/line/alignment.h"
#include "core/road/crosssection.h"
#include "core/road/roaddesign.h"
#include "core/road/roadpoint.h"

#include <algorithm>

namespace survey {
namespace {

// The names each place from the centre carries over the templates of a side.
QStringList PlaceNames(const RoadDesign &road, RoadSide side)
{
    std::vector<QStringList> names;
    for (const SectionTemplate &t : road.templates) {
        if (t.side != side)
            continue;
        // The longest template sets the number of places. A transition has as many parts as the
        // longer of its two templates, so it fits too.
        if (names.size() < t.parts.size())
            names.resize(t.parts.size());
        for (size_t k = 0; k < t.parts.size(); ++k)
            if (!names[k].contains(t.parts[k].name))
                names[k] << t.parts[k].name;
    }
    // Templates with parts A, B and A, C give the places "A" and "B/C".
    QStringList out;
    for (const QStringList &n : names)
        out << n.join(QLatin1Char('/'));
    return out;
}

// Places beyond the section's parts keep present = false, so the result has exactly `places`
// entries. The layout must come from the same road, as parts beyond its places get no stake.
std::vector<EdgeStake> SideEdges(const SideAt &side, const StakePoint &centre, qsizetype places)
{
    const double sign = side.side == RoadSide::Left ? -1 : 1;
    std::vector<EdgeStake> edges(static_cast<size_t>(places));
    for (size_t k = 0; k < edges.size() && k < side.parts.size(); ++k) {
        EdgeStake &e = edges[k];
        e.present = true;
        e.offset = sign * side.parts[k].outer;
        const OffsetPlanePoint p = OffsetFromCentre(centre, e.offset);
        e.x = p.x;
        e.y = p.y;
        e.height = side.parts[k].outerHeight;
    }
    return edges;
}

QString Millimetres(double v) { return FormatGeneral(Round3(v)); }

void AppendEdge(QStringList &texts, const EdgeStake &e)
{
    // An absent edge still takes four cells, or the edges after it would slide under the wrong
    // headers.
    if (!e.present) {
        texts << QString() << QString() << QString() << QString(); // null: the workbook leaves the cells empty
        return;
    }
    texts << Millimetres(e.offset) << Millimetres(e.x) << Millimetres(e.y) << Millimetres(e.height);
}

void AppendEdgeHeader(QStringList &header, const QString &side, const QString &name)
{
    const QString edge = side + name + QStringLiteral("外边");
    header << edge + QStringLiteral("偏距") << edge + QStringLiteral("X") << edge + QStringLiteral("Y")
           << edge + QStringLiteral("高程");
}

} // namespace

EdgeStakeLayout EdgeStakeLayoutOf(const RoadDesign &road)
{
    return {PlaceNames(road, RoadSide::Left), PlaceNames(road, RoadSide::Right)};
}

EdgeStakeRow EdgeStakesAt(const Alignment &line, const TextTable &profile, const RoadDesign &road,
                          const EdgeStakeLayout &layout, double station)
{
    // Looked up first, so a station off the line is reported as such before the profile or the
    // section can fail.
    const std::optional<StakePoint> c = line.pointAt(station);
    if (!c)
        throw CalcError(StationOutsideLineText);
    const RoadSectionAt section = SectionAt(road, ProfileHeightAt(profile, station), station);
    EdgeStakeRow row;
    row.station = station;
    row.centre.present = true;
    row.centre.x = c->X;
    row.centre.y = c->Y;
    row.centre.height = section.left.centreHeight;
    row.left = SideEdges(section.left, *c, layout.left.size());
    row.right = SideEdges(section.right, *c, layout.right.size());
    return row;
}

QStringList EdgeStakeHeader(const EdgeStakeLayout &layout)
{
    QStringList header;
    // The signed index lets the loop end at -1, and not run at all for an empty side.
    for (qsizetype k = layout.left.size() - 1; k >= 0; --k)
        AppendEdgeHeader(header, RoadSideText(RoadSide::Left), layout.left[k]);
    header << QStringLiteral("中桩X") << QStringLiteral("中桩Y") << QStringLiteral("中桩设计高程");
    for (const QString &name : layout.right)
        AppendEdgeHeader(header, RoadSideText(RoadSide::Right), name);
    return header;
}

QStringList EdgeStakeTexts(const EdgeStakeRow &row)
{
    QStringList texts;
    // With two places on each side this gives 8 + 3 + 8 = 19 cells, matching the header.
    for (auto e = row.left.rbegin(); e != row.left.rend(); ++e)
        AppendEdge(texts, *e);
    texts << Millimetres(row.centre.x) << Millimetres(row.centre.y) << Millimetres(row.centre.height);
    for (const EdgeStake &e : row.right)
        AppendEdge(texts, e);
    return texts;
}

} // namespace survey
