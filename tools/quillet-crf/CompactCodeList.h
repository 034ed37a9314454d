#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The codes of a ".crf" file as export needs them, kept compactly: every
// text lies in one byte arena and each record is a fixed row of offsets and
// sizes. Codes are appended in file order; a default value goes to the first
// record, in list order, whose code equals the one given, as
// CodeList::setDefault does, so that exporting this store gives the bytes
// that exporting the file's code list gives.
class CompactCodeList
{
public:
    // The texts of a record: the code, its shortcut and Info1 to Info8.
    static constexpr std::size_t TextCount = 10;

    // Makes room for the codes of a file of `fileBytes` bytes: its texts
    // take no more bytes than the file, and it has at most one code for
    // each crfBytesPerCode() bytes as the writer writes it. Only room that
    // is filled is touched; a file of more codes grows the store as it goes.
    void reserveFor(std::uint64_t fileBytes);

    void appendCode(std::string_view code, std::string_view shortcut);
    // Default k (1..8) of the first record whose code is `code`; nothing
    // when k lies outside 1..8 or no record has that code yet.
    void setDefault(std::string_view code, int k, std::string_view value);

    std::size_t count() const { return m_records.size(); }
    // Text `column` (0 the code, 1 the shortcut, 2..9 Info1..Info8) of a
    // record; valid until the store changes.
    std::string_view text(std::size_t record, std::size_t column) const
    {
        const Text &text = m_records[record].texts[column];
        return std::string_view(m_arena.data() + text.offset, text.size);
    }

private:
    struct Text
    {
        std::size_t offset = 0;
        std::size_t size = 0;
    };
    struct Record
    {
        Text texts[TextCount];
    };

    Text keep(std::string_view text);
    std::size_t findFirst(std::string_view code) const;
    void indexAll();
    void indexFirst(std::size_t record, std::uint32_t hash);
    void growIndex(std::size_t slots);

    std::string m_arena;
    std::vector<Record> m_records;
    // Open addressing, one slot per code: the lower half of the code's hash
    // and the index + 1 of its first record; an index of 0 marks a free
    // slot. Its size is a power of two, at most half full.
    struct Slot
    {
        std::uint32_t hash = 0;
        std::uint32_t record = 0;
    };
    std::vector<Slot> m_firstOfCode;
    // Records are indexed only when a default needs it: the first
    // m_indexed records are, holding m_codesIndexed different codes.
    std::size_t m_indexed = 0;
    std::size_t m_codesIndexed = 0;
    // The record the last default went to.
    std::size_t m_lastFound = 0;
    bool m_haveLastFound = false;
};
