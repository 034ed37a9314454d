#include "CrfStreamReader.h"

#include "CodeList.h"
#include "CrfFastLine.h"

#include "CodeRules.h"

#include <bit>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using CrfLine::beginsWithKeyword;

// Column lists are examined at positions 0 to 99 only, and a column list
// of more than 99 names leaves the field count that data lines must have
// as it was; so no data line that is taken has more than 99 fields.
constexpr std::size_t ExaminedFields = 100;
constexpr std::size_t MaxFieldCount = 99;

// The number of an attribute named "Info1" to "Info8": its fifth character
// other than a blank or tab, read as a digit; a character that is not a
// digit reads as 0, which sets nothing. The first four are not examined.
// Nothing for a name of fewer than five such characters.
std::optional<int> attributeNumber(std::string_view name)
{
    constexpr int NumberPosition = 4;
    int position = 0;
    for (const char c : name) {
        if (CrfLine::isBlank(c))
            continue;
        if (position++ == NumberPosition)
            return (c >= '0' && c <= '9') ? c - '0' : 0;
    }
    return std::nullopt;
}

// Index of the first CR or LF in `bytes` at or after `from`, or the size
// of `bytes`. Sixteen bytes at a time where the processor allows.
std::size_t findLineEnd(std::string_view bytes, std::size_t from)
{
    const char *const data = bytes.data();
    const std::size_t size = bytes.size();
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; from + 16 <= size; from += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + from));
        const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(ends));
        if (mask != 0)
            return from + static_cast<std::size_t>(std::countr_zero(mask));
    }
#endif
    while (from < size && data[from] != '\r' && data[from] != '\n')
        ++from;
    return from;
}

// `line` less its blanks and tabs at both ends.
std::string_view trimBlanks(std::string_view line)
{
    std::size_t first = 0;
    while (first < line.size() && CrfLine::isBlank(line[first]))
        ++first;
    std::size_t end = line.size();
    while (end > first && CrfLine::isBlank(line[end - 1]))
        --end;
    return line.substr(first, end - first);
}

// Whether `line` begins with one of the letters A to Z or a to z, as every
// keyword does.
bool startsWithLetter(std::string_view line)
{
    const char c = line.front();
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

std::size_t CrfStreamReader::readLines(std::string_view bytes)
{
    return read(bytes, false);
}

CrfReadResult CrfStreamReader::finish(std::string_view rest)
{
    read(rest, true);
    if (stopped())
        return m_stop;
    return {CrfReadResult::Outcome::Complete, 0, m_codesRead};
}

// A line ends at CR LF, a lone CR or a lone LF.
std::size_t CrfStreamReader::read(std::string_view bytes, bool atEnd)
{
    const std::size_t size = bytes.size();
    m_bytesEnd = bytes.data() + size;
    std::size_t pos = 0;
    while (pos < size && !stopped()) {
        const std::size_t end = findLineEnd(bytes, pos);
        std::size_t next = end + 1;
        if (end == size || (end + 1 == size && bytes[end] == '\r')) {
            // No line end yet, or a CR whose LF may come with the next bytes.
            if (!atEnd)
                break;
            next = size;
        } else if (bytes[end] == '\r' && bytes[end + 1] == '\n') {
            next = end + 2;
        }
        ++m_lineNumber;
        const LineResult result = processLine(bytes.substr(pos, end - pos));
        if (result != LineResult::Continue) {
            const auto outcome = result == LineResult::Broken ? CrfReadResult::Outcome::Broken
                                                              : CrfReadResult::Outcome::DataError;
            m_stop = {outcome, m_lineNumber, m_codesRead};
            break;
        }
        pos = next;
    }
    return pos;
}

// Keywords are compared without the line's blanks and tabs. A line that
// begins with a double quote, as every data line does, fails each keyword
// test at its first byte.
CrfStreamReader::LineResult CrfStreamReader::processLine(std::string_view rawLine)
{
    const std::string_view line = trimBlanks(rawLine);
    if (line.empty())
        return LineResult::Continue;
    if (!startsWithLetter(line))
        return processNonKeywordLine(line);

    if (beginsWithKeyword(line, "HEADER")) {
        m_header = true;
        return LineResult::Continue;
    }
    if (m_header && beginsWithKeyword(line, "ENDHEADER")) {
        m_header = false;
        return LineResult::Continue;
    }
    if (beginsWithKeyword(line, "DEFINITIONS")) {
        m_definitions = true;
        return LineResult::Continue;
    }
    if (!m_definitions)
        return LineResult::Continue;
    if (beginsWithKeyword(line, "ENDDEFINITIONS")) {
        m_definitions = false;
        return LineResult::Continue;
    }
    if (beginsWithKeyword(line, "CODELIST")) {
        m_codeList = true;
        return LineResult::Continue;
    }
    if (!m_codeList)
        return LineResult::Continue;
    if (beginsWithKeyword(line, "ENDCODELIST")) {
        m_codeList = false;
        return LineResult::Continue;
    }
    return processCodeListLine(rawLine, line);
}

// A line that no keyword test can take, such as a data line: the section
// flags alone decide, as the keyword tests of processLine would.
CrfStreamReader::LineResult CrfStreamReader::processNonKeywordLine(std::string_view line)
{
    if (!m_definitions || !m_codeList)
        return LineResult::Continue;
    if (m_codes)
        return line.back() == ';' ? codeLine(line) : LineResult::Broken;
    if (!m_attributes)
        return LineResult::Continue;
    return line.back() == ';' ? attributeLine(line) : LineResult::Broken;
}

// A line inside a code list block. Within the codes or attributes section
// a line is the section's end keyword or a data line ending with ";";
// anything else means the file is broken.
CrfStreamReader::LineResult CrfStreamReader::processCodeListLine(std::string_view rawLine,
                                                                 std::string_view line)
{
    if (beginsWithKeyword(line, "NAME"))
        return nameLine(rawLine);
    if (beginsWithKeyword(line, "CODES"))
        return codesColumnList(line);
    if (m_codes) {
        if (beginsWithKeyword(line, "ENDCODES")) {
            m_codes = false;
            return LineResult::Continue;
        }
        return line.back() == ';' ? codeLine(line) : LineResult::Broken;
    }
    if (beginsWithKeyword(line, "ATTRIBUTES"))
        return attributesColumnList(line);
    if (!m_attributes)
        return LineResult::Continue;
    if (beginsWithKeyword(line, "ENDATTRIBUTES")) {
        m_attributes = false;
        return LineResult::Continue;
    }
    return line.back() == ';' ? attributeLine(line) : LineResult::Broken;
}

CrfStreamReader::LineResult CrfStreamReader::nameLine(std::string_view rawLine)
{
    const std::optional<std::string_view> name = CrfLine::nameValue(rawLine);
    if (!name)
        return LineResult::Broken;
    m_sink.nameRead(*name);
    return LineResult::Continue;
}

CrfStreamReader::LineResult CrfStreamReader::codesColumnList(std::string_view line)
{
    CrfLine::removeBlanks(line, m_compact);
    const auto names = CrfLine::columnNames(m_compact, "CODES");
    if (!names)
        return LineResult::Broken;
    m_codes = true;
    for (std::size_t i = 0; i < names->size() && i < ExaminedFields; ++i) {
        const std::string_view name = (*names)[i];
        if (name == "Code")
            m_codeColumns.code = i;
        else if (name == "Shortcut")
            m_codeColumns.shortcut = i;
    }
    if (names->size() <= MaxFieldCount)
        m_codeColumns.fieldCount = names->size();
    return LineResult::Continue;
}

CrfStreamReader::LineResult CrfStreamReader::codeLine(std::string_view line)
{
    CrfFastLine::splitDataLine(line, m_fields, readableAfter(line));
    if (m_fields.size() != m_codeColumns.fieldCount)
        return LineResult::DataError;
    std::string_view code;
    m_shortcut.clear();
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const CrfLine::DataField &field = m_fields[i];
        if (i == m_codeColumns.code) {
            if (!field.quoted)
                return LineResult::DataError;
            code = field.value();
        } else if (i == m_codeColumns.shortcut) {
            // The shortcut is written without quotes, so its blanks, tabs
            // and commas never survive a save; they are dropped, quoted or
            // not (a comma can only come inside a quoted field).
            CodeRules::shortcutFromFile(field.raw, m_shortcut);
        }
    }
    m_sink.codeRead(code, m_shortcut);
    ++m_codesRead;
    return LineResult::Continue;
}

