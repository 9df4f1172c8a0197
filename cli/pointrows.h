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

// Points read and computed at a time: enough to keep every thread busy, few
// enough that the points and rows of one chunk weigh nothing.
inline constexpr size_t kPointsPerChunk = 4096;

// compute(point) gives the outcome of one point; it runs on `jobs` threads,
// and the outcomes reach `out` and `report` in the order of the points, one
// chunk of points after the other.
template <typename Compute>
void WritePointRows(PointSource &points, int jobs, Compute compute, TableOutput &out, RunReport &report)
{
    long long done = 0;
    for (;;) {
        const std::vector<PointRecord> chunk = points.take(kPointsPerChunk);
        if (chunk.empty())
            break;
        auto emit = [&](long long i, RowOutcome &&row) {
            report.step(done + i);
            if (row.leftOut)
                report.rowLeftOut(PointRowName(points.name(), chunk[static_cast<size_t>(i)]), row.why);
            else
                out.writeRow(row.cells);
        };
        RunOrdered<RowOutcome>(static_cast<long long>(chunk.size()), jobs,
                               [&](long long i) { return compute(chunk[static_cast<size_t>(i)]); }, emit);
        done += static_cast<long long>(chunk.size());
    }
    report.finish();
}

} // namespace cli
