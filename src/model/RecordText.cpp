/*
 * Keeps a short text inside the object's own bytes and a longer one in a heap block that the
 * object alone owns. store() picks the form, view() reads either back, and release() frees a block
 * and leaves the text empty. store() frees nothing, so assignment builds a new text and moves it
 * in.
 */
#include "RecordText.h"

#include <cstring>
#include <ostream>
#include <utility>

static_assert(sizeof(RecordText) == 8);
// A block's address is copied into m_bytes, so it must fit there.
static_assert(sizeof(void *) <= 8);

RecordText::RecordText(RecordText &&other) noexcept
{
    std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
    // Ownership of a block has passed on; without this both destructors would delete it.
    other.setEmpty();
}

RecordText &RecordText::operator=(const RecordText &other)
{
    return *this = other.view();
}

RecordText &RecordText::operator=(RecordText &&other) noexcept
{
    // Moving a text onto itself would otherwise release the very bytes to be copied.
    if (this != &other) {
        release();
        std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
        other.setEmpty();
    }
    return *this;
}

RecordText &RecordText::operator=(std::string_view text)
{
    // `text` may view this text's own bytes: the new one is made first.
    RecordText made(text);
    // If the allocation above throws, the old text is still whole.
    return *this = std::move(made);
}

void swap(RecordText &a, RecordText &b) noexcept
{
    unsigned char bytes[sizeof a.m_bytes];
    std::memcpy(bytes, a.m_bytes, sizeof bytes);
    std::memcpy(a.m_bytes, b.m_bytes, sizeof bytes);
    std::memcpy(b.m_bytes, bytes, sizeof bytes);
}

unsigned char *RecordText::block() const noexcept
{
    unsigned char *address = nullptr;
    std::memcpy(&address, m_bytes, sizeof address);
    return address;
}

std::string_view RecordText::view() const noexcept
{
    if (isInPlace())
        return {reinterpret_cast<const char *>(m_bytes + 1), placeSize()};
    const unsigned char *bytes = block();
    if (bytes[0] != LongSize)
        return {reinterpret_cast<const char *>(bytes + 1), bytes[0]};
    std::size_t size = 0;
    // Copied bytewise because the size starts at offset 1, which is not aligned for a std::size_t.
    std::memcpy(&size, bytes + 1, sizeof size);
    return {reinterpret_cast<const char *>(bytes + 1 + sizeof size), size};
}

void RecordText::store(std::string_view text)
{
    if (text.size() <= InPlace) {
        // The low bit marks the in-place form: three bytes give 3 << 1 | 1 = 7, and placeSize()
        // gets 7 >> 1 = 3 back.
        m_bytes[0] = static_cast<unsigned char>(text.size() << 1 | 1);
        if (!text.empty())
            std::memcpy(m_bytes + 1, text.data(), text.size());
        return;
    }
    // 254 bytes still fit the one-byte head; 255 needs the long form, because that first byte is
    // its marker.
    const bool longText = text.size() >= LongSize;
    const std::size_t head = longText ? 1 + sizeof(std::size_t) : 1;
    // Blocks from operator new[] are aligned to at least the size of a
    // pointer, so their address is even.
    auto *bytes = new unsigned char[head + text.size()];
    if (longText) {
        bytes[0] = LongSize;
        const std::size_t size = text.size();
        std::memcpy(bytes + 1, &size, sizeof size);
    } else {
        bytes[0] = static_cast<unsigned char>(text.size());
    }
    std::memcpy(bytes + head, text.data(), text.size());
    std::memcpy(m_bytes, &bytes, sizeof bytes);
}

void RecordText::release() noexcept
{
    if (!isInPlace())
        delete[] block();
    // The address is forgotten, so a second release() deletes nothing.
    setEmpty();
}

std::string RecordText::join(std::string_view a, std::string_view b)
{
    std::string joined;
    joined.reserve(a.size() + b.size());
    joined.append(a).append(b);
    return joined;
}

std::ostream &operator<<(std::ostream &out, const RecordText &text)
{
    return out << text.view();
}
