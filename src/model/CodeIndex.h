#pragma once

#include "CodeData.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The index of a code array: for each code, the position of the first
// record that holds it. It keeps positions only and reads the codes from
// the array itself, so adding a record copies no text and allocates nothing
// while the room reserved lasts (open addressing with linear probing).
//
// Every call passes the array that the index describes; the index must
// hear of every change to a record's code (add, remove before the change,
// add again after it).
class CodeIndex
{
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    void clear();

    // Makes room for `count` codes without growing again.
    void reserve(std::size_t count);

    // Position of the first record whose code equals `code`, or npos.
    std::size_t find(const std::vector<CodeData> &records, std::string_view code) const;

    // Notes that the record at `position` holds its code: it becomes the
    // code's first record unless an earlier one holds the same code.
    void add(const std::vector<CodeData> &records, std::size_t position);

    // Forgets the record at `position` as the first of its code: the next
    // record after it with the same code takes its place, if there is one.
    // Call before the record's code changes.
    void remove(const std::vector<CodeData> &records, std::size_t position);

private:
    struct Slot
    {
        std::uint32_t hash = 0;
        std::uint32_t positionPlusOne = 0;  // 0: empty

        bool empty() const { return positionPlusOne == 0; }
        std::size_t position() const { return positionPlusOne - 1; }
    };

    static std::uint32_t hashOf(std::string_view code);
    // The slot that holds `code`, or the empty slot where it would go.
    std::size_t slotOf(const std::vector<CodeData> &records, std::string_view code, std::uint32_t hash) const;
    void grow(std::size_t slotCount);
    std::size_t mask() const { return m_slots.size() - 1; }

    std::vector<Slot> m_slots;  // a power of two in size, at most half full
    std::size_t m_used = 0;
};
