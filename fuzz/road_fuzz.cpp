// The road tables: any bytes, cut at lines "===" into the standard
// cross-section, superelevation and widening tables, read as a road or are
// refused with a message; read, the section at stations over the templates'
// ranges has widths that add up, finite heights, and every offset within it
// falls on a part whose height lies between its edges' heights.
#include "fuzz/fuzzinput.h"

#include "core/base/calcerror.h"
#include "core/files/gridfile.h"
#include "core/road/crosssection.h"
#include "core/road/roaddesign.h"
#include "core/road/roadpoint.h"

#include <algorithm>
#include <cmath>

namespace {

// Heights along a part are linear between its edges; this much rounding of
// a sum of a few products of metres is allowed.
constexpr double kRounding = 1e-6;

void CheckSection(const survey::RoadSectionAt &s, const survey::RoadDesign &road)
{
    for (const survey::SideAt *side : {&s.left, &s.right}) {
        double at = 0;
        for (const survey::PartAt &p : side->parts) {
            if (!(p.width >= 0) || std::fabs(p.inner - at) > kRounding * (1 + at))
                fuzz::Broken("parts that do not join:", p.name);
            if (!std::isfinite(p.innerHeight) || !std::isfinite(p.outerHeight) || !std::isfinite(p.crossFall))
                fuzz::Broken("a height or fall that is not finite:", p.name);
            at = p.outer;
        }
        for (int i = 0; i <= 8 && side->halfWidth() > 0; ++i) {
            const double d = side->halfWidth() * i / 8 * (side->side == survey::RoadSide::Left ? -1 : 1);
            try {
                const survey::RoadPoint pt = survey::RoadPointOf(s, d, road);
                const survey::PartAt &part = side->parts[static_cast<size_t>(pt.part)];
                const double lo = std::min(part.innerHeight, part.outerHeight);
                const double hi = std::max(part.innerHeight, part.outerHeight);
                const double slack = kRounding * (1 + std::fabs(lo) + std::fabs(hi));
                if (pt.designHeight < lo - slack || pt.designHeight > hi + slack)
                    fuzz::Broken("a height outside its part's edges:", part.name);
            } catch (const survey::CalcError &e) {
                if (e.message().isEmpty())
                    fuzz::Broken("a point refused without saying why");
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    QList<QByteArray> parts = bytes.split('\n');
    QByteArray texts[3];
    int table = 0;
    for (const QByteArray &line : parts) {
        if (line.trimmed() == "===" && table < 2) {
            ++table;
            continue;
        }
        texts[table] += line + '\n';
    }
    const auto section = fuzz::TableFromBytes(texts[0], survey::SectionColumn::Count);
    const auto super = fuzz::TableFromBytes(texts[1], survey::SuperelevationColumn::Count);
    const auto widening = fuzz::TableFromBytes(texts[2], survey::WideningColumn::Count);
    const survey::StationEquations none;
    survey::RoadDesign road;
    try {
        road = survey::ReadRoadDesign(*section, *super, *widening, none);
    } catch (const survey::CalcError &e) {
        if (e.message().isEmpty())
            fuzz::Broken("a table refused without saying why");
        return 0;
    }
    int checked = 0;
    for (const survey::SectionTemplate &t : road.templates) {
        for (double x : {t.from, (t.from + t.to) / 2, t.to}) {
            if (++checked > 64)
                return 0;
            try {
                CheckSection(survey::SectionAt(road, 100, x), road);
            } catch (const survey::CalcError &e) {
                if (e.message().isEmpty())
                    fuzz::Broken("a section refused without saying why");
            }
        }
    }
    return 0;
}
