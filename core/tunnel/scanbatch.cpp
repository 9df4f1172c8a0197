/*
 * Splits a list of points into blocks of 16 and checks them on one or more threads. The workers
 * claim blocks from one shared atomic counter and write into a result vector sized beforehand, so
 * they need no lock. The cancel flag is read between blocks, not within one. With a single thread
 * the caller runs the worker itself; otherwise it joins the pool before it returns the results.
 */
#include "core/tunnel/scanbatch.h"
#include "core/line/alignment.h"
#include "core/line/elementtable.h"
#include "core/profile/profile.h"
#include "core/files/texttable.h"

#include <algorithm>
#include <thread>

namespace survey {
namespace {

// Points a worker takes at a time: small enough that two workers finish
// together, large enough that the shared counter is touched rarely.
constexpr std::size_t kBlock = 16;

std::unique_ptr<TextTable> TableOf(const QList<QStringList> &texts, int columns)
{
    auto t = std::make_unique<TextTable>(columns, 0);
    t->setTexts(texts);
    return t;
}

void Work(const ScanTables &tables, const std::vector<ScanPoint> &points, std::vector<ScanResult> &results,
          std::atomic<std::size_t> &next, ScanRunControl *control)
{
    const auto route = TableOf(tables.route, ElementColumn::Count);
    const auto profile = TableOf(tables.profile, ProfileColumn::Count);
    const auto section = TableOf(tables.section, ElementColumn::Count);
    const Alignment routeLine(*route);
    const Alignment sectionLine(*section);
    while (true) {
        if (control && control->cancel.load(std::memory_order_relaxed))
            return;
        // Each claim yields a different block, so no two workers write the same element. With 40
        // points the claims start at 0, 16 and 32, the last block stops at 40, and a claim of 48
        // ends its worker.
        const std::size_t first = next.fetch_add(kBlock);
        if (first >= points.size())
            return;
        const std::size_t last = std::min(first + kBlock, points.size());
        for (std::size_t i = first; i < last; ++i)
            results[i] = CheckScanPoint(routeLine, *profile, sectionLine, points[i]);
        // Relaxed order makes this a progress figure only; it does not publish the results to
        // another thread.
        if (control)
            control->done.fetch_add(last - first, std::memory_order_relaxed);
    }
}

} // namespace

int DefaultScanThreads() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

std::vector<ScanResult> CheckScanPoints(const ScanTables &tables, const std::vector<ScanPoint> &points, int threads,
                                        ScanRunControl *control)
{
    ScanResult notReached;
    notReached.failure = QStringLiteral("已取消");
    std::vector<ScanResult> results(points.size(), notReached);
    if (threads < 1)
        threads = DefaultScanThreads();
    // Rounded up: 17 points make 2 blocks, so 8 threads asked for become 2. No points make 0
    // blocks, raised to 1 below so that the thread count never drops to 0.
    const std::size_t blocks = (points.size() + kBlock - 1) / kBlock;
    threads = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(threads), std::max<std::size_t>(blocks, 1)));
    std::atomic<std::size_t> next{0};
    if (threads == 1) {
        Work(tables, points, results, next, control);
        return results;
    }
    std::vector<std::thread> pool;
    for (int k = 0; k < threads; ++k)
        pool.emplace_back(Work, std::cref(tables), std::cref(points), std::ref(results), std::ref(next), control);
    for (std::thread &t : pool)
        t.join();
    return results;
}

} // namespace survey
