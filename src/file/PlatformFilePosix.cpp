#include "PlatformFile.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PlatformFile {

namespace {

// Saving through a symbolic link replaces the file it points to and keeps
// the link; a link whose file is not there yet makes that file. Links to
// links are followed as the system follows them, up to its limit.
std::string resolveLink(const std::string &path)
{
    constexpr int MostLinksFollowed = 40;
    std::filesystem::path resolved(path);
    for (int followed = 0; followed < MostLinksFollowed; ++followed) {
        std::error_code error;
        if (!std::filesystem::is_symlink(resolved, error))
            return resolved.string();
        const std::filesystem::path target = std::filesystem::read_symlink(resolved, error);
        if (error)
            return resolved.string();
        resolved = target.is_absolute() ? target : resolved.parent_path() / target;
    }
    return path;
}

// The permission bits a newly created file gets, as for open(2) with 0666.
mode_t newFileMode()
{
    // umask(2) can only be read by setting it; the old value goes straight back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

int openForReading(const std::string &path)
{
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

std::optional<std::uint64_t> regularFileSize(int fd)
{
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

long readSome(int fd, char *data, std::size_t size)
{
    for (;;) {
        const ssize_t count = ::read(fd, data, size);
        if (count >= 0 || errno != EINTR)
            return count;
    }
}

long writeSome(int fd, const char *data, std::size_t size)
{
    return ::write(fd, data, size);
}

int flushToDisk(int fd)
{
    return ::fsync(fd);
}

int closeFile(int fd)
{
    return ::close(fd);
}

int removeFile(const std::string &path)
{
    return ::unlink(path.c_str());
}

SaveTarget inspectSaveTarget(const std::string &path)
{
    SaveTarget target;
    target.path = resolveLink(path);
    struct stat info;
    if (::stat(target.path.c_str(), &info) != 0)
        return target;
    target.kind = S_ISREG(info.st_mode)   ? SaveTarget::Kind::RegularFile
                  : S_ISDIR(info.st_mode) ? SaveTarget::Kind::Folder
                                          : SaveTarget::Kind::Other;
    target.owner = info.st_uid;
    target.group = info.st_gid;
    target.mode = info.st_mode & 07777;
    // As the system decides for this user (the effective one): the owner's
    // own read-only file is refused too, while root may write any file and
    // so replaces it as it could have written it.
    target.mayWrite = ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) == 0;
    return target;
}

bool sameFile(const std::string &first, const std::string &second)
{
    struct stat one;
    struct stat other;
    return ::stat(first.c_str(), &one) == 0 && ::stat(second.c_str(), &other) == 0 && one.st_dev == other.st_dev
           && one.st_ino == other.st_ino;
}

std::string temporaryPatternBeside(const std::string &path)
{
    const std::filesystem::path file(path);
    std::filesystem::path folder = file.parent_path();
    if (folder.empty())
        folder = ".";
    std::string name = ".";
    name += file.filename().string();
    name += ".XXXXXX";
    return (folder / name).string();
}

int createTemporaryFile(char *pattern)
{
    return ::mkostemp(pattern, O_CLOEXEC);
}

int giveKeptAttributes(int fd, const SaveTarget &target)
{
    const bool replacing = target.kind == SaveTarget::Kind::RegularFile;
    if (replacing) {
        // Best effort: only root may give the file to another owner.
        [[maybe_unused]] const int ignored = ::fchown(fd, target.owner, target.group);
    }
    return ::fchmod(fd, replacing ? static_cast<mode_t>(target.mode) : newFileMode());
}

int replaceFile(const std::string &from, const std::string &to, const SaveTarget &)
{
    return ::rename(from.c_str(), to.c_str());
}

void flushFolderOf(const std::string &path)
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

int createPrivateFile(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    // A file that was there keeps its mode through open(2).
    if (::fchmod(fd, 0600) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

int renameWithoutReplacing(const std::string &from, const std::string &to)
{
    // link(2) never replaces `to`; a file system without links gets a look
    // at `to` before rename(2) instead.
    if (::link(from.c_str(), to.c_str()) == 0)
        return ::unlink(from.c_str());
    if (errno == EEXIST)
        return -1;
    struct stat existing;
    if (::lstat(to.c_str(), &existing) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

void adviseHugePages([[maybe_unused]] void *data, [[maybe_unused]] std::size_t size)
{
#if defined(MADV_HUGEPAGE)
    ::madvise(data, size, MADV_HUGEPAGE);
#endif
}

} // namespace PlatformFile
