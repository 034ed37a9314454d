#include "FileIo.h"

#include "PlatformFile.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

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
    int fd = -1;
    std::string path;  // empty once in place, or when none was created

    ~TemporaryFile()
    {
        if (fd >= 0)
            PlatformFile::closeFile(fd);
        if (!path.empty())
            PlatformFile::removeFile(path);
    }
};

// Writes all of `bytes`, going on after short writes and interruptions.
// Returns the errno of a failure, or 0.
int writeAll(int fd, std::string_view bytes, const SaveFileCalls &calls)
{
    while (!bytes.empty()) {
        const long written = calls.write ? calls.write(fd, bytes.data(), bytes.size())
                                         : PlatformFile::writeSome(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Writes `bytes` to the temporary file, gives it what it keeps of the file
// it replaces, flushes it to disk and closes it. Returns the error of the
// step that failed.
std::optional<std::string> fillTemporary(const std::string &path, TemporaryFile &temporary,
                                         const std::string &bytes, const SaveTarget &target,
                                         const SaveFileCalls &calls)
{
    if (const int error = writeAll(temporary.fd, bytes, calls))
        return failure(path, "writing", error);
    if (PlatformFile::giveKeptAttributes(temporary.fd, target) != 0)
        return failure(path, "setting permissions", errno);
    if ((calls.sync ? calls.sync(temporary.fd) : PlatformFile::flushToDisk(temporary.fd)) != 0)
        return failure(path, "flushing to disk", errno);
    const int fd = std::exchange(temporary.fd, -1);
    if (PlatformFile::closeFile(fd) != 0)
        return failure(path, "closing", errno);
    return std::nullopt;
}

} // namespace

std::optional<std::string> readFileBytes(const std::string &path)
{
    const int fd = PlatformFile::openForReading(path);
    if (fd < 0)
        return std::nullopt;
    std::string bytes;
    if (const auto size = PlatformFile::regularFileSize(fd))
        bytes.reserve(static_cast<std::size_t>(*size));
    char buffer[64 * 1024];
    for (;;) {
        const long count = PlatformFile::readSome(fd, buffer, sizeof buffer);
        if (count < 0) {
            PlatformFile::closeFile(fd);
            return std::nullopt;
        }
        if (count == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    PlatformFile::closeFile(fd);
    return bytes;
}

std::optional<std::string> saveFileAtomically(const std::string &path, const std::string &bytes)
{
    return saveFileAtomically(path, bytes, SaveFileCalls{});
}

std::optional<std::string> saveFileAtomically(const std::string &path, const std::string &bytes,
                                              const SaveFileCalls &calls)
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
    temporary.fd = calls.makeTemporary ? calls.makeTemporary(pattern.data())
                                       : PlatformFile::createTemporaryFile(pattern.data());
    if (temporary.fd < 0)
        return failure(path, "creating a temporary file", errno);
    temporary.path = pattern;

    if (auto error = fillTemporary(path, temporary, bytes, target, calls))
        return error;
    if (PlatformFile::replaceFile(temporary.path, target.path, target) != 0)
        return failure(path, "replacing the target", errno);
    temporary.path.clear();
    PlatformFile::flushFolderOf(target.path);
    return std::nullopt;
}
