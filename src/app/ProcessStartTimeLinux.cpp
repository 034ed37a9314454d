#include "ProcessStartTime.h"

#include <fstream>
#include <sstream>
#include <string>

#include <time.h>
#include <unistd.h>

namespace {

std::chrono::nanoseconds clockReading(clockid_t clock)
{
    timespec now{};
    ::clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

} // namespace

std::optional<std::chrono::system_clock::time_point> processStartTime(std::int64_t pid)
{
    if (pid <= 0)
        return std::nullopt;
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line))
        return std::nullopt;
    // "pid (name) state ...": the name may hold blanks and parentheses, so
    // the fields are counted from the last ')'; field 22 is the start, in
    // clock ticks after the system's start.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos)
        return std::nullopt;
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string field;
    for (int number = 3; number <= 22; ++number)
        fields >> field;
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    unsigned long long ticks = 0;
    if (!fields || ticksPerSecond <= 0 || !(std::istringstream(field) >> ticks))
        return std::nullopt;
    const auto sinceBoot = std::chrono::seconds(ticks / ticksPerSecond)
                           + std::chrono::nanoseconds((ticks % ticksPerSecond) * 1000000000ULL / ticksPerSecond);
    // The system's start by the wall clock, to the nanosecond.
    const auto boot = clockReading(CLOCK_REALTIME) - clockReading(CLOCK_BOOTTIME);
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(boot + sinceBoot));
}
