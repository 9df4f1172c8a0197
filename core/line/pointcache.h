#pragma once
// The centre-line points one worker's inverse searches have computed on one
// line, kept for the searches that follow.
//
// The points of a scan lie close together: the points of one ring share their
// route station to the millimetre, and the rings cover the same outline
// stations again and again, so their searches evaluate the same trial
// stations. A cached point is the engine's own evaluation at the same row and
// station, its integration trace included, so a search that takes it compares
// the same bits as one that integrates again.
//
// A fixed table of slots, each holding the last point stored at its hash: the
// memory stays flat however long the run. Bound to one table revision: a
// search on a line of another revision (another table, or the same one
// edited) empties it first. Not shared between threads: each worker holds its
// own, one for each line it searches.
//
// Example: a run of route searches sharing the points they compute.
//   PointCache routePoints;
//   InverseHooks hooks;
//   hooks.points = &routePoints;
//   for (const ScanPoint &p : points)
//       results.push_back(InverseStationValues(route, p.x, p.y, hooks));
#include "core/line/geometry.h"

#include <QtGlobal>
#include <cstdint>
#include <memory>

namespace survey {

class PointCache {
public:
    // Integrations that took more attempts than this are not kept (an element
    // far beyond road size); the line's own settle within a dozen.
    static constexpr int MaxKeptAttempts = 16;

    struct Entry {
        double station = 0;
        int row = 0; // 0: an empty slot
        int attempts = 0;
        StakePoint point;
        double change[MaxKeptAttempts] = {}; // IntegrationTrace::change[1 .. attempts]
    };

    // 2^slotBits slots of about 180 bytes each, taken at the first search.
    static constexpr int DefaultSlotBits = 15;
    explicit PointCache(int slotBits = DefaultSlotBits);
    ~PointCache();
    PointCache(const PointCache &) = delete;
    PointCache &operator=(const PointCache &) = delete;

    // Binds the cache to a table revision, emptying it when it held another.
    void bind(quint64 revision);
    // The point stored for row and station (the same bits), or nullptr.
    const Entry *find(int row, double station) const;
    void store(int row, double station, const StakePoint &point, const IntegrationTrace &trace);

    // Searches answered from the cache and stored into it, for the benchmarks.
    long long hits() const { return m_hits; }
    long long stores() const { return m_stores; }

private:
    std::size_t slotOf(int row, double station) const;

    int m_slotBits;
    std::unique_ptr<Entry[]> m_slots;
    quint64 m_revision = 0;
    bool m_bound = false;
    mutable long long m_hits = 0;
    long long m_stores = 0;
};

} // namespace survey
