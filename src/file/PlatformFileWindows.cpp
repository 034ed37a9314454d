#include "PlatformFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <random>
#include <string_view>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

// Windows: the wide calls of the system on paths turned from UTF-8 into
// UTF-16, handles wrapped in descriptors of the C runtime.

namespace PlatformFile {

namespace {

// The POSIX error nearest to the system's last error.
int errnoForLastError()
{
    switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_CANNOT_MAKE:
        return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    default:
        return EIO;
    }
}

int failWithLastError()
{
    errno = errnoForLastError();
    return -1;
}

// A UTF-8 path as the wide calls take it; empty for bytes that are not
// UTF-8 (or an empty path), which no file can be named by.
std::wstring widePath(const std::string &path)
{
    if (path.empty() || path.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(path.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, wide.data(), length);
    return wide;
}

std::string utf8Path(const std::wstring &path)
{
    if (path.empty() || path.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(path.size());
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, path.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string narrow(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, path.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

// The whole path from the drive or share; the path as it is when there is
// none.
std::wstring fullPath(const std::wstring &path)
{
    const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size)
        return path;
    full.resize(length);
    return full;
}

HANDLE handleOf(int fd)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// A descriptor for an open handle, which it then owns; -1 (the handle
// closed) when there is none free.
int descriptorFor(HANDLE handle, int flags)
{
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        errno = EMFILE;
    }
    return fd;
}

// The file a symbolic link (or junction) at `path` leads to, else `path`.
std::string resolveLink(const std::string &path, const std::wstring &wide)
{
    const HANDLE handle = ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return path;
    std::wstring target(MAX_PATH, L'\0');
    DWORD length = ::GetFinalPathNameByHandleW(handle, target.data(), static_cast<DWORD>(target.size()),
                                               FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length >= target.size()) {
        target.resize(length + 1);
        length = ::GetFinalPathNameByHandleW(handle, target.data(), static_cast<DWORD>(target.size()),
                                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    ::CloseHandle(handle);
    if (length == 0 || length >= target.size())
        return path;
    target.resize(length);
    const std::string resolved = utf8Path(target);
    return resolved.empty() ? path : resolved;
}

} // namespace

int openForReading(const std::string &path)
{
    const std::wstring wide = widePath(path);
    if (wide.empty()) {
        errno = ENOENT;
        return -1;
    }
    const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN,
                                        nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return failWithLastError();
    return descriptorFor(handle, _O_RDONLY);
}

std::optional<std::uint64_t> regularFileSize(int fd)
{
    const HANDLE handle = handleOf(fd);
    BY_HANDLE_FILE_INFORMATION info;
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info)
        || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

long readSome(int fd, char *data, std::size_t size)
{
    const DWORD wanted = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD count = 0;
    if (!::ReadFile(handleOf(fd), data, wanted, &count, nullptr)) {
        // The writing end of a pipe has closed: the end of the input.
        if (::GetLastError() == ERROR_BROKEN_PIPE)
            return 0;
        return failWithLastError();
    }
    return static_cast<long>(count);
}

long writeSome(int fd, const char *data, std::size_t size)
{
    const DWORD wanted = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD count = 0;
    if (!::WriteFile(handleOf(fd), data, wanted, &count, nullptr))
        return failWithLastError();
    return static_cast<long>(count);
}

int flushToDisk(int fd)
{
    return ::FlushFileBuffers(handleOf(fd)) ? 0 : failWithLastError();
}

int closeFile(int fd)
{
    return ::_close(fd);
}

int removeFile(const std::string &path)
{
    const std::wstring wide = widePath(path);
    if (wide.empty()) {
        errno = ENOENT;
        return -1;
    }
    return ::DeleteFileW(wide.c_str()) ? 0 : failWithLastError();
}

SaveTarget inspectSaveTarget(const std::string &path)
{
    SaveTarget target;
    target.path = path;
    const std::wstring wide = widePath(path);
    if (wide.empty())
        return target;
    DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        target.path = resolveLink(path, wide);
        const std::wstring resolved = widePath(target.path);
        attributes = resolved.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(resolved.c_str());
    }
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return target;
    target.kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? SaveTarget::Kind::Folder
                  : (attributes & FILE_ATTRIBUTE_DEVICE)  ? SaveTarget::Kind::Other
                                                          : SaveTarget::Kind::RegularFile;
    target.mode = attributes;
    return target;
}

bool sameFile(const std::string &first, const std::string &second)
{
    // A file is known by its volume and its index on the volume.
    const auto identity = [](const std::string &path) -> std::optional<BY_HANDLE_FILE_INFORMATION> {
        const std::wstring wide = widePath(path);
        if (wide.empty())
            return std::nullopt;
        const HANDLE handle = ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return std::nullopt;
        BY_HANDLE_FILE_INFORMATION information;
        const bool known = ::GetFileInformationByHandle(handle, &information) != 0;
        ::CloseHandle(handle);
        return known ? std::optional(information) : std::nullopt;
    };
    const auto one = identity(first);
    const auto other = identity(second);
    return one && other && one->dwVolumeSerialNumber == other->dwVolumeSerialNumber
           && one->nFileIndexHigh == other->nFileIndexHigh && one->nFileIndexLow == other->nFileIndexLow;
}

std::string temporaryPatternBeside(const std::string &path)
{
    // The folder part ends at the last separator, or at the colon of a
    // drive letter ("C:list.crf").
    const std::size_t split = path.find_last_of("/\\:");
    const std::size_t nameStart = split == std::string::npos ? 0 : split + 1;
    std::string pattern = path.substr(0, nameStart);
    pattern += '.';
    pattern += std::string_view(path).substr(nameStart);
    pattern += ".XXXXXX";
    return pattern;
}

int createTemporaryFile(char *pattern)
{
    const std::size_t length = std::strlen(pattern);
    constexpr std::string_view Placeholder = "XXXXXX";
    if (length < Placeholder.size() || std::string_view(pattern + length - Placeholder.size()) != Placeholder) {
        errno = EINVAL;
        return -1;
    }
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 random{std::random_device{}() ^ static_cast<unsigned>(::GetTickCount())};
    std::uniform_int_distribution<std::size_t> letter(0, sizeof Letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (std::size_t i = length - Placeholder.size(); i < length; ++i)
            pattern[i] = Letters[letter(random)];
        const std::wstring wide = widePath(pattern);
        if (wide.empty()) {
            errno = ENOENT;
            return -1;
        }
        const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            return descriptorFor(handle, _O_RDWR);
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return failWithLastError();
    }
    errno = EEXIST;
    return -1;
}

int giveKeptAttributes(int fd, const SaveTarget &target)
{
    // A new file gets the access rights of its folder, as any new file does,
    // and a replacing one those of the file it replaces (ReplaceFileW). The
    // attributes that say how to show and keep the file go over here, before
    // the replacement, as the replacing call may leave them behind.
    if (target.kind != SaveTarget::Kind::RegularFile)
        return 0;
    constexpr DWORD Kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE
                           | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    FILE_BASIC_INFO info{};
    info.FileAttributes = (target.mode & Kept) ? (target.mode & Kept) : FILE_ATTRIBUTE_NORMAL;
    return ::SetFileInformationByHandle(handleOf(fd), FileBasicInfo, &info, sizeof info) ? 0 : failWithLastError();
}

int replaceFile(const std::string &from, const std::string &to, const SaveTarget &target)
{
    // Wine's ReplaceFileW finds files by their whole paths only.
    const std::wstring wideFrom = fullPath(widePath(from));
    const std::wstring wideTo = fullPath(widePath(to));
    if (wideFrom.empty() || wideTo.empty()) {
        errno = ENOENT;
        return -1;
    }
    if (target.kind == SaveTarget::Kind::RegularFile) {
        if (::ReplaceFileW(wideTo.c_str(), wideFrom.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                           nullptr))
            return 0;
        // Any other failure leaves both files as they were. A file removed
        // since the save began is simply created again.
        if (::GetLastError() != ERROR_FILE_NOT_FOUND)
            return failWithLastError();
    }
    if (!::MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return failWithLastError();
    return 0;
}

void flushFolderOf(const std::string &)
{
    // The move is written through to the disk already.
}

int createPrivateFile(const std::string &path)
{
    const std::wstring wide = widePath(path);
    if (wide.empty()) {
        errno = ENOENT;
        return -1;
    }
    // Windows has no mode bits: a file under the user's application data
    // folder has that folder's rights, the user's. Others may read it while
    // it is written (a start-up looking for journals), never write it.
    const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return failWithLastError();
    return descriptorFor(handle, _O_WRONLY | _O_APPEND);
}

int renameWithoutReplacing(const std::string &from, const std::string &to)
{
    const std::wstring wideFrom = widePath(from);
    const std::wstring wideTo = widePath(to);
    if (wideFrom.empty() || wideTo.empty()) {
        errno = ENOENT;
        return -1;
    }
    // Without MOVEFILE_REPLACE_EXISTING a file at `to` is never replaced.
    return ::MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_WRITE_THROUGH) ? 0 : failWithLastError();
}

void adviseHugePages(void *, std::size_t)
{
    // Windows gives large pages only to programs allowed to lock memory.
}

} // namespace PlatformFile
