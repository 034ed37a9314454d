#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

// When the running process `pid` started, by the system's clock; nothing
// when no such process runs or the system does not tell. Each system has
// its own implementation (ProcessStartTimeLinux.cpp,
// ProcessStartTimeWindows.cpp); the build takes the one for its system.
std::optional<std::chrono::system_clock::time_point> processStartTime(std::int64_t pid);
