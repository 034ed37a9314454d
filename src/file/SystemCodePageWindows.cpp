/*
 * Asks Windows for its active code page and converts between that system's 8-bit code pages and
 * UTF-32. Both directions pass through UTF-16, the form the Windows calls take, so characters
 * above U+FFFF are split into surrogate pairs on the way out and joined on the way in.
 */
#include "SystemCodePage.h"

#include "ListEncoding.h"

#include <windows.h>

#include <vector>

namespace SystemCodePage {

namespace {

constexpr unsigned FallbackCodePage = 1252;

void appendUtf16(std::wstring &out, char32_t c)
{
    // U+1F600 less 0x10000 is 0xF600: its high bits 0x3D give 0xD83D, its low ten bits 0x200 give
    // 0xDE00.
    if (c >= 0x10000 && c <= 0x10FFFF) {
        c -= 0x10000;
        out += wchar_t(0xD800 + (c >> 10));
        out += wchar_t(0xDC00 + (c & 0x3FF));
    } else {
        out += wchar_t(c);
    }
}

} // namespace

bool isUtf8()
{
    return GetACP() == CP_UTF8;
}

unsigned assumed()
{
    const unsigned codePage = GetACP();
    return codePage == CP_UTF8 ? FallbackCodePage : codePage;
}

bool decode(unsigned codePage, std::string_view bytes, std::u32string &out)
{
    out.clear();
    if (bytes.empty())
        return true;
    // This first call only measures: without an output buffer it returns the number of UTF-16
    // units needed, or 0 on failure.
    const int size = MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    if (size <= 0)
        return false;
    std::vector<wchar_t> wide(static_cast<std::size_t>(size));
    MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), wide.data(), size);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const char32_t unit = char16_t(wide[i]);
        // A high surrogate is joined only with a low one right after it; an unpaired one is passed
        // on as it is.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000) {
            out += char32_t(0x10000 + ((unit - 0xD800) << 10) + (char16_t(wide[i + 1]) - 0xDC00));
            ++i;
        } else {
            out += unit;
        }
    }
    return true;
}

// Character by character, so that the one the code page cannot hold is
// named: no best-fit letter stands in for it, and the default character
// the system would put in its place refuses it.
bool encode(unsigned codePage, std::u32string_view text, std::string &out, std::optional<char32_t> &refused)
{
    out.clear();
    refused.reset();
    for (const char32_t c : text) {
        std::wstring wide;
        appendUtf16(wide, c);
        char bytes[8];
        BOOL usedDefault = FALSE;
        const int size = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), int(wide.size()), bytes,
                                             int(sizeof bytes), nullptr, &usedDefault);
        if (size <= 0 || usedDefault) {
            // `out` keeps the characters before the refused one. True is returned here too, so a
            // caller must look at `refused`.
            refused = c;
            return true;
        }
        out.append(bytes, std::size_t(size));
    }
    return true;
}

} // namespace SystemCodePage
