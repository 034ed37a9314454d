#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// The calls by which the file layer makes, fills, flushes and removes the
// files it writes (saved files and the recovery journal). Each function
// behaves like the call it stands for, reporting a failure by returning -1
// with errno set; an empty function means the real call (PlatformFile.h:
// on Windows the system's own calls on a C runtime descriptor). Tests
// replace them to make writing fail as a full disk or a folder that cannot
// be changed would.
struct FileCalls
{
    std::function<int(char *pattern)> makeTemporary;                       // mkstemp
    std::function<long(int fd, const char *data, std::size_t size)> write; // write
    std::function<int(int fd)> sync;                                       // fsync
    std::function<int(const std::string &path)> remove;                    // unlink

    int createTemporaryFile(char *pattern) const;
    // Writes all of `bytes`, going on after short writes and
    // interruptions. Returns the errno of a failure, or 0.
    int writeAll(int fd, std::string_view bytes) const;
    int flushToDisk(int fd) const;
    int removeFile(const std::string &path) const;
};
