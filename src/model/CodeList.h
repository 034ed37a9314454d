#pragma once

#include "CodeData.h"
#include "CodeIndex.h"
#include "CodeListChange.h"
#include "NotFound.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One open code list: its name, its author, the file it belongs to and its
// codes in list order.
//
// Codes are compared exactly (byte for byte, case counts, nothing trimmed).
// The list does not forbid repeated or empty codes; lookups by code act on
// the first record in list order that matches. That lookup goes through an
// index of each code's first record, so reading a large file stays linear;
// setting defaults of the code whose defaults were set last, as a file's
// attribute lines do eight times in a row, or of the code after it, skips
// even that.
class CodeList
{
public:
    std::string name;
    std::string author;
    std::string filePath;  // empty: no file chosen yet

    // Destroys every record.
    void clearCodes();

    // Makes room for `count` records, so that appending up to that many
    // moves none of them.
    void reserve(std::size_t count);

    // Adds a record with the given code and shortcut and eight empty
    // defaults at the end. Returns its index (the count before the call).
    std::size_t appendCode(std::string_view code, std::string_view shortcut);

    // Adds a whole record, defaults included, at the end. Returns its index.
    std::size_t appendRecord(CodeData record);

    // Each change of the records below gives its change record
    // (CodeListChange.h): what moved where, and whose values changed.

    // Replaces code and shortcut of the record at index; its defaults stay.
    CodeListChange updateCode(std::size_t index, std::string_view code, std::string_view shortcut);

    // The default values of a repeated code belong to the code: its first
    // record holds them, as reading leaves them. Removing, moving and
    // sorting records hand them to the record that is first afterwards.

    // Removes the record at index; the records after it move up by one.
    CodeListChange removeCode(std::size_t index);

    // The records at index and index + 1 change places.
    CodeListChange swapWithNext(std::size_t index);

    // The record at `from` moves to `to`; the records between move up or
    // down by one.
    CodeListChange moveCode(std::size_t from, std::size_t to);

    // Orders the records by code, byte by byte; records with the same code
    // keep their order. The change's newIndex gives each old index its new
    // one.
    CodeListChange sortByCode();

    // Sets default k (1..8) of the first record whose code equals `code`.
    // No matching record, or k outside 1..8: nothing changes.
    // Returns whether a record changed.
    bool setDefault(std::string_view code, int k, std::string_view value);

    // Sets default k (1..8) of the record at index. Returns whether its
    // value changed; k outside 1..8 changes nothing.
    bool setDefaultAt(std::size_t index, int k, std::string_view value);

    std::size_t count() const { return m_codes.size(); }
    const CodeData &recordAt(std::size_t index) const { return m_codes[index]; }
    const std::vector<CodeData> &records() const { return m_codes; }

    // Index of the first record whose code equals `code`, or NotFound.
    std::size_t findFirst(std::string_view code) const;


private:
    // The first record of `code` was at `oldFirst` (counted after the
    // change) and may no longer be: its defaults go to the new first one,
    // and both records join the change's changed records.
    void handDefaults(std::string_view code, std::size_t oldFirst, CodeListChange &change);

    // findFirst, trying the record after `previous` (or the first record,
    // for NotFound) before the index.
    std::size_t findFirstAfter(std::size_t previous, std::string_view code) const;

    std::vector<CodeData> m_codes;
    // Brought up to date by the lookups, const ones too; the list is used
    // by one thread only.
    mutable CodeIndex m_firstIndex;
    // The first record of the code that setDefault found last, or NotFound.
    // Appending keeps it right; changing or clearing codes forgets it.
    std::size_t m_lastFound = NotFound;
};
