#pragma once
// The rows of a point command (inverse, excavation): one outcome a point,
// computed on several threads, written or named as left out in point order.
#include "cli/commands.h"
#include "cli/orderedbatch.h"
#include "cli/pointfile.h"
#include "cli/runreport.h"
#include "cli/tableoutput.h"

#include "core/profile.h"

#include <vector>

namespace cli {

// Why a point's row is left out for its design elevation; empty when the
// elevation stands. A station outside the profile has no elevation in the
// command-line tool, never a 0 that looks like one.
inline QString ElevationLeftOutReason(const survey::ElevationResult &e)
{
    if (e.ok && e.outsideProfile)
        return QStringLiteral("elevation: ") + survey::StationOutsideProfileText;
    if (!e.ok)
        return QStringLiteral("elevation: ") + e.error;
    return {};
}

// compute(i) gives the outcome of points[i]; it runs on `jobs` threads, and
// the outcomes reach `out` and `report` in the order of the points.
template <typename Compute>
void WritePointRows(const std::vector<PointRecord> &points, const QString &source, int jobs, Compute compute,
                    TableOutput &out, RunReport &report)
{
    auto emit = [&](long long i, RowOutcome &&row) {
        report.step(i);
        if (row.leftOut)
            report.rowLeftOut(PointRowName(source, points[static_cast<size_t>(i)]), row.why);
        else
            out.writeRow(row.cells);
    };
    RunOrdered<RowOutcome>(static_cast<long long>(points.size()), jobs, compute, emit);
    report.finish();
}

} // namespace cli
