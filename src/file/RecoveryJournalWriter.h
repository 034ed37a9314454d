#pragma once

#include "CodeData.h"
#include "FileCalls.h"
#include "FileDescriptor.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class CodeList;

// Writes one recovery journal (RecoveryJournalFormat.h). The file is made
// by the first snapshot, which holds the whole list; every later change is
// one record appended at once, whose size is that of the change. Each write
// is a single append of whole records, so that a crash or a kill loses none
// of them and a power cut at most the records not yet flushed.
//
// Each write returns an error text, or nothing. After a failure the journal
// still holds every record before the failed one.
class RecoveryJournalWriter
{
public:
    explicit RecoveryJournalWriter(std::string path);
    ~RecoveryJournalWriter();
    RecoveryJournalWriter(const RecoveryJournalWriter &) = delete;
    RecoveryJournalWriter &operator=(const RecoveryJournalWriter &) = delete;

    const std::string &path() const { return m_path; }
    // Whether the file is there with a snapshot, ready for changes.
    bool isOpen() const { return m_file.isOpen(); }
    // Whether something was written since the last flush.
    bool needsFlush() const { return m_unflushed; }

    // Makes the file anew, with the whole list.
    // `encoding` names the list's encoding; empty: none is recorded.
    std::optional<std::string> writeSnapshot(const CodeList &list, bool modified, std::string_view encoding = {});

    std::optional<std::string> writeInsert(std::size_t index, const CodeData &record);
    std::optional<std::string> writeUpdate(std::size_t index, const CodeData &record);
    std::optional<std::string> writeRemove(std::size_t index);
    std::optional<std::string> writeMove(std::size_t from, std::size_t to);
    std::optional<std::string> writeName(std::string_view name);
    std::optional<std::string> writePath(std::string_view path);
    std::optional<std::string> writeModified(bool modified);

    // Flushes the written records to the disk (and, the first time, the
    // file's name in its folder).
    std::optional<std::string> flush();

    // Closes the file and removes it: its list needs no restore. A journal
    // that cannot be removed (its folder cannot be changed) is marked
    // first as of a list that is not modified, which no start offers.
    // Returns an error text when the journal is left behind unmarked.
    std::optional<std::string> drop();

    // Test seam: the calls that write, flush and remove the journal.
    void setFileCalls(FileCalls calls) { m_calls = std::move(calls); }

private:
    std::optional<std::string> append(std::string_view bytes);
    std::optional<std::string> appendRecord(const std::function<void(std::string &)> &encode);
    void close();

    std::string m_path;
    FileDescriptor m_file;
    bool m_unflushed = false;
    bool m_folderFlushed = false;
    std::string m_buffer;
    FileCalls m_calls;
};
