#pragma once

// The few file system calls the recovery journal makes, through the file
// layer's system seam (PlatformFile.h), with failures as texts. Paths are
// byte strings as the rest of the file layer has them (UTF-8 on Windows).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace JournalFiles {

using Handle = std::intptr_t;
inline constexpr Handle NoHandle = -1;

// Creates the file at `path`, or empties it if it is there, readable and
// writable by its owner alone, for writing at its end. Returns NoHandle with
// `error` set when it cannot.
Handle createPrivate(const std::string &path, std::string &error);

// Writes all of `bytes` at the end of the file. Returns an error text, or
// nothing.
std::optional<std::string> append(Handle file, std::string_view bytes);

// Flushes what was written to the disk.
std::optional<std::string> flush(Handle file);

void close(Handle file);

// Flushes the name of the new file at `path` in its folder to the disk,
// where the system keeps names apart from the files.
void flushFolderOf(const std::string &path);

bool removeFile(const std::string &path);

// Renames `from` to `to`; never replaces a file already at `to`.
bool renameFile(const std::string &from, const std::string &to);

}
