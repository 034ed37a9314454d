/*
 * Runs each file operation through its replacement function if one is set, otherwise through
 * PlatformFile.
 */
#include "FileCalls.h"

#include "PlatformFile.h"

#include <cerrno>

int FileCalls::createTemporaryFile(char *pattern) const
{
    return makeTemporary ? makeTemporary(pattern) : PlatformFile::createTemporaryFile(pattern);
}

int FileCalls::writeAll(int fd, std::string_view bytes) const
{
    while (!bytes.empty()) {
        const long written = write ? write(fd, bytes.data(), bytes.size())
                                   : PlatformFile::writeSome(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write that takes nothing sets no errno and could repeat forever, so it counts as an
        // I/O error.
        if (written == 0)
            return EIO;
        // If 3 of 10 bytes were written, the next round offers the remaining 7.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

int FileCalls::flushToDisk(int fd) const
{
    return sync ? sync(fd) : PlatformFile::flushToDisk(fd);
}

int FileCalls::removeFile(const std::string &path) const
{
    return remove ? remove(path) : PlatformFile::removeFile(path);
}
