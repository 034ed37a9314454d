/*
 * Makes the journal's file calls directly on POSIX. createPrivate yields the handle that append
 * and flush work on and that close ends. Those calls report failure as an errno text, while
 * removing and renaming report only whether they succeeded, and flushing a folder reports nothing.
 */
#include "JournalFiles.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace JournalFiles {

namespace {
std::string errorText(int error)
{
    return std::strerror(error);
}
}

Handle createPrivate(const std::string &path, std::string &error)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errorText(errno);
        return NoHandle;
    }
    // A file that was there keeps its mode through open(2).
    if (::fchmod(fd, 0600) != 0) {
        // Taken before close, which may overwrite errno.
        error = errorText(errno);
        ::close(fd);
        return NoHandle;
    }
    return fd;
}

std::optional<std::string> append(Handle file, std::string_view bytes)
{
    // write(2) may accept only part of the bytes, so the loop drops what was written and goes on
    // with the rest.
    while (!bytes.empty()) {
        const ssize_t written = ::write(int(file), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errorText(errno);
        // Without this a write that accepts nothing would repeat forever.
        if (written == 0)
            return errorText(EIO);
        bytes.remove_prefix(std::size_t(written));
    }
    return std::nullopt;
}

std::optional<std::string> flush(Handle file)
{
    if (::fsync(int(file)) != 0)
        return errorText(errno);
    return std::nullopt;
}

void close(Handle file)
{
    if (file != NoHandle)
        ::close(int(file));
}

void flushFolder(const std::string &folder)
{
    // An empty folder means the current one.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool removeFile(const std::string &path)
{
    return ::unlink(path.c_str()) == 0;
}

bool renameFile(const std::string &from, const std::string &to)
{
    // link(2) then unlink(2) never replaces `to`; a file system without
    // links gets a check before rename(2) instead.
    if (::link(from.c_str(), to.c_str()) == 0)
        return ::unlink(from.c_str()) == 0;
    if (errno == EEXIST)
        return false;
    struct stat existing;
    // lstat does not follow links, so even a dangling symbolic link at `to` counts as a file
    // there.
    if (::lstat(to.c_str(), &existing) == 0)
        return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}
