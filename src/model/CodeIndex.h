#pragma once

#include "CodeData.h"
#include "NotFound.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The index of a code array: for each code, the position of the first
// record that holds it. It keeps positions only and reads the codes from
// the array itself (open addressing with linear probing), so it copies no
// text.
//
// Records appended to the array are indexed when the index is next asked,
// all together: a file's thousands of codes are then indexed in one pass
// that fetches the slots of the coming codes ahead, instead of waiting for
// the memory of each slot in turn. Positions are kept in 32 bits: an array
// of more than four thousand million records is beyond any memory the
// index would be used with. Every call passes the array that the
// index describes; a record whose code changes must be removed before the
// change and added after it.
class CodeIndex
{
public:
    void clear();

    // The number of different codes in `records`.
    std::size_t size(const std::vector<CodeData> &records);

    // Position of the first record whose code equals `code`, or NotFound.
    std::size_t find(const std::vector<CodeData> &records, std::string_view code);

    // Notes that the record at `position`, which is indexed but has changed
    // its code, holds its new code: it becomes the code's first record
    // unless an earlier one holds the same code.
    void add(const std::vector<CodeData> &records, std::size_t position);

    // Forgets the record at `position` as the first of its code: the next
    // record after it with the same code takes its place, if there is one.
    // Call before the record's code changes.
    void remove(const std::vector<CodeData> &records, std::size_t position);

    // The record at `position`, forgotten by remove() just before, has left
    // the array: the positions after it move up by one.
    void recordRemoved(std::size_t position);

private:
    struct Slot
    {
        std::uint32_t hash = 0;
        std::uint32_t positionPlusOne = 0;  // 0: empty

        bool empty() const { return positionPlusOne == 0; }
        std::size_t position() const { return positionPlusOne - 1; }
    };

    static std::uint32_t hashOf(std::string_view code);
    // Indexes the records appended since the last call.
    void catchUp(const std::vector<CodeData> &records);
    void insert(const std::vector<CodeData> &records, std::size_t position, std::uint32_t hash);
    // The slot that holds `code`, or the empty slot where it would go.
    std::size_t slotOf(const std::vector<CodeData> &records, std::string_view code, std::uint32_t hash) const;
    void grow(std::size_t slotCount);
    std::size_t mask() const { return m_slots.size() - 1; }

    std::vector<Slot> m_slots;  // a power of two in size, at most half full
    std::size_t m_used = 0;     // slots in use: the different codes indexed
    std::size_t m_indexed = 0;  // the records at positions below are indexed
};
