#pragma once

#include <optional>
#include <string>
#include <string_view>

class CodeList;

// The encoding of a code list's texts: UTF-8, or a Windows code page. The
// list keeps its bytes; this turns them into characters to show and turns
// characters typed into bytes of the same encoding. Bytes decoded and
// encoded again come back unchanged, in every encoding, so a text keeps its
// bytes through an edit of other characters of it.
class ListEncoding
{
public:
    // Windows' number for UTF-8.
    static constexpr unsigned Utf8 = 65001;

    // UTF-8.
    ListEncoding() = default;
    // A Windows code page: 1250 to 1258 on every system, any single- or
    // multi-byte code page the system knows on Windows.
    explicit ListEncoding(unsigned codePage) : m_codePage(codePage) {}

    unsigned codePage() const { return m_codePage; }
    bool isUtf8() const { return m_codePage == Utf8; }
    // "UTF-8" or "Windows-1252".
    std::string name() const;
    // The encoding called `name`: "UTF-8", "Windows-1250" to "Windows-1258",
    // "cp1250" or "1250" alike, letter case aside. Nothing for another name.
    static std::optional<ListEncoding> named(std::string_view name);

    // The characters of `bytes`, one for each byte or UTF-8 sequence. In a
    // UTF-8 list a byte that starts no character stands for U+DC80 to
    // U+DCFF, which encode() turns into that byte again.
    std::u32string decode(std::string_view bytes) const;

    struct Encoded
    {
        std::string bytes;
        // The first character the encoding cannot hold; `bytes` is then
        // incomplete and must not be stored.
        std::optional<char32_t> refused;
    };
    // The bytes of `text`; never a substitute for a character.
    Encoded encode(std::u32string_view text) const;

    // The encoding of a new list: UTF-8 on Linux, the code page on Windows.
    static ListEncoding forNewList();
    // The code page of lists that are not UTF-8: the system's on Windows;
    // Windows-1252 on Linux, unless QUILLET_CODE_PAGE names another.
    static ListEncoding assumedCodePage();
    // The encoding of a list read from a file or a journal, found from its
    // texts: UTF-8 when they hold bytes beyond ASCII and all are valid
    // UTF-8, assumedCodePage() when some are not, and that of a new list
    // when they hold ASCII alone.
    static ListEncoding detect(const CodeList &list);

    friend bool operator==(const ListEncoding &, const ListEncoding &) = default;

private:
    unsigned m_codePage = Utf8;
};

// Whether `bytes` is valid UTF-8 (no overlong forms, no surrogates, nothing
// beyond U+10FFFF).
bool isValidUtf8(std::string_view bytes);