CrfStreamReader::LineResult CrfStreamReader::attributesColumnList(std::string_view line)
{
    CrfLine::removeBlanks(line, m_compact);
    const auto names = CrfLine::columnNames(m_compact, "ATTRIBUTES");
    if (!names)
        return LineResult::Broken;
    m_attributes = true;
    for (std::size_t i = 0; i < names->size() && i < ExaminedFields; ++i) {
        const std::string_view name = (*names)[i];
        if (name == "Code")
            m_attributeColumns.code = i;
        else if (name == "Default")
            m_attributeColumns.defaultValue = i;
        else if (name == "Attribute")
            m_attributeColumns.name = i;
    }
    if (names->size() <= MaxFieldCount)
        m_attributeColumns.fieldCount = names->size();
    return LineResult::Continue;
}

CrfStreamReader::LineResult CrfStreamReader::attributeLine(std::string_view line)
{
    CrfFastLine::splitDataLine(line, m_fields, readableAfter(line));
    if (m_fields.size() != m_attributeColumns.fieldCount)
        return LineResult::DataError;
    std::string_view code;
    std::string_view value;
    std::string_view attributeName;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const CrfLine::DataField &field = m_fields[i];
        const bool examined = i == m_attributeColumns.code || i == m_attributeColumns.defaultValue
            || i == m_attributeColumns.name;
        if (examined && !field.quoted)
            return LineResult::DataError;
        if (i == m_attributeColumns.code)
            code = field.value();
        else if (i == m_attributeColumns.defaultValue)
            value = field.value();
        else if (i == m_attributeColumns.name)
            attributeName = field.value();
    }
    const std::optional<int> k = attributeNumber(attributeName);
    if (k)
        m_sink.defaultRead(code, *k, value);
    return LineResult::Continue;
}

// The bytes being read that follow `line`, which the fast splitting may
// look at past the line's end.
std::size_t CrfStreamReader::readableAfter(std::string_view line) const
{
    return static_cast<std::size_t>(m_bytesEnd - (line.data() + line.size()));
}

void CodeListStreamSink::nameRead(std::string_view name)
{
    m_list.name.assign(name);
}

void CodeListStreamSink::codeRead(std::string_view code, std::string_view shortcut)
{
    m_list.appendCode(code, shortcut);
}

void CodeListStreamSink::defaultRead(std::string_view code, int k, std::string_view value)
{
    m_list.setDefault(code, k, value);
}
