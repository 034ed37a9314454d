#include "CsvWriter.h"

namespace {

// Whether a field must be quoted: it holds a comma, a double quote, CR or LF.
bool needsQuotes(std::string_view field)
{
    for (const char c : field) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n')
            return true;
    }
    return false;
}

} // namespace

void CsvWriter::writeField(std::string_view field)
{
    if (!needsQuotes(field)) {
        m_text += field;
        return;
    }
    m_text += '"';
    for (const char c : field) {
        if (c == '"')
            m_text += '"';
        m_text += c;
    }
    m_text += '"';
}

void CsvWriter::writeRecord(std::span<const std::string_view> fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            m_text += ',';
        writeField(fields[i]);
    }
    m_text += "\r\n";
}
