/*
 * Thin adapters over PlatformFile that turn its -1 results into an error text or false.
 */
#include "JournalFiles.h"

#include "PlatformFile.h"

#include <cerrno>
#include <cstring>

namespace JournalFiles {

FileDescriptor createPrivate(const std::string &path, std::string &error)
{
    // The text below is made from the errno this call leaves, so nothing that sets errno may come
    // between.
    FileDescriptor file(PlatformFile::createPrivateFile(path));
    if (!file.isOpen())
        error = std::strerror(errno);
    return file;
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
