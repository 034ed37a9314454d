/*
 * Splits CSV text into records with one cursor, m_pos, that only moves forward, while m_line keeps
 * the line number for records and errors. takeSepLine and nextRecordHolds help to choose a
 * delimiter before the header is read; next then does the parsing. The reader holds a view, not a
 * copy, so the text must outlive it.
 */
#include "CsvReader.h"

#include <utility>

namespace {
constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view SepLinePrefix = "sep=";
} // namespace

CsvReader::CsvReader(std::string_view text, char delimiter) : m_text(text), m_delimiter(delimiter)
{
    if (m_text.starts_with(Utf8ByteOrderMark))
        m_pos = Utf8ByteOrderMark.size();
}

// Returns false so that next can end with it; the stored error makes every later call of next
// return false too.
bool CsvReader::fail(std::size_t line, std::string reason)
{
    m_error = CsvError{line, std::move(reason)};
    return false;
}

std::size_t CsvReader::lineEndLength(std::size_t pos) const
{
    if (pos >= m_text.size())
        return 0;
    if (m_text[pos] == '\n')
        return 1;
    // A CR counts only with an LF right after it.
    return m_text[pos] == '\r' && pos + 1 < m_text.size() && m_text[pos + 1] == '\n' ? 2 : 0;
}

// Call only at a line end or, as next does, there alone: elsewhere the line would be counted
// without the cursor moving.
void CsvReader::skipLineEnd()
{
    m_pos += lineEndLength(m_pos);
    ++m_line;
}

std::optional<char> CsvReader::takeSepLine()
{
    if (m_line != 1 || !m_text.substr(m_pos).starts_with(SepLinePrefix))
        return std::nullopt;
    const std::size_t at = m_pos + SepLinePrefix.size();
    // "sep=" with nothing after it names no byte, so the line is left to be read as a record.
    if (at >= m_text.size() || lineEndLength(at) != 0)
        return std::nullopt;
    const std::size_t end = at + 1;
    if (end < m_text.size() && lineEndLength(end) == 0)
        return std::nullopt;

    m_pos = end;
    if (m_pos < m_text.size())
        skipLineEnd();
    else
        ++m_line;
    return m_text[at];
}

bool CsvReader::nextRecordHolds(char c) const
{
    bool quoted = false;
    for (std::size_t pos = m_pos; pos < m_text.size(); ++pos) {
        const char byte = m_text[pos];
        // A doubled quote flips the state twice and so leaves it as it was.
        if (byte == '"')
            quoted = !quoted;
        else if (!quoted && byte == '\n')
            return false;
        else if (!quoted && byte == c)
            return true;
    }
    return false;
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
                // Line ends inside quotes never reach skipLineEnd, so they are counted here;
                // record.line keeps the starting line.
                if (c == '\n')
                    ++m_line;
                field += c;
                ++m_pos;
            }
            if (m_pos < m_text.size() && m_text[m_pos] != m_delimiter && !atLineEnd())
                return fail(record.line,
                            "malformed quoted field: text after the closing double quote");
        } else {
            const std::size_t start = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] != m_delimiter && !atLineEnd()) {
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
        if (m_text[m_pos] == m_delimiter) {
            // Goes round again even at the end of the text, so "a," gives two fields, the second
            // empty.
            ++m_pos;
            continue;
        }
        skipLineEnd();
        return true;
    }
}
