#pragma once

// The few file system calls the recovery journal makes, through the file
// layer's system seam (PlatformFile.h), with failures as texts. Paths are
// byte strings as the rest of the file layer has them (UTF-8 on Windows).
// The journal is written through FileCalls, as saved files are.

#include "FileDescriptor.h"

#include <string>

namespace JournalFiles {

// Creates the file at `path`, or empties it if it is there, readable and
// writable by its owner alone, for writing at its end. Returns a closed
// descriptor with `error` set when it cannot.
FileDescriptor createPrivate(const std::string &path, std::string &error);

// Flushes the name of the new file at `path` in its folder to the disk,
// where the system keeps names apart from the files.
void flushFolderOf(const std::string &path);

bool removeFile(const std::string &path);

// Renames `from` to `to`; never replaces a file already at `to`.
bool renameFile(const std::string &from, const std::string &to);

}
