#include "CsvWriter.h"

CsvWriter::CsvWriter(char delimiter) : m_delimiter(delimiter), m_quotedBytes{delimiter, '"', '\r', '\n'}
{
}

void CsvWriter::writeField(std::string_view field)
{
    if (field.find_first_of(m_quotedBytes) == std::string_view::npos) {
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
            m_text += m_delimiter;
        writeField(fields[i]);
    }
    m_text += "\r\n";
}
