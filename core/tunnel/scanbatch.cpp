/*
 * Spreads the checking of scan points over threads that share one atomic counter. Work takes
 * blocks of indexes from it until the points run out or a cancel is seen, and RunScanBlocks starts
 * the threads and joins them before it returns. The three functions that take tables supply a
 * factory which builds one set of tables per thread. Results need no lock, because each index is
 * handed out once and writes only its own element of a vector sized beforehand.
 */
#include "core/tunnel/scanbatch.h"
#include "core/line/alignment.h"
#include "core/line/elementtable.h"
#include "core/profile/profile.h"
#include "core/files/texttable.h"
#include "core/tunnel/tunnel.h"

#include <memory>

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

void Work(std::size_t count, std::atomic<std::size_t> &next, ScanRunControl *control,
          const std::function<ScanPointChecker()> &makeChecker)
{
    // Called on the worker's own thread, so the tables behind each checker are built in parallel
    // and stay with that thread. The factory itself is therefore called from several threads at
    // once and may only read what it shares.
    const ScanPointChecker check = makeChecker();
    while (true) {
        // Cancel is looked at before a block is claimed, never inside one. Claimed blocks are thus
        // always finished, which keeps the checked points an unbroken run from index 0.
        if (control && control->cancel.load(std::memory_order_relaxed))
            return;
        // With 40 points the calls return 0, 16 and 32, the last block being cut to 32..39; the
        // next call returns 48 and ends that worker.
        const std::size_t first = next.fetch_add(kBlock);
        if (first >= count)
            return;
        const std::size_t last = std::min(first + kBlock, count);
        for (std::size_t i = first; i < last; ++i)
            check(i);
        if (control)
            control->done.fetch_add(last - first, std::memory_order_relaxed);
    }
}

// A thread's own tables and lines: a parsed alignment caches its rows and
// is not shared between threads.
struct ThreadTables {
    // The lines are built from the tables they dereference here, and members initialise in
    // declaration order, so the tables must stay declared above the lines. Without a section both
    // section pointers are null.
    ThreadTables(const ScanTables &tables, bool withSection)
        : route(TableOf(tables.route, ElementColumn::Count)), profile(TableOf(tables.profile, ProfileColumn::Count)),
          section(withSection ? TableOf(tables.section, ElementColumn::Count) : nullptr), routeLine(*route),
          sectionLine(section ? std::make_unique<Alignment>(*section) : nullptr)
    {
    }
    std::unique_ptr<TextTable> route;
    std::unique_ptr<TextTable> profile;
    std::unique_ptr<TextTable> section;
    Alignment routeLine;
    std::unique_ptr<Alignment> sectionLine;
};

} // namespace

int DefaultScanThreads() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

void RunScanBlocks(std::size_t count, int threads, ScanRunControl *control,
                   const std::function<ScanPointChecker()> &makeChecker)
{
    if (threads < 1)
        threads = DefaultScanThreads();
    // Rounded up: 40 points give (40 + 15) / 16 = 3 blocks, so at most 3 threads start. No points
    // still count as one block, which leaves a single worker that returns at once.
    const std::size_t blocks = (count + kBlock - 1) / kBlock;
    threads = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(threads), std::max<std::size_t>(blocks, 1)));
    std::atomic<std::size_t> next{0};
    if (threads == 1) {
        Work(count, next, control, makeChecker);
        return;
    }
    std::vector<std::thread> pool;
    // std::thread copies its arguments, and an atomic cannot be copied, hence std::ref. The
    // references stay valid because every thread is joined below.
    for (int k = 0; k < threads; ++k)
        pool.emplace_back(Work, count, std::ref(next), control, std::cref(makeChecker));
    for (std::thread &t : pool)
        t.join();
}

std::vector<ScanResult> CheckScanPoints(const ScanTables &tables, const std::vector<ScanPoint> &points, int threads,
                                        ScanRunControl *control)
{
    ScanResult notReached;
    notReached.failure = QStringLiteral("已取消");
    std::vector<ScanResult> results(points.size(), notReached);
    RunScanBlocks(points.size(), threads, control, [&]() -> ScanPointChecker {
        // std::function needs a copyable callable and ThreadTables holds unique_ptrs, so the
        // checker keeps it through a shared_ptr.
        auto own = std::make_shared<const ThreadTables>(tables, true);
        // The points this thread's searches computed, for its next points.
        auto kept = std::make_shared<ChainPoints>();
        return [&points, &results, own, kept](std::size_t i) {
            results[i] = CheckScanPoint(own->routeLine, *own->profile, *own->sectionLine, points[i],
                                        kept->routeHooks(), kept->sectionHooks());
        };
    });
    return results;
}

void RunRouteBlocks(const ScanTables &tables, std::size_t count, int threads, ScanRunControl *control,
                    const RoutePointChecker &check)
{
    RunScanBlocks(count, threads, control, [&]() -> ScanPointChecker {
        // No section is built here, so sectionLine is null and must not be used. The caller's
        // check is held by reference and runs on several threads at once, each with a different
        // index.
        auto own = std::make_shared<const ThreadTables>(tables, false);
        return [&check, own](std::size_t i) { check(own->routeLine, *own->profile, i); };
    });
}

SectionScanResults CheckSectionScanPoints(const ScanTables &tables, const TunnelSections &sections, SectionLayer layer,
                                          const std::vector<ScanPoint> &points, int threads, ScanRunControl *control)
{
    // The verdict is already Failed by default, so only the reason is filled in. The places of
    // points not reached keep their default values.
    ScanResult notReached;
    notReached.failure = QStringLiteral("已取消");
    SectionScanResults out{std::vector<ScanResult>(points.size(), notReached),
                           std::vector<SectionPointPlace>(points.size())};
    RunRouteBlocks(tables, points.size(), threads, control,
                   [&](const CentreLine &route, const TextTable &profile, std::size_t i) {
                       const SectionVerdict v = CheckSectionPoint(route, profile, sections, layer, points[i]);
                       out.results[i] = v.scan;
                       out.places[i] = PlaceOf(v);
                   });
    return out;
}

} // namespace survey
