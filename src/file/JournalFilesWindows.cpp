/*
 * Makes the journal's file calls through the Win32 API. Paths pass through widePath before each
 * call that takes one, and a Handle is the system's HANDLE cast to another type, which handleOf
 * casts back. createPrivate, append and flush word failures through errorText; removing and
 * renaming give only a bool.
 */
#include "JournalFiles.h"

#include <windows.h>

namespace JournalFiles {

namespace {

std::wstring widePath(const std::string &path)
{
    // The first call only measures, in UTF-16 units; the second fills a string of that size. An
    // empty path or a failed conversion gives an empty string.
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, path.data(), int(path.size()), nullptr, 0);
    std::wstring wide(std::size_t(size > 0 ? size : 0), L'\0');
    if (size > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, path.data(), int(path.size()), wide.data(), size);
    return wide;
}

std::string errorText(DWORD error)
{
    // With ALLOCATE_BUFFER the system allocates the text and stores its address here, hence the
    // cast; LocalFree must release it once it is copied.
    char *buffer = nullptr;
    const DWORD size = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<char *>(&buffer), 0, nullptr);
    std::string text = size > 0 && buffer ? std::string(buffer, size) : "error " + std::to_string(error);
    ::LocalFree(buffer);
    // System messages end in a line break, which would spoil a text put into a longer one.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

HANDLE handleOf(Handle file)
{
    return reinterpret_cast<HANDLE>(file);
}

}

Handle createPrivate(const std::string &path, std::string &error)
{
    // Files under the user's own application data folder are the user's
    // alone (Windows has no mode bits); the one writer writes at the end.
    const HANDLE file = ::CreateFileW(widePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null; it is turned into NoHandle,
    // the value close tests for.
    if (file == INVALID_HANDLE_VALUE) {
        error = errorText(::GetLastError());
        return NoHandle;
    }
    return reinterpret_cast<Handle>(file);
}

std::optional<std::string> append(Handle file, std::string_view bytes)
{
    while (!bytes.empty()) {
        // WriteFile counts in a 32-bit DWORD, so a larger size would be cut off. Pieces are at
        // most 1 GB: 2.5 GB goes out as 1, 1 and 0.5 GB.
        const DWORD chunk = DWORD(bytes.size() > 0x40000000 ? 0x40000000 : bytes.size());
        DWORD written = 0;
        if (!::WriteFile(handleOf(file), bytes.data(), chunk, &written, nullptr))
            return errorText(::GetLastError());
        // A write that succeeds with nothing written would otherwise loop forever.
        if (written == 0)
            return errorText(ERROR_WRITE_FAULT);
        bytes.remove_prefix(written);
    }
    return std::nullopt;
}

std::optional<std::string> flush(Handle file)
{
    if (!::FlushFileBuffers(handleOf(file)))
        return errorText(::GetLastError());
    return std::nullopt;
}

void close(Handle file)
{
    if (file != NoHandle)
        ::CloseHandle(handleOf(file));
}

void flushFolder(const std::string &)
{
    // NTFS keeps a file's name with the file: flushing the file is enough.
}

bool removeFile(const std::string &path)
{
    return ::DeleteFileW(widePath(path).c_str()) != 0;
}

bool renameFile(const std::string &from, const std::string &to)
{
    // Without MOVEFILE_REPLACE_EXISTING an existing `to` is never replaced.
    return ::MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

}
