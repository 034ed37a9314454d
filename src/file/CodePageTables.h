#pragma once

#include <array>

// Tables of the single-byte Windows code pages, so that lists in them read
// and take edits the same way on every system.
namespace CodePageTables {

// The characters of the bytes 80 to FF; 00 to 7F are ASCII.
using HighHalf = std::array<char16_t, 128>;

// The table of Windows code page `codePage` (1250 to 1258), or null.
const HighHalf *highHalf(unsigned codePage);

} // namespace CodePageTables
