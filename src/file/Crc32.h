#pragma once

#include <cstdint>
#include <string_view>

// CRC-32 as zlib and PNG compute it (reflected polynomial 0xEDB88320),
// continued from `previous` (0 for a fresh start).
std::uint32_t crc32(std::string_view bytes, std::uint32_t previous = 0);
