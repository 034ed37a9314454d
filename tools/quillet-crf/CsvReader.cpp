#include "CsvReader.h"

#include <utility>

namespace {
constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";
}

CsvReader::CsvReader(std::string_view text) : m_text(text)
{
    if (m_text.starts_with(Utf8ByteOrderMark))
        m_pos = Utf8ByteOrderMark.size();
}

bool CsvReader::fail(std::size_t line, std::string reason)
{
    m_error = CsvError{line, std::move(reason)};
    return false;
}

// True at LF or CR LF.
bool CsvReader::atLineEnd() const
{
    if (m_pos >= m_text.size())
        return false;
    if (m_text[m_pos] == '\n')
        return true;
    return m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n';
}

void CsvReader::skipLineEnd()
{
    m_pos += m_text[m_pos] == '\r' ? 2 : 1;
    ++m_line;
}

bool CsvReader::next(CsvRecord &record)
{
    if (m_error || m_pos >= m_text.size())
        return false;

    record.line = m_line;
    record.fields.clear();

    for (;;) {
        std::string field;
        if (m_pos < m_text.size() && m_text[m_pos] == '"') {
            ++m_pos;
            for (;;) {
                if (m_pos >= m_text.size())
                    return fail(record.line, "malformed quoted field: no closing double quote");
                const char c = m_text[m_pos];
                if (c == '"') {
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '"') {
                        field += '"';
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                if (c == '\n')
                    ++m_line;
                field += c;
                ++m_pos;
            }
            if (m_pos < m_text.size() && m_text[m_pos] != ',' && !atLineEnd())
                return fail(record.line,
                            "malformed quoted field: text after the closing double quote");
        } else {
            const std::size_t start = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] != ',' && !atLineEnd()) {
                if (m_text[m_pos] == '"')
                    return fail(record.line,
                                "malformed quoted field: double quote inside an unquoted field");
                ++m_pos;
            }
            field.assign(m_text.substr(start, m_pos - start));
        }
        record.fields.push_back(std::move(field));

        if (m_pos >= m_text.size())
            return true;
        if (m_text[m_pos] == ',') {
            ++m_pos;
            continue;
        }
        skipLineEnd();
        return true;
    }
}
