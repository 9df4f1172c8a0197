// The slope table and the ground sections (HDM text): any bytes, cut at a
// line "===" into the two, read or refused with a message; read, every rule's
// slope hung from a hinge meets each section's ground, where it does, at a
// point that lies on both lines, at or beyond the slope's start; a ground it
// does not meet is refused with a message.
#include "fuzz/fuzzinput.h"

#include "core/base/calcerror.h"
#include "core/road/groundsections.h"
#include "core/road/slopeline.h"
#include "core/road/slopetable.h"
#include "core/stations/stationequations.h"

#include <cmath>

namespace {

// The catch point solves two straight pieces of at most a few hundred metres:
// this much rounding is allowed, relative to the heights involved.
constexpr double kRounding = 1e-6;
// Rules and sections looked at per input: enough to reach every branch.
constexpr int kMostChecks = 64;

void CheckCatch(const survey::SlopeLine &slope, const survey::GroundLine &ground)
{
    try {
        const survey::CatchPoint c = survey::CatchOnGround(slope, ground);
        if (!std::isfinite(c.offset) || !std::isfinite(c.height))
            fuzz::Broken("a catch point that is not finite");
        const survey::SlopeVertex start = slope.slopeStart();
        const double slack = kRounding * (1 + std::fabs(c.height) + std::fabs(c.offset));
        if (c.offset < start.offset - slack)
            fuzz::Broken("a catch point before the slope's start");
        if (std::fabs(slope.heightAt(c.offset) - c.height) > slack * 1000)
            fuzz::Broken("a catch point off the slope");
        if (c.offset > start.offset + slack && std::fabs(ground.heightAt(c.offset) - c.height) > slack * 1000)
            fuzz::Broken("a catch point off the ground");
    } catch (const survey::CalcError &e) {
        if (e.message().isEmpty())
            fuzz::Broken("a ground refused without saying why");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    QByteArray texts[2];
    int part = 0;
    for (const QByteArray &line : bytes.split('\n')) {
        if (line.trimmed() == "===" && part == 0) {
            part = 1;
            continue;
        }
        texts[part] += line + '\n';
    }
    const survey::StationEquations none;
    survey::SlopeDesign design;
    std::vector<survey::GroundSection> sections;
    try {
        design = survey::ReadSlopeDesign(*fuzz::TableFromBytes(texts[0], survey::SlopeColumn::Count), none);
        sections = survey::ReadGroundSections(QString::fromUtf8(texts[1]), none);
    } catch (const survey::CalcError &e) {
        if (e.message().isEmpty())
            fuzz::Broken("a table refused without saying why");
        return 0;
    }
    int checked = 0;
    for (const survey::SlopeRule &rule : design.rules) {
        const survey::SlopeLine slope = survey::MakeSlopeLine(rule, {5, 100});
        for (const survey::GroundSection &s : sections) {
            if (++checked > kMostChecks)
                return 0;
            std::vector<survey::SlopeVertex> vertices;
            for (const survey::GroundPoint &p : s.points)
                vertices.push_back({rule.side == survey::RoadSide::Left ? -p.offset : p.offset, p.height});
            CheckCatch(slope, survey::GroundLine(vertices, false));
            CheckCatch(slope, survey::GroundLine(vertices, true));
        }
    }
    return 0;
}
