/*
 * Appends records to one growing string, quoting a field when a byte of it is marked in a table
 * the constructor fills.
 */
#include "CsvWriter.h"

#include <algorithm>

CsvWriter::CsvWriter(char delimiter) : m_delimiter(delimiter)
{
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    for (const char c : {delimiter, '"', '\r', '\n'})
        m_quotedBytes[static_cast<unsigned char>(c)] = true;
}

void CsvWriter::writeField(std::string_view field)
{
    const bool quoted = std::any_of(field.begin(), field.end(), [this](char c) {
        return m_quotedBytes[static_cast<unsigned char>(c)];
    });
    if (!quoted) {
        m_text += field;
        return;
    }
    // For example, a"b is written as "a""b".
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
