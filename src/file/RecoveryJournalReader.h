#pragma once

#include "CodeData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CodeList;

// The code list as a recovery journal describes it.
struct RecoveredList
{
    std::string name;
    std::string author;
    std::string filePath;
    bool modified = false;
    std::vector<CodeData> codes;
    // The name of the list's encoding, empty when the journal holds none.
    std::string encoding;

    // The same list as a CodeList (records, defaults included, as they are).
    CodeList toCodeList() const;

    friend bool operator==(const RecoveredList &, const RecoveredList &) = default;
};

// What reading a recovery journal gave.
struct RecoveryJournalReading
{
    enum class Status {
        // A list can be restored from it.
        Restorable,
        // Nothing was recorded in it completely: the header, or a part of
        // it, and at most the start of a first record.
        Empty,
        // Not a journal, or no list can be rebuilt from it.
        Unreadable,
        // A journal in another format version; `version` says which.
        OtherVersion,
    };

    Status status = Status::Unreadable;
    std::uint32_t version = 0;
    RecoveredList list;
    // The records that went into `list`, and where the last of them ends.
    std::size_t records = 0;
    std::size_t readableBytes = 0;
    // Whether bytes after that were dropped: a record cut short or damaged,
    // and everything after it.
    bool droppedTail = false;
};

// Rebuilds the list from a journal's bytes: record after record, up to the
// first that is cut short, damaged or does not fit the list it would
// change. Never fails on any input.
RecoveryJournalReading readRecoveryJournal(std::string_view bytes);

// The same for the journal file at `path`; a file that cannot be read is
// Unreadable.
RecoveryJournalReading readRecoveryJournalFile(const std::string &path);
