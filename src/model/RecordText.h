#pragma once

#include <bit>
#include <compare>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

// One text of a record (its code, its shortcut, a default value), bytes kept
// exactly, in eight bytes: a text of up to seven bytes sits in them, a
// longer one in a heap block of its own size. A record of ten texts then
// takes 80 bytes and a block for each long text, where ten std::strings take
// 320 and a block for each text of more than fifteen bytes; a list of a
// hundred thousand codes needs about half the memory.
//
// It reads as a std::string_view, converts to a std::string, compares with
// and joins to any string, and takes any string by assignment. It is not
// a std::string: code that needs one asks for str(), and a reference to a
// record's text is a `const RecordText &` or a std::string_view, never a
// `const std::string &`, which would bind to a copy.
class RecordText
{
public:
    RecordText() noexcept = default;
    RecordText(std::string_view text) { store(text); }
    RecordText(const char *text) : RecordText(std::string_view(text)) {}
    // Explicit, so that a choice between a record text and a std::string
    // gives a std::string.
    explicit RecordText(const std::string &text) : RecordText(std::string_view(text)) {}
    RecordText(const RecordText &other) : RecordText(other.view()) {}
    RecordText(RecordText &&other) noexcept;
    ~RecordText() { release(); }

    RecordText &operator=(const RecordText &other);
    RecordText &operator=(RecordText &&other) noexcept;
    RecordText &operator=(std::string_view text);
    RecordText &operator=(const char *text) { return *this = std::string_view(text); }
    RecordText &operator=(const std::string &text) { return *this = std::string_view(text); }

    std::string_view view() const noexcept;
    operator std::string_view() const noexcept { return view(); }
    operator std::string() const { return std::string(view()); }
    std::string str() const { return std::string(view()); }

    const char *data() const noexcept { return view().data(); }
    std::size_t size() const noexcept { return view().size(); }
    bool empty() const noexcept { return isInPlace() && placeSize() == 0; }
    const char *begin() const noexcept { return data(); }
    const char *end() const noexcept { return data() + size(); }
    char operator[](std::size_t i) const noexcept { return data()[i]; }

    friend bool operator==(const RecordText &a, const RecordText &b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const RecordText &a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const RecordText &a, const std::string &b) noexcept { return a.view() == b; }
    friend bool operator==(const RecordText &a, const char *b) noexcept { return a.view() == b; }
    friend std::strong_ordering operator<=>(const RecordText &a, const RecordText &b) noexcept
    {
        return a.view() <=> b.view();
    }
    friend std::strong_ordering operator<=>(const RecordText &a, std::string_view b) noexcept
    {
        return a.view() <=> b;
    }

    // Joined with other texts, as a std::string.
    friend std::string operator+(const RecordText &a, const RecordText &b) { return join(a.view(), b.view()); }
    friend std::string operator+(const RecordText &a, std::string_view b) { return join(a.view(), b); }
    friend std::string operator+(const RecordText &a, const char *b) { return join(a.view(), b); }
    friend std::string operator+(std::string_view a, const RecordText &b) { return join(a, b.view()); }
    friend std::string operator+(const char *a, const RecordText &b) { return join(a, b.view()); }

    friend void swap(RecordText &a, RecordText &b) noexcept;
    friend std::ostream &operator<<(std::ostream &out, const RecordText &text);

private:
    // The eight bytes hold either the text in place (the first byte is
    // twice its size plus one, the text follows) or the address of its
    // block, which is even: the first byte of the address, on the
    // little-endian machines the editor runs on, tells them apart. A block
    // starts with the size, in one byte below 255, else 255 and the size
    // in full.
    static_assert(std::endian::native == std::endian::little);
    static constexpr std::size_t InPlace = 7;
    static constexpr unsigned char LongSize = 255;

    static std::string join(std::string_view a, std::string_view b);

    bool isInPlace() const noexcept { return (m_bytes[0] & 1) != 0; }
    std::size_t placeSize() const noexcept { return m_bytes[0] >> 1; }
    unsigned char *block() const noexcept;
    void setEmpty() noexcept { m_bytes[0] = 1; }
    // Stores `text` into a text that holds nothing of its own.
    void store(std::string_view text);
    void release() noexcept;

    alignas(void *) unsigned char m_bytes[8] = {1};
};
