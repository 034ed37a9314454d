#pragma once

#include <cstdint>
#include <cstdlib>

// A whole number from the environment variable `name` (seeds, run counts),
// or `fallback` when it is not set or not a number.
inline std::uint64_t environmentNumber(const char *name, std::uint64_t fallback)
{
    const char *text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char *end = nullptr;
    const std::uint64_t value = std::strtoull(text, &end, 10);
    return *end == '\0' ? value : fallback;
}
