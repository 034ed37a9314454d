#pragma once

#include <span>
#include <string>
#include <string_view>

// Builds CSV text (RFC 4180): fields separated by commas, every record ended
// by CR LF, a field quoted when it holds a comma, a double quote, CR or LF,
// with each inner double quote doubled. Bytes are otherwise copied unchanged.
class CsvWriter
{
public:
    void writeRecord(std::span<const std::string_view> fields);

    // Empties the text, keeping its room.
    void clear() { m_text.clear(); }

    const std::string &text() const { return m_text; }

private:
    void writeField(std::string_view field);

    std::string m_text;
};
