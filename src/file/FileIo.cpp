#include "FileIo.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "Cannot save "<path>" (<step>): <system's text for the error>"
std::optional<std::string> failure(const std::string &path, std::string_view step, int error)
{
    std::string text = "Cannot save \"" + path + "\" (";
    text += step;
    text += "): ";
    text += std::strerror(error);
    return text;
}

// Saving through a symbolic link replaces the file it points to and keeps
// the link.
std::string resolveLink(const std::string &path)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error))
        return path;
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    return error ? path : target.string();
}

// The permission bits a newly created file gets, as for open(2) with 0666.
mode_t newFileMode()
{
    // umask(2) can only be read by setting it; the old value goes straight back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// "dir/.name.XXXXXX" beside `target`, for mkstemp.
std::string temporaryPattern(const std::string &target)
{
    const std::filesystem::path path(target);
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    std::string name = ".";
    name += path.filename().string();
    name += ".XXXXXX";
    return (folder / name).string();
}

// The temporary file of one save; closed and removed again unless the save
// has renamed it into place.
struct TemporaryFile
{
    int fd = -1;
    std::string path;  // empty once renamed, or when none was created

    ~TemporaryFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!path.empty())
            ::unlink(path.c_str());
    }
};

// Writes all of `bytes`, going on after short writes and interruptions.
// Returns the errno of a failure, or 0.
int writeAll(int fd, std::string_view bytes, const SaveFileCalls &calls)
{
    while (!bytes.empty()) {
        const long written = calls.write ? calls.write(fd, bytes.data(), bytes.size())
                                         : ::write(fd, bytes.data(), bytes.size());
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

// Writes `bytes` to the temporary file, gives it the owner and permissions
// of the file it replaces (`existing`, if there is one), flushes it to disk
// and closes it. Returns the error of the step that failed.
std::optional<std::string> fillTemporary(const std::string &path, TemporaryFile &temporary,
                                         const std::string &bytes, const struct stat *existing,
                                         const SaveFileCalls &calls)
{
    if (const int error = writeAll(temporary.fd, bytes, calls))
        return failure(path, "writing", error);
    if (existing) {
        // Best effort: only root may give the file to another owner.
        [[maybe_unused]] const int ignored = ::fchown(temporary.fd, existing->st_uid, existing->st_gid);
    }
    if (::fchmod(temporary.fd, existing ? existing->st_mode & 07777 : newFileMode()) != 0)
        return failure(path, "setting permissions", errno);
    if ((calls.sync ? calls.sync(temporary.fd) : ::fsync(temporary.fd)) != 0)
        return failure(path, "flushing to disk", errno);
    const int fd = std::exchange(temporary.fd, -1);
    if (::close(fd) != 0)
        return failure(path, "closing", errno);
    return std::nullopt;
}

// Flushes the folder entry of a renamed file to disk. The new content is
// already in place, so a failure here is not reported.
void syncFolderOf(const std::string &path)
{
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::optional<std::string> readFileBytes(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string bytes;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (count == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return bytes;
}

std::optional<std::string> saveFileAtomically(const std::string &path, const std::string &bytes)
{
    return saveFileAtomically(path, bytes, SaveFileCalls{});
}

std::optional<std::string> saveFileAtomically(const std::string &path, const std::string &bytes,
                                              const SaveFileCalls &calls)
{
    const std::string target = resolveLink(path);
    struct stat existing;
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return failure(path, "checking the target", EISDIR);
    if (exists && !S_ISREG(existing.st_mode))
        return "Cannot save \"" + path + "\": not a regular file";

    TemporaryFile temporary;
    std::string pattern = temporaryPattern(target);
    temporary.fd = calls.makeTemporary ? calls.makeTemporary(pattern.data())
                                       : ::mkostemp(pattern.data(), O_CLOEXEC);
    if (temporary.fd < 0)
        return failure(path, "creating a temporary file", errno);
    temporary.path = pattern;

    if (auto error = fillTemporary(path, temporary, bytes, exists ? &existing : nullptr, calls))
        return error;
    if (::rename(temporary.path.c_str(), target.c_str()) != 0)
        return failure(path, "replacing the target", errno);
    temporary.path.clear();
    syncFolderOf(target);
    return std::nullopt;
}
