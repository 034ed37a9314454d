#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the operating system says about its 8-bit encoding, and its own
// conversions for the code pages Quillet has no table of. One file per
// system implements it.
namespace SystemCodePage {

// Whether new lists are UTF-8: on Linux; on Windows when its code page is
// UTF-8 (65001).
bool isUtf8();

// The code page assumed for texts that are not UTF-8: the system's on
// Windows; on Linux the one named by QUILLET_CODE_PAGE, else 1252.
unsigned assumed();

// The system's own conversions for `codePage`. False where the system has
// none (every code page on Linux).
bool decode(unsigned codePage, std::string_view bytes, std::u32string &out);
bool encode(unsigned codePage, std::u32string_view text, std::string &out, std::optional<char32_t> &refused);

} // namespace SystemCodePage
