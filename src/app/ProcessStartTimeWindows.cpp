/*
 * Looks a process up by its id and converts its creation time from a FILETIME to a system_clock
 * time point.
 */
#include "ProcessStartTime.h"

#include <windows.h>

std::optional<std::chrono::system_clock::time_point> processStartTime(std::int64_t pid)
{
    // A process id is a 32-bit DWORD here, and the cast below would cut a larger value down to
    // another process's id: 0x100000004 would become 4.
    if (pid <= 0 || pid > 0xFFFFFFFFLL)
        return std::nullopt;
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return std::nullopt;
    FILETIME created{};
    FILETIME exited{};
    FILETIME kernel{};
    FILETIME user{};
    DWORD exitCode = 0;
    // An ended process can still be opened while someone holds a handle to it, so opening it does
    // not show that it runs.
    const bool running = ::GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE;
    const bool known = ::GetProcessTimes(process, &created, &exited, &kernel, &user) != 0;
    ::CloseHandle(process);
    if (!running || !known)
        return std::nullopt;
    // Hundreds of nanoseconds after 1601-01-01.
    const unsigned long long sinceWindowsEpoch =
        (static_cast<unsigned long long>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
    // 1970-01-01 in the same count.
    constexpr unsigned long long UnixEpoch = 116444736000000000ULL;
    if (sinceWindowsEpoch < UnixEpoch)
        return std::nullopt;
    using Ticks = std::chrono::duration<unsigned long long, std::ratio<1, 10000000>>;
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(Ticks(sinceWindowsEpoch - UnixEpoch)));
}
