#include "CompactCodeList.h"

#include <CrfWriter.h>
#include <HugePages.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

std::uint64_t hashOf(std::string_view text)
{
    // FNV-1a, 64 bits.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    // Mixed so that the low 32 bits, which the index keeps and which pick
    // the slot, depend on all of them.
    hash ^= hash >> 32;
    hash *= 0x9e3779b97f4a7c15ull;
    return hash ^ (hash >> 32);
}

} // namespace

void CompactCodeList::reserveFor(std::uint64_t fileBytes)
{
    constexpr std::uint64_t MostBytesReserved = std::uint64_t(1) << 28;
    constexpr std::size_t MostCodesReserved = 1000000;
    m_arena.reserve(static_cast<std::size_t>(std::min(fileBytes, MostBytesReserved)));
    adviseHugePages(m_arena.data(), m_arena.capacity());
    m_records.reserve(std::min(static_cast<std::size_t>(fileBytes / crfBytesPerCode()), MostCodesReserved));
    adviseHugePages(m_records.data(), m_records.capacity() * sizeof(Record));
}

CompactCodeList::Text CompactCodeList::keep(std::string_view text)
{
    const Text kept{m_arena.size(), text.size()};
    m_arena.append(text);
    return kept;
}

void CompactCodeList::appendCode(std::string_view code, std::string_view shortcut)
{
    if (m_records.size() >= std::numeric_limits<std::uint32_t>::max() - 1)
        throw std::length_error("too many codes");
    Record record;
    record.texts[0] = keep(code);
    record.texts[1] = keep(shortcut);
    m_records.push_back(record);
}

void CompactCodeList::setDefault(std::string_view code, int k, std::string_view value)
{
    if (k < 1 || k > static_cast<int>(TextCount) - 2)
        return;
    // Records are only appended, so the first record of a code stays its
    // first: the record found for the previous line is found again cheaply.
    if (!m_haveLastFound || text(m_lastFound, 0) != code) {
        indexAll();
        // While no two records share a code, every record is the first of
        // its code, and a file's attribute lines name the codes in list
        // order: the record after the last one found is tried before the
        // index.
        const std::size_t next = m_haveLastFound ? m_lastFound + 1 : 0;
        const bool codesDiffer = m_codesIndexed == m_records.size();
        const std::size_t found
            = codesDiffer && next < m_records.size() && text(next, 0) == code ? next + 1 : findFirst(code);
        if (found == 0)
            return;
        m_lastFound = found - 1;
        m_haveLastFound = true;
    }
    m_records[m_lastFound].texts[1 + static_cast<std::size_t>(k)] = keep(value);
}

// The index + 1 of the first record whose code is `code`, or 0.
std::size_t CompactCodeList::findFirst(std::string_view code) const
{
    if (m_firstOfCode.empty())
        return 0;
    const auto hash = static_cast<std::uint32_t>(hashOf(code));
    const std::size_t mask = m_firstOfCode.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const Slot &entry = m_firstOfCode[slot];
        if (entry.record == 0 || (entry.hash == hash && text(entry.record - 1, 0) == code))
            return entry.record;
    }
}

// Brings the records appended since the last time into the index. They are
// taken in small batches whose slots are fetched ahead, so that the waits
// for memory overlap instead of following one another.
void CompactCodeList::indexAll()
{
    if (m_indexed == m_records.size())
        return;
    std::size_t slots = std::max<std::size_t>(1024, m_firstOfCode.size());
    while (slots < 2 * m_records.size())
        slots *= 2;
    if (slots > m_firstOfCode.size())
        growIndex(slots);

    constexpr std::size_t Batch = 16;
    std::uint32_t hashes[Batch];
    const std::size_t mask = m_firstOfCode.size() - 1;
    while (m_indexed < m_records.size()) {
        const std::size_t count = std::min(Batch, m_records.size() - m_indexed);
        for (std::size_t i = 0; i < count; ++i) {
            hashes[i] = static_cast<std::uint32_t>(hashOf(text(m_indexed + i, 0)));
            __builtin_prefetch(&m_firstOfCode[hashes[i] & mask]);
        }
        for (std::size_t i = 0; i < count; ++i)
            indexFirst(m_indexed + i, hashes[i]);
        m_indexed += count;
    }
}

void CompactCodeList::indexFirst(std::size_t record, std::uint32_t hash)
{
    const std::string_view code = text(record, 0);
    const std::size_t mask = m_firstOfCode.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        Slot &entry = m_firstOfCode[slot];
        if (entry.record == 0) {
            entry = Slot{hash, static_cast<std::uint32_t>(record + 1)};
            ++m_codesIndexed;
            return;
        }
        if (entry.hash == hash && text(entry.record - 1, 0) == code)
            return;  // not the first record of its code
    }
}

// Moves the index to `slots` slots (a power of two): a slot's place follows
// from the hash it keeps.
void CompactCodeList::growIndex(std::size_t slots)
{
    std::vector<Slot> old(slots);
    old.swap(m_firstOfCode);
    const std::size_t mask = m_firstOfCode.size() - 1;
    for (const Slot &entry : old) {
        if (entry.record == 0)
            continue;
        std::size_t slot = entry.hash & mask;
        while (m_firstOfCode[slot].record != 0)
            slot = (slot + 1) & mask;
        m_firstOfCode[slot] = entry;
    }
}
