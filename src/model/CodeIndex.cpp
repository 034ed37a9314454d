/*
 * Keeps a hash table from each code to the position of its first record, brought up to date
 * lazily: lookups, add and remove first run catchUp, which indexes the records appended since.
 * Slots hold a hash and a position, so the array passed in must be the one indexed before. When a
 * record leaves the array, remove comes before the erase and recordRemoved after it.
 */
#include "CodeIndex.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace {

constexpr std::size_t SmallestSlotCount = 16;

// How many records ahead catchUp fetches the slots.
constexpr std::size_t FetchAhead = 8;

// Slots needed for `count` codes while keeping the table at most half full.
std::size_t slotCountFor(std::size_t count)
{
    // 8 codes need 16 slots, 9 need 18, rounded up to 32. The power of two lets mask() replace a
    // division.
    return std::bit_ceil(std::max(SmallestSlotCount, count * 2));
}

} // namespace

void CodeIndex::clear()
{
    m_slots.clear();
    m_used = 0;
    m_indexed = 0;
}

std::size_t CodeIndex::size(const std::vector<CodeData> &records)
{
    catchUp(records);
    return m_used;
}

std::uint32_t CodeIndex::hashOf(std::string_view code)
{
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(code));
}

std::size_t CodeIndex::slotOf(const std::vector<CodeData> &records, std::string_view code,
                              std::uint32_t hash) const
{
    // The loop ends because a table at most half full has an empty slot. The stored hash is
    // compared first, so the record's text is read only when the hashes agree.
    for (std::size_t i = hash & mask();; i = (i + 1) & mask()) {
        const Slot &slot = m_slots[i];
        if (slot.empty() || (slot.hash == hash && records[slot.position()].Code == code))
            return i;
    }
}

std::size_t CodeIndex::find(const std::vector<CodeData> &records, std::string_view code)
{
    catchUp(records);
    // An index without codes may have no slots at all, and slotOf would then read outside the
    // table.
    if (m_used == 0)
        return NotFound;
    const Slot &slot = m_slots[slotOf(records, code, hashOf(code))];
    return slot.empty() ? NotFound : slot.position();
}

void CodeIndex::insert(const std::vector<CodeData> &records, std::size_t position, std::uint32_t hash)
{
    Slot &slot = m_slots[slotOf(records, records[position].Code, hash)];
    if (slot.empty()) {
        slot = Slot{hash, static_cast<std::uint32_t>(position + 1)};
        // Only a new code raises the count; a repeated one at a later position leaves the slot
        // alone.
        ++m_used;
    } else if (position < slot.position()) {
        slot.positionPlusOne = static_cast<std::uint32_t>(position + 1);
    }
}

void CodeIndex::catchUp(const std::vector<CodeData> &records)
{
    const std::size_t from = m_indexed;
    const std::size_t to = records.size();
    if (from >= to)
        return;
    // Counts each new record as a new code, an upper bound, so the table need not grow during the
    // pass and the fetched slots stay where they are.
    const std::size_t slotsNeeded = slotCountFor(m_used + (to - from));
    if (slotsNeeded > m_slots.size())
        grow(slotsNeeded);

    std::uint32_t hashes[FetchAhead];
    for (std::size_t i = from; i < std::min(to, from + FetchAhead); ++i)
        hashes[i % FetchAhead] = hashOf(records[i].Code);
    for (std::size_t i = from; i < to; ++i) {
        const std::uint32_t hash = hashes[i % FetchAhead];
        if (i + FetchAhead < to) {
            const std::uint32_t ahead = hashOf(records[i + FetchAhead].Code);
            // The entry just read is free for record i + 8, which falls on the same remainder.
            hashes[i % FetchAhead] = ahead;
            __builtin_prefetch(&m_slots[ahead & mask()]);
        }
        insert(records, i, hash);
    }
    m_indexed = to;
}

void CodeIndex::add(const std::vector<CodeData> &records, std::size_t position)
{
    catchUp(records);
    if ((m_used + 1) * 2 > m_slots.size())
        grow(slotCountFor(m_used + 1));
    insert(records, position, hashOf(records[position].Code));
}

void CodeIndex::remove(const std::vector<CodeData> &records, std::size_t position)
{
    catchUp(records);
    if (m_used == 0)
        return;
    const std::string_view code = records[position].Code;
    std::size_t i = slotOf(records, code, hashOf(code));
    // The slot names an earlier record of the same code, which stays the first.
    if (m_slots[i].empty() || m_slots[i].position() != position)
        return;
    for (std::size_t next = position + 1; next < records.size(); ++next) {
        if (records[next].Code == code) {
            m_slots[i].positionPlusOne = static_cast<std::uint32_t>(next + 1);
            return;
        }
    }
    // No other record holds the code: empty the slot, moving later slots of
    // the same probe run back so that every code stays reachable from its
    // home slot without passing an empty one.
    for (std::size_t j = (i + 1) & mask(); !m_slots[j].empty(); j = (j + 1) & mask()) {
        // With 16 slots, i = 15 and j = 0, a code whose home is 15 moves back to slot 15, while
        // one whose home is 0 stays.
        const std::size_t home = m_slots[j].hash & mask();
        // Whether `home` lies cyclically in (i, j]: then slot j may not move to i.
        const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (!stays) {
            m_slots[i] = m_slots[j];
            i = j;
        }
    }
    m_slots[i] = Slot{};
    --m_used;
}

void CodeIndex::recordRemoved(std::size_t position)
{
    // With position 2 removed, a slot for position 5 now says 4. Hashes do not depend on
    // positions, so no slot has to move.
    for (Slot &slot : m_slots) {
        if (!slot.empty() && slot.position() > position)
            --slot.positionPlusOne;
    }
    // Without this, catchUp would skip the next record appended.
    if (m_indexed > position)
        --m_indexed;
}

void CodeIndex::grow(std::size_t slotCount)
{
    std::vector<Slot> old(slotCount);
    old.swap(m_slots);
    for (const Slot &slot : old) {
        if (slot.empty())
            continue;
        // The old slots hold different codes, so the stored hash and the first empty slot suffice
        // and no record is read.
        std::size_t i = slot.hash & mask();
        while (!m_slots[i].empty())
            i = (i + 1) & mask();
        m_slots[i] = slot;
    }
}
