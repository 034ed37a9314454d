/*
 * Replaces control bytes with visible escapes, one byte at a time.
 */
#include "MessageText.h"

std::string escapedForMessage(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // Unsigned, so that bytes from 0x80 up do not test as below 0x20 where char is signed.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            // High digit first: ESC, 0x1B, gives 1 and then B.
            shown += Hex[byte >> 4];
            shown += Hex[byte & 0x0F];
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string quotedForMessage(std::string_view text)
{
    return '"' + escapedForMessage(text) + '"';
}
