/*
 * Reads files block by block, and saves them so that the target is replaced only once the new
 * content is complete. The save functions all end in the last saveFileInPieces(), which inspects
 * the target, creates a temporary file, has fillTemporary() write, flush and close it, and then
 * puts it in the target's place. They return an error text, or nullopt on success. A failure
 * before the replacement returns early, and the destructor of TemporaryFile cleans up.
 */
#include "FileIo.h"

#include "FileDescriptor.h"
#include "PlatformFile.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

using PlatformFile::SaveTarget;

// "Cannot save "<path>" (<step>): <system's text for the error>"
std::optional<std::string> failure(const std::string &path, std::string_view step, int error)
{
    std::string text = "Cannot save \"" + path + "\" (";
    text += step;
    text += "): ";
    text += std::strerror(error);
    return text;
}

// The temporary file of one save; closed and removed again unless the save
// has put it in place.
struct TemporaryFile
{
    FileDescriptor file;
    std::string path;  // empty once in place, or when none was created

    ~TemporaryFile()
    {
        // Closed before the removal, since Windows ordinarily refuses to delete a file that is
        // still open.
        file.reset();
        if (!path.empty())
            PlatformFile::removeFile(path);
    }
};

// Writes `bytes` to the temporary file, gives it what it keeps of the file
// it replaces, flushes it to disk and closes it. Returns the error of the
// step that failed.
std::optional<std::string> fillTemporary(const std::string &path, TemporaryFile &temporary,
                                         const SavedPieces &pieces, const SaveTarget &target,
                                         const FileCalls &calls)
{
    int error = 0;
    // The first error is kept: later pieces are skipped even if the producer ignores the false it
    // gets back.
    pieces([&](std::string_view piece) {
        if (error == 0)
            error = calls.writeAll(temporary.file.get(), piece);
        return error == 0;
    });
    if (error != 0)
        return failure(path, "writing", error);
    if (PlatformFile::giveKeptAttributes(temporary.file.get(), target) != 0)
        return failure(path, "setting permissions", errno);
    if (calls.flushToDisk(temporary.file.get()) != 0)
        return failure(path, "flushing to disk", errno);
    // Closed here rather than by the destructor, which would drop the error; a failed close must
    // stop the save before the target is replaced.
    if (temporary.file.close() != 0)
        return failure(path, "closing", errno);
    return std::nullopt;
}

} // namespace

bool readInBlocks(int fd, std::size_t blockSize, const BlockTaker &take)
{
    std::vector<char> buffer(blockSize);
    std::size_t kept = 0;  // bytes at the start of the buffer not yet taken
    for (;;) {
        // The buffer is full when the taker took nothing of it, as with a line longer than the
        // block. Reading into no room would return 0 and pass for the end of the file, so 65536
        // bytes become 131072. For the same reason blockSize must be above 0.
        if (kept == buffer.size())
            buffer.resize(buffer.size() * 2);
        const long count = PlatformFile::readSome(fd, buffer.data() + kept, buffer.size() - kept);
        if (count < 0)
            return false;
        const std::string_view bytes(buffer.data(), kept + static_cast<std::size_t>(count));
        const bool atEnd = count == 0;
        const std::optional<std::size_t> taken = take(bytes, atEnd);
        // The taker sees the end once, with whatever bytes are left, possibly none. Its nullopt
        // also ends the loop with true, so false means a read error only.
        if (!taken || atEnd)
            return true;
        // With 500 bytes in view and 450 taken, the last 50 move to the front and the next read
        // goes in behind them. The two ranges may overlap, hence memmove.
        kept = bytes.size() - *taken;
        std::memmove(buffer.data(), buffer.data() + *taken, kept);
    }
}

std::optional<std::string> readFileBytes(const std::string &path)
{
    const FileDescriptor file(PlatformFile::openForReading(path));
    if (!file.isOpen())
        return std::nullopt;
    std::string bytes;
    // The size only spares reallocations; the loop reads until the end whatever it says.
    if (const auto size = PlatformFile::regularFileSize(file.get()))
        bytes.reserve(static_cast<std::size_t>(*size));
    const bool read = readInBlocks(file.get(), 64 * 1024, [&bytes](std::string_view block, bool) {
        bytes.append(block);
        return std::optional(block.size());
    });
    if (!read)
        return std::nullopt;
    return bytes;
}

std::optional<std::string> saveFileAtomically(const std::string &path, const std::string &bytes)
{
    return saveFileAtomically(path, bytes, FileCalls{});
}

std::optional<std::string> saveFileAtomically(const std::string &path, const std::string &bytes,
                                              const FileCalls &calls)
{
    return saveFileInPieces(
        path, [&bytes](const std::function<bool(std::string_view)> &write) { write(bytes); }, calls);
}

std::optional<std::string> saveFileInPieces(const std::string &path, const SavedPieces &pieces)
{
    return saveFileInPieces(path, pieces, FileCalls{});
}

std::optional<std::string> saveFileInPieces(const std::string &path, const SavedPieces &pieces,
                                            const FileCalls &calls)
{
    const SaveTarget target = PlatformFile::inspectSaveTarget(path);
    if (target.kind == SaveTarget::Kind::Folder)
        return failure(path, "checking the target", EISDIR);
    if (target.kind == SaveTarget::Kind::Other)
        return "Cannot save \"" + path + "\": not a regular file";
    // Replacing the file would take it from its owner and its permissions.
    if (target.kind == SaveTarget::Kind::RegularFile && !target.mayWrite)
        return failure(path, "checking the target", EACCES);

    TemporaryFile temporary;
    std::string pattern = PlatformFile::temporaryPatternBeside(target.path);
    temporary.file = FileDescriptor(calls.createTemporaryFile(pattern.data()));
    if (!temporary.file.isOpen())
        return failure(path, "creating a temporary file", errno);
    // Creation has written the real name over the pattern, as mkstemp does. The path is set only
    // after success, so a failed creation leaves the destructor nothing to remove.
    temporary.path = pattern;

    if (auto error = fillTemporary(path, temporary, pieces, target, calls))
        return error;
    if (PlatformFile::replaceFile(temporary.path, target.path, target) != 0)
        return failure(path, "replacing the target", errno);
    // Tells the destructor that the file is in place and must not be removed.
    temporary.path.clear();
    // The result is not examined: the new file already stands at the target, so the save counts as
    // done.
    PlatformFile::flushFolderOf(target.path);
    return std::nullopt;
}
