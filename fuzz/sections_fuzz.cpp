// The section assignment table: any bytes read as the table are read as
// ranges or refused with a message naming the row and column; read, each
// range runs forwards over finite stations with thicknesses within their
// limit, the lookup of each end finds a range that holds it, and the check
// of the table names a row it has for every finding.
#include "fuzz/fuzzinput.h"

#include "core/base/calcerror.h"
#include "core/checks/assignmentcheck.h"
#include "core/files/texttable.h"
#include "core/stations/stationequations.h"
#include "core/tunnel/sectionassignment.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto table = fuzz::TableFromBytes(fuzz::Bytes(data, size), survey::AssignmentColumn::Count);
    const survey::StationEquations none;
    const int rows = survey::CountRowsUntilBlank(*table, survey::AssignmentColumn::From);
    const survey::AssignmentFindings found = survey::CheckSectionAssignment(*table, none, QString());
    for (const survey::ContinuityFinding &f : found.assignment)
        if (f.row < 1 || (rows > 0 && f.row > rows))
            fuzz::Broken("a finding on a row the table does not have");
    std::vector<survey::SectionRange> ranges;
    try {
        ranges = survey::ReadSectionAssignment(*table, none);
    } catch (const survey::CalcError &e) {
        if (!e.message().startsWith(QStringLiteral("断面分配表")))
            fuzz::Broken("a table refused without naming it:", e.message());
        return 0;
    }
    const survey::SectionAssignment assignment(ranges);
    for (const survey::SectionRange &r : ranges) {
        if (!std::isfinite(r.from) || !std::isfinite(r.to) || r.to < r.from)
            fuzz::Broken("a range that does not run forwards over finite stations");
        for (const double t : {r.layers.lining, r.layers.support, r.layers.reserve})
            if (!(t >= 0 && t <= survey::MaxLiningThickness))
                fuzz::Broken("a thickness beyond its limit");
        for (const double at : {r.from, r.to})
            if (assignment.find(at) < 0)
                fuzz::Broken("a range's own end that no range holds");
    }
    return 0;
}
