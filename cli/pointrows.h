#pragma once
// The rows of a point command (inverse, excavation): one outcome a point,
// computed on several threads, written or named as left out in point order.
#include "cli/commands.h"
#include "cli/orderedbatch.h"
#include "cli/pointfile.h"
#include "cli/runreport.h"
#include "cli/tableoutput.h"

#include "core/profile/profile.h"

#include <future>
#include <type_traits>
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

// compute(point) gives the outcome of one point; it runs on `jobs` threads.
// compute(point, worker) is given the worker's number too (see RunOrdered).
// use(point, outcome) gets the outcomes on the calling thread in the order of
// the points, one chunk of points after the other, each after report.step.
template <typename Outcome, typename Compute, typename Use>
void RunPointsInOrder(PointSource &points, int jobs, Compute compute, Use use, RunReport &report)
{
    long long done = 0;
    // With more than one job the next chunk is read on a thread of its own
    // while this one is computed; a failure to read it comes out where
    // reading it would have failed, after the rows before it.
    const auto policy = jobs > 1 ? std::launch::async : std::launch::deferred;
    auto takeNext = [&points, policy] { return std::async(policy, [&points] { return points.take(kPointsPerChunk); }); };
    std::future<std::vector<PointRecord>> ahead = takeNext();
    for (;;) {
        const std::vector<PointRecord> chunk = ahead.get();
        if (chunk.empty())
            break;
        ahead = takeNext();
        RunOrdered<Outcome>(
            static_cast<long long>(chunk.size()), jobs,
            [&](long long i, int worker) {
                const PointRecord &p = chunk[static_cast<size_t>(i)];
                if constexpr (std::is_invocable_v<Compute &, const PointRecord &, int>)
                    return compute(p, worker);
                else
                    return compute(p);
            },
            [&](long long i, Outcome &&outcome) {
                report.step(done + i);
                use(chunk[static_cast<size_t>(i)], std::move(outcome));
            });
        done += static_cast<long long>(chunk.size());
    }
}

// The rows of a point command: each outcome is written, or its point named as
// left out with the reason.
template <typename Compute>
void WritePointRows(PointSource &points, int jobs, Compute compute, TableOutput &out, RunReport &report)
{
    RunPointsInOrder<RowOutcome>(
        points, jobs, compute,
        [&](const PointRecord &p, RowOutcome &&row) {
            if (row.leftOut)
                report.rowLeftOut(PointRowName(points.name(), p), row.why);
            else
                out.writeRow(row.cells);
        },
        report);
    report.finish();
}

} // namespace cli
