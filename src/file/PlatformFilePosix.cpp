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
    return target;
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

void adviseHugePages([[maybe_unused]] void *data, [[maybe_unused]] std::size_t size)
{
#if defined(MADV_HUGEPAGE)
    ::madvise(data, size, MADV_HUGEPAGE);
#endif
}

} // namespace PlatformFile
