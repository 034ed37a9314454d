/*
 * Keeps a journal file in step with a list being edited. writeSnapshot creates the file and
 * records the whole list; the other write methods then add one record per change, encoded into
 * m_buffer by appendRecord and written by append. Written bytes count as unflushed until the
 * caller calls flush. Failures come back as text, an empty optional meaning success. drop ends the
 * journal by removing its file, while close and the destructor leave it on disk.
 */
#include "RecoveryJournalWriter.h"

#include "CodeList.h"
#include "JournalFiles.h"
#include "RecoveryJournalFormat.h"

#include <cerrno>
#include <cstring>

namespace Format = RecoveryJournalFormat;

namespace {
const std::string NotOpen = "the journal has no snapshot to follow";
}

RecoveryJournalWriter::RecoveryJournalWriter(std::string path) : m_path(std::move(path)) {}

RecoveryJournalWriter::~RecoveryJournalWriter()
{
    close();
}

void RecoveryJournalWriter::close()
{
    // Does not flush: a caller that needs the last records on disk calls flush first.
    m_file.reset();
    m_unflushed = false;
}

std::optional<std::string> RecoveryJournalWriter::append(std::string_view bytes)
{
    // Set before the write, since a failed one may still have put some bytes in the file.
    m_unflushed = true;
    if (const int error = m_calls.writeAll(m_file.get(), bytes))
        return std::strerror(error);
    return std::nullopt;
}

std::optional<std::string> RecoveryJournalWriter::writeSnapshot(const CodeList &list, bool modified,
                                                                std::string_view encoding)
{
    close();
    std::string error;
    m_file = JournalFiles::createPrivate(m_path, error);
    if (!m_file.isOpen())
        return error;
    // The file is new, so the next flush has its folder to flush as well.
    m_folderFlushed = false;
    // Header, snapshot and encoding go out in one write. The encoding comes last because the
    // reader refuses it before a snapshot.
    std::string bytes = Format::header();
    Format::appendSnapshot(bytes, list, modified);
    if (!encoding.empty())
        Format::appendEncoding(bytes, encoding);
    if (auto failure = append(bytes)) {
        // A journal without its snapshot protects nothing.
        close();
        m_calls.removeFile(m_path);
        return failure;
    }
    return std::nullopt;
}

std::optional<std::string> RecoveryJournalWriter::appendRecord(const std::function<void(std::string &)> &encode)
{
    // Not open before the first snapshot, nor after a failed one, a close or a drop.
    if (!isOpen())
        return NotOpen;
    m_buffer.clear();
    // Called before this returns, so the callers' lambdas can capture their arguments by
    // reference.
    encode(m_buffer);
    return append(m_buffer);
}

std::optional<std::string> RecoveryJournalWriter::writeInsert(std::size_t index, const CodeData &record)
{
    return appendRecord([&](std::string &out) { Format::appendInsert(out, index, record); });
}

std::optional<std::string> RecoveryJournalWriter::writeUpdate(std::size_t index, const CodeData &record)
{
    return appendRecord([&](std::string &out) { Format::appendUpdate(out, index, record); });
}

std::optional<std::string> RecoveryJournalWriter::writeRemove(std::size_t index)
{
    return appendRecord([&](std::string &out) { Format::appendRemove(out, index); });
}

std::optional<std::string> RecoveryJournalWriter::writeMove(std::size_t from, std::size_t to)
{
    return appendRecord([&](std::string &out) { Format::appendMove(out, from, to); });
}

std::optional<std::string> RecoveryJournalWriter::writeName(std::string_view name)
{
    return appendRecord([&](std::string &out) { Format::appendName(out, name); });
}

std::optional<std::string> RecoveryJournalWriter::writePath(std::string_view path)
{
    return appendRecord([&](std::string &out) { Format::appendPath(out, path); });
}

std::optional<std::string> RecoveryJournalWriter::writeModified(bool modified)
{
    return appendRecord([&](std::string &out) { Format::appendModified(out, modified); });
}

std::optional<std::string> RecoveryJournalWriter::flush()
{
    if (!isOpen() || !m_unflushed)
        return std::nullopt;
    // On failure m_unflushed stays set, so the next flush tries again.
    if (m_calls.flushToDisk(m_file.get()) != 0)
        return std::strerror(errno);
    m_unflushed = false;
    // A new file's name is kept in its folder, and flushing the file alone need not save that;
    // once per created file is enough.
    if (!m_folderFlushed) {
        JournalFiles::flushFolderOf(m_path);
        m_folderFlushed = true;
    }
    return std::nullopt;
}

std::optional<std::string> RecoveryJournalWriter::drop()
{
    if (!isOpen())
        return std::nullopt;
    // Removed while still open, so that if this fails the file can still take the record below.
    if (m_calls.removeFile(m_path) == 0) {
        close();
        return std::nullopt;
    }
    // Saved now, as the calls below may overwrite errno.
    const int removeError = errno;
    // Left behind, the journal says that its list needs no restore.
    m_buffer.clear();
    Format::appendModified(m_buffer, false);
    auto failure = append(m_buffer);
    // Flushed at once, because the file is closed next and flush would then do nothing.
    if (!failure && m_calls.flushToDisk(m_file.get()) != 0)
        failure = std::strerror(errno);
    close();
    // An error only when both ways failed; a journal left behind but marked unmodified counts as
    // success.
    if (failure)
        return "cannot remove " + m_path + " (" + std::strerror(removeError) + ") nor mark it saved (" + *failure + ")";
    return std::nullopt;
}
