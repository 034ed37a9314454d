#pragma once

#include "CodeData.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

// One open code list: its name, its author, the file it belongs to and its
// codes in list order.
//
// Codes are compared exactly (byte for byte, case counts, nothing trimmed).
// The list does not forbid repeated or empty codes; lookups by code act on
// the first record in list order that matches. That lookup goes through an
// index of each code's first record, so reading a large file stays linear.
class CodeList
{
public:
    std::string name;
    std::string author;
    std::string filePath;  // empty: no file chosen yet

    // Destroys every record.
    void clearCodes();

    // Adds a record with the given code and shortcut and eight empty
    // defaults at the end. Returns its index (the count before the call).
    std::size_t appendCode(const std::string &code, const std::string &shortcut);

    // Replaces code and shortcut of the record at index; its defaults stay.
    void updateCode(std::size_t index, const std::string &code, const std::string &shortcut);

    // Removes the record at index; the records after it move up by one.
    void removeCode(std::size_t index);

    // The records at index and index + 1 change places.
    void swapWithNext(std::size_t index);

    // Sets default k (1..8) of the first record whose code equals `code`.
    // No matching record, or k outside 1..8: nothing changes.
    // Returns whether a record changed.
    bool setDefault(const std::string &code, int k, const std::string &value);

    std::size_t count() const { return m_codes.size(); }
    const CodeData &recordAt(std::size_t index) const { return m_codes[index]; }
    const std::vector<CodeData> &records() const { return m_codes; }

    // Index of the first record whose code equals `code`, or npos.
    std::size_t findFirst(const std::string &code) const;

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    std::vector<CodeData> m_codes;
    std::unordered_map<std::string, std::size_t> m_firstIndex;
};
