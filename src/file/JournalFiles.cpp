#include "JournalFiles.h"

#include "PlatformFile.h"

#include <cerrno>
#include <cstring>

namespace JournalFiles {

namespace {
std::string lastError()
{
    return std::strerror(errno);
}
}

Handle createPrivate(const std::string &path, std::string &error)
{
    const int fd = PlatformFile::createPrivateFile(path);
    if (fd < 0) {
        error = lastError();
        return NoHandle;
    }
    return fd;
}

std::optional<std::string> append(Handle file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const long written = PlatformFile::writeSome(int(file), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return lastError();
        if (written == 0)
            return std::strerror(EIO);
        bytes.remove_prefix(std::size_t(written));
    }
    return std::nullopt;
}

std::optional<std::string> flush(Handle file)
{
    if (PlatformFile::flushToDisk(int(file)) != 0)
        return lastError();
    return std::nullopt;
}

void close(Handle file)
{
    if (file != NoHandle)
        PlatformFile::closeFile(int(file));
}

void flushFolderOf(const std::string &path)
{
    PlatformFile::flushFolderOf(path);
}

bool removeFile(const std::string &path)
{
    return PlatformFile::removeFile(path) == 0;
}

bool renameFile(const std::string &from, const std::string &to)
{
    return PlatformFile::renameWithoutReplacing(from, to) == 0;
}

}
