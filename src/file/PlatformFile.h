#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The file layer's only calls on the operating system. Each system has its
// own implementation (PlatformFilePosix.cpp, PlatformFileWindows.cpp), and
// the build compiles the one for the system it builds for.
//
// Paths are UTF-8 byte strings (on Linux any bytes, passed on unchanged).
// An open file is a file descriptor of the C runtime. A call that fails
// returns -1 (or nothing) with errno set to the nearest POSIX error, so that
// std::strerror words a failure alike on every system.
namespace PlatformFile {

// Opens an existing file for reading. Returns the descriptor, or -1.
int openForReading(const std::string &path);

// The size of an open file that is a regular file on a disk; nothing for a
// pipe, a device or a folder.
std::optional<std::uint64_t> regularFileSize(int fd);

// Reads up to `size` bytes, going on after an interruption. Returns the
// number read, 0 at the end of the file, or -1.
long readSome(int fd, char *data, std::size_t size);

// Writes up to `size` bytes. Returns the number written, or -1.
long writeSome(int fd, const char *data, std::size_t size);

// Flushes what was written to the disk. Returns 0, or -1.
int flushToDisk(int fd);

// Returns 0, or -1.
int closeFile(int fd);

// Removes a file. Returns 0, or -1.
int removeFile(const std::string &path);

// What a save finds at the path it writes to.
struct SaveTarget
{
    enum class Kind { Missing, RegularFile, Folder, Other };

    // The path written to: the file a symbolic link points to, else the
    // path itself.
    std::string path;
    Kind kind = Kind::Missing;
    // What the replacing file is to keep of the replaced one (owner and
    // permissions on Linux, file attributes on Windows); the system's own
    // codes.
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::uint32_t mode = 0;
    // Whether the user may write the file there (always so when there is
    // none). A save never replaces a file the user may not write itself.
    bool mayWrite = true;
};

SaveTarget inspectSaveTarget(const std::string &path);

// Whether `first` and `second` name one existing file: the same path
// spelled otherwise, a hard link, or a symbolic link to it. False when
// either is not there.
bool sameFile(const std::string &first, const std::string &second);

// "folder/.name.XXXXXX" for the file at `path`: a hidden name in the
// same folder, for createTemporaryFile.
std::string temporaryPatternBeside(const std::string &path);

// Creates and opens a new file from `pattern`, a path ending in "XXXXXX",
// which the call replaces by characters that make the name new, as
// mkstemp(3) does. Returns the descriptor, or -1.
int createTemporaryFile(char *pattern);

// Gives the temporary file what it is to keep of `target` (when there is a
// file there), or the permissions a newly created file gets. Returns 0, or
// -1.
int giveKeptAttributes(int fd, const SaveTarget &target);

// Puts the closed file `from` in place of `to` in one step: at any moment
// `to` is either the old file or the new one. Returns 0, or -1.
int replaceFile(const std::string &from, const std::string &to, const SaveTarget &target);

// Flushes the folder entry of a file just put in place to the disk, where
// the system needs this. Best effort.
void flushFolderOf(const std::string &path);

// Creates the file at `path`, or empties the one there, readable and
// writable by its owner alone (0600 on Linux; on Windows a file in the
// user's own folders is the user's), open for writing at its end. Returns
// the descriptor, or -1.
int createPrivateFile(const std::string &path);

// Renames `from` to `to`, never replacing a file at `to`. Returns 0, or -1.
int renameWithoutReplacing(const std::string &from, const std::string &to);

// Asks the system to back [data, data + size), whole huge pages, with huge
// pages, where it has them.
void adviseHugePages(void *data, std::size_t size);

} // namespace PlatformFile
