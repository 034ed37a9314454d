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
    // Mixed so that the low bits, which pick the slot, depend on all of them.
    hash ^= hash >> 32;
    hash *= 0x9e3779b97f4a7c15ull;
    return hash ^ (hash >> 29);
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
    std::size_t slots = 1024;
    while (slots < 2 * m_records.capacity())
        slots *= 2;
    if (slots > m_firstOfCode.size())
        growIndex(slots);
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
    indexFirst(m_records.size() - 1);
}

void CompactCodeList::setDefault(std::string_view code, int k, std::string_view value)
{
    if (k < 1 || k > static_cast<int>(TextCount) - 2)
        return;
    // Records are only appended, so the first record of a code stays its
    // first: the record found for the previous line is found again cheaply.
    if (!m_haveLastFound || text(m_lastFound, 0) != code) {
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
    const std::uint64_t hash = hashOf(code);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = m_firstOfCode.size() - 1;
    for (auto slot = static_cast<std::size_t>(hash) & mask;; slot = (slot + 1) & mask) {
        const Slot &entry = m_firstOfCode[slot];
        if (entry.record == 0 || (entry.hash == tag && text(entry.record - 1, 0) == code))
            return entry.record;
    }
}

void CompactCodeList::indexFirst(std::size_t record)
{
    if ((m_codesIndexed + 1) * 2 > m_firstOfCode.size())
        growIndex(std::max<std::size_t>(1024, m_firstOfCode.size() * 2));
    const std::string_view code = text(record, 0);
    const std::uint64_t hash = hashOf(code);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = m_firstOfCode.size() - 1;
    for (auto slot = static_cast<std::size_t>(hash) & mask;; slot = (slot + 1) & mask) {
        Slot &entry = m_firstOfCode[slot];
        if (entry.record == 0) {
            entry = Slot{tag, static_cast<std::uint32_t>(record + 1)};
            ++m_codesIndexed;
            return;
        }
        if (entry.hash == tag && text(entry.record - 1, 0) == code)
            return;  // not the first record of its code
    }
}

// Moves the index to `slots` slots (a power of two). The lower half of a
// code's hash is not kept; it is taken again from the code.
void CompactCodeList::growIndex(std::size_t slots)
{
    std::vector<Slot> old(slots);
    old.swap(m_firstOfCode);
    const std::size_t mask = m_firstOfCode.size() - 1;
    for (const Slot &entry : old) {
        if (entry.record == 0)
            continue;
        auto slot = static_cast<std::size_t>(hashOf(text(entry.record - 1, 0))) & mask;
        while (m_firstOfCode[slot].record != 0)
            slot = (slot + 1) & mask;
        m_firstOfCode[slot] = entry;
    }
}
