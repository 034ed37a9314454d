#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

// Builds CSV text (RFC 4180): fields separated by a delimiter byte (the comma
// unless another is given), every record ended by CR LF, a field quoted when
// it holds the delimiter, a double quote, CR or LF, with each inner double
// quote doubled. Bytes are otherwise copied unchanged.
class CsvWriter
{
public:
    explicit CsvWriter(char delimiter = ',');

    void writeRecord(std::span<const std::string_view> fields);

    // Empties the text, keeping its room.
    void clear() { m_text.clear(); }

    const std::string &text() const { return m_text; }

private:
    void writeField(std::string_view field);

    char m_delimiter;
    // For each byte value, whether it makes a field quoted: the delimiter,
    // '"', CR and LF.
    std::array<bool, 256> m_quotedBytes{};
    std::string m_text;
};
