/*
 * Converts list texts between stored bytes and characters, and picks the encoding a list is taken
 * to have. decode and encode mirror each other and try the same routes in the same order: UTF-8,
 * the built-in table for the code page, the system's conversion, and last one byte per character
 * number. A change to one route needs its counterpart in the other, or bytes would not survive an
 * edit. detect reads a list's texts until one is invalid UTF-8 and falls back on forNewList or
 * assumedCodePage.
 */
#include "ListEncoding.h"

#include "CodeList.h"
#include "CodePageTables.h"
#include "SystemCodePage.h"

#include <algorithm>

namespace {

constexpr char32_t EscapedByteBase = 0xDC00;  // U+DC80..U+DCFF: bytes 80..FF

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

// The length of the valid UTF-8 sequence at the start of `bytes` and its
// character, or 0 when none starts there.
std::size_t utf8Sequence(std::string_view bytes, char32_t &c)
{
    // `bytes` must not be empty, as the first byte is read unchecked. The cast keeps bytes from 80
    // up from turning negative where char is signed.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char first = byte(0);
    if (first < 0x80) {
        c = first;
        return 1;
    }
    std::size_t length = 0;
    char32_t min = 0;
    // C0 and C1 could only start overlong forms, and F5 and above only characters beyond U+10FFFF,
    // so they start no sequence.
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        c = first & 0x1F;
        min = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        c = first & 0x0F;
        min = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        c = first & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: C3 A9 starts as 3, then (3 << 6) | 0x29 gives
        // U+00E9.
        c = (c << 6) | (byte(i) & 0x3F);
    }
    // `min` catches overlong forms the first byte lets through: E0 80 80 decodes to 0, below
    // 0x800.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

// Checks nothing itself: the caller must have ruled out surrogates and values beyond U+10FFFF.
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool holdsNonAscii(std::string_view bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

} // namespace

bool isValidUtf8(std::string_view bytes)
{
    char32_t c = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length = utf8Sequence(bytes.substr(pos), c);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

std::string ListEncoding::name() const
{
    return isUtf8() ? "UTF-8" : "Windows-" + std::to_string(m_codePage);
}

std::optional<ListEncoding> ListEncoding::named(std::string_view name)
{
    if (equalsIgnoringCase(name, "UTF-8") || equalsIgnoringCase(name, "UTF8"))
        return ListEncoding();
    // The empty prefix comes last and accepts a bare number. "cp1252" is shorter than "windows-",
    // matches "cp" and leaves "1252".
    for (const std::string_view prefix : {"windows-", "cp", ""}) {
        if (name.size() <= prefix.size() || !equalsIgnoringCase(name.substr(0, prefix.size()), prefix))
            continue;
        const std::string_view number = name.substr(prefix.size());
        // Exactly four digits also means that stoul can neither throw nor overflow.
        if (number.size() != 4 || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const unsigned codePage = unsigned(std::stoul(std::string(number)));
        // Only code pages with a built-in table can be named, though the constructor takes any
        // number.
        if (CodePageTables::highHalf(codePage))
            return ListEncoding(codePage);
    }
    return std::nullopt;
}

std::u32string ListEncoding::decode(std::string_view bytes) const
{
    std::u32string text;
    text.reserve(bytes.size());
    if (isUtf8()) {
        char32_t c = 0;
        for (std::size_t pos = 0; pos < bytes.size();) {
            const std::size_t length = utf8Sequence(bytes.substr(pos), c);
            if (length == 0) {
                text += EscapedByteBase + static_cast<unsigned char>(bytes[pos]);
                ++pos;
            } else {
                text += c;
                pos += length;
            }
        }
        return text;
    }
    if (const CodePageTables::HighHalf *table = CodePageTables::highHalf(m_codePage)) {
        for (const char b : bytes) {
            const auto byte = static_cast<unsigned char>(b);
            // The table holds only the upper 128 bytes, so byte 0x80 is entry 0; the lower half is
            // ASCII.
            text += byte < 0x80 ? char32_t(byte) : char32_t((*table)[byte - 0x80]);
        }
        return text;
    }
    if (SystemCodePage::decode(m_codePage, bytes, text))
        return text;
    // No conversion at all: each byte stands for the character of its number.
    text.assign(bytes.begin(), bytes.end());
    // Where char is signed, byte E9 was widened to 0xFFFFFFE9; the mask brings it back to 0xE9.
    for (char32_t &c : text)
        c &= 0xFF;
    return text;
}

ListEncoding::Encoded ListEncoding::encode(std::u32string_view text) const
{
    Encoded encoded;
    std::string &out = encoded.bytes;
    out.reserve(text.size());
    if (isUtf8()) {
        for (const char32_t c : text) {
            // The range starts at U+DC80 because ASCII bytes are never escaped; U+DC00 to U+DC7F
            // are refused below like other surrogates.
            if (c >= EscapedByteBase + 0x80 && c <= EscapedByteBase + 0xFF) {
                out += char(c - EscapedByteBase);
            } else if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
                encoded.refused = c;
                return encoded;
            } else {
                appendUtf8(out, c);
            }
        }
        return encoded;
    }
    if (const CodePageTables::HighHalf *table = CodePageTables::highHalf(m_codePage)) {
        for (const char32_t c : text) {
            if (c < 0x80) {
                out += char(c);
                continue;
            }
            // The reverse of decode's lookup: a character found at entry 0x69 becomes byte 0xE9.
            const auto found = std::find(table->begin(), table->end(), c);
            if (c > 0xFFFF || found == table->end()) {
                encoded.refused = c;
                return encoded;
            }
            out += char(0x80 + (found - table->begin()));
        }
        return encoded;
    }
    if (SystemCodePage::encode(m_codePage, text, out, encoded.refused))
        return encoded;
    // Counterpart of decode's last resort: only characters up to U+00FF have a byte of their own
    // number.
    for (const char32_t c : text) {
        if (c > 0xFF) {
            encoded.refused = c;
            return encoded;
        }
        out += char(c);
    }
    return encoded;
}

ListEncoding ListEncoding::forNewList()
{
    return SystemCodePage::isUtf8() ? ListEncoding() : assumedCodePage();
}

ListEncoding ListEncoding::assumedCodePage()
{
    return ListEncoding(SystemCodePage::assumed());
}

ListEncoding ListEncoding::detect(const CodeList &list)
{
    bool nonAscii = false;
    // Besides its answer, this notes in `nonAscii` whether any text held a byte beyond ASCII. A
    // text that fails has set it too, so stopping at the first failure cannot make a list look
    // like plain ASCII.
    const auto fits = [&](std::string_view text) {
        if (!holdsNonAscii(text))
            return true;
        nonAscii = true;
        return isValidUtf8(text);
    };
    bool utf8 = fits(list.name);
    for (std::size_t i = 0; utf8 && i < list.count(); ++i) {
        const CodeData &record = list.recordAt(i);
        utf8 = fits(record.Code) && fits(record.Shortcut);
        // Attributes are numbered from 1, so the last one is AttributeCount itself.
        for (int k = 1; utf8 && k <= CodeData::AttributeCount; ++k)
            utf8 = fits(record.defaultValue(k));
    }
    // Texts of ASCII alone read the same in every encoding: such a list
    // takes what a new list takes.
    if (!nonAscii)
        return forNewList();
    return utf8 ? ListEncoding() : assumedCodePage();
}
