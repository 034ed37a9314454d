#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Reads a whole file. Returns nothing when it cannot be opened or read.
std::optional<std::string> readFileBytes(const std::string &path);

// Writes `bytes` to `path` so that a failure never leaves a half-written file
// in place of the previous one: the bytes go to a temporary file beside the
// target, which replaces the target only once everything is written.
// Returns an error description, or nothing on success. No temporary file is
// left behind in either case.
std::optional<std::string> saveFileAtomically(const std::string &path, const std::string &bytes);

// The system calls a save makes to create, fill and flush its temporary
// file. Each behaves like the call it stands for, reporting a failure by
// returning -1 with errno set; an empty function means the real call
// (PlatformFile.h: on Windows CreateFileW, WriteFile and FlushFileBuffers on
// a C runtime descriptor). Tests replace them to make a save fail as a full
// disk would.
struct SaveFileCalls
{
    std::function<int(char *pattern)> makeTemporary;                       // mkstemp
    std::function<long(int fd, const char *data, std::size_t size)> write; // write
    std::function<int(int fd)> sync;                                       // fsync
};

std::optional<std::string> saveFileAtomically(const std::string &path, const std::string &bytes,
                                              const SaveFileCalls &calls);

// Hands the bytes of a save to `write` piece by piece, in order. `write`
// returns false once writing has failed; the rest may then be left out.
using SavedPieces = std::function<void(const std::function<bool(std::string_view piece)> &write)>;

// saveFileAtomically for bytes made while they are written, so that they
// are never held whole.
std::optional<std::string> saveFileInPieces(const std::string &path, const SavedPieces &pieces);
std::optional<std::string> saveFileInPieces(const std::string &path, const SavedPieces &pieces,
                                            const SaveFileCalls &calls);
