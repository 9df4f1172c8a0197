/*
 * Keeps computed points in a direct-mapped hash table; bind must run first, because until it
 * allocates the slots find misses and store drops its input.
 */
#include "core/line/pointcache.h"

#include <bit>

namespace survey {

PointCache::PointCache(int slotBits) : m_slotBits(slotBits) {}
PointCache::~PointCache() = default;

void PointCache::bind(quint64 revision)
{
    if (m_bound && m_revision == revision)
        return;
    // New slots start with row 0; on a rebind, resetting row alone is enough, as find checks it
    // before a slot's other fields count.
    if (!m_slots)
        m_slots = std::make_unique<Entry[]>(std::size_t{1} << m_slotBits);
    else
        for (std::size_t i = 0; i < (std::size_t{1} << m_slotBits); ++i)
            m_slots[i].row = 0;
    m_revision = revision;
    m_bound = true;
}

std::size_t PointCache::slotOf(int row, double station) const
{
    // Neighbouring trial stations differ in their low bits: mix them all up.
    std::uint64_t h = std::bit_cast<std::uint64_t>(station) ^ (static_cast<std::uint64_t>(row) << 52);
    h ^= h >> 29;
    h *= 0x9E3779B97F4A7C15ull;
    // The top bits become the index: 15 slot bits shift by 49, giving 0 to 32767.
    return static_cast<std::size_t>(h >> (64 - m_slotBits));
}

const PointCache::Entry *PointCache::find(int row, double station) const
{
    if (!m_slots)
        return nullptr;
    const Entry &e = m_slots[slotOf(row, station)];
    // Compared as bits: +0 and -0 are different trial stations to the engine's sums.
    if (e.row != row || std::bit_cast<std::uint64_t>(e.station) != std::bit_cast<std::uint64_t>(station))
        return nullptr;
    ++m_hits;
    return &e;
}

void PointCache::store(int row, double station, const StakePoint &point, const IntegrationTrace &trace)
{
    // More attempts than MaxKeptAttempts would overrun change, and row 0 is reserved for empty
    // slots.
    if (!m_slots || trace.attempts > MaxKeptAttempts || row == 0)
        return;
    // A colliding entry is overwritten in place, so a pointer from an earlier find may then show
    // another point.
    Entry &e = m_slots[slotOf(row, station)];
    e.station = station;
    e.row = row;
    e.attempts = trace.attempts;
    e.point = point;
    for (int j = 1; j <= trace.attempts; ++j)
        e.change[j - 1] = trace.change[j];
    ++m_stores;
}

} // namespace survey
