#include "CrfReader.h"

#include "CodeList.h"
#include "CodeRules.h"
#include "CrfLineParser.h"

#include <limits>
#include <optional>
#include <vector>

namespace {

using CrfLine::beginsWithKeyword;

constexpr std::size_t None = std::numeric_limits<std::size_t>::max();

// Column lists are examined at positions 0 to 99 only, and a column list
// of more than 99 names leaves the field count that data lines must have
// as it was; so no data line that is taken has more than 99 fields.
constexpr std::size_t ExaminedFields = 100;
constexpr std::size_t MaxFieldCount = 99;

struct CodeColumns
{
    std::size_t code = None;
    std::size_t shortcut = None;
    std::size_t fieldCount = None;
};

struct AttributeColumns
{
    std::size_t name = None;
    std::size_t code = None;
    std::size_t defaultValue = None;
    std::size_t fieldCount = None;
};

// How processing one line went.
enum class LineResult { Continue, Broken, DataError };

// One reading of a ".crf" file: its section flags and column positions,
// and the buffers reused from line to line.
class CrfReading
{
public:
    explicit CrfReading(CrfReadSink &sink) : m_sink(sink) {}

    CrfReadResult read(std::string_view bytes);

private:
    LineResult processLine(std::string_view rawLine);
    LineResult processCodeListLine(std::string_view rawLine);
    LineResult nameLine(std::string_view rawLine);
    LineResult codesColumnList();
    LineResult codeLine(std::string_view rawLine);
    LineResult attributesColumnList();
    LineResult attributeLine(std::string_view rawLine);

    CrfReadSink &m_sink;

    bool m_header = false;
    bool m_definitions = false;
    bool m_codeList = false;
    bool m_codes = false;
    bool m_attributes = false;

    CodeColumns m_codeColumns;
    AttributeColumns m_attributeColumns;
    std::size_t m_codesRead = 0;

    std::string m_compact;  // the current line without blanks and tabs
    std::vector<CrfLine::DataField> m_fields;
    std::string m_code;
    std::string m_shortcut;
    std::string m_value;
};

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

// Index of the first CR or LF at or after `pos`, or the size of `bytes`.
std::size_t lineEnd(std::string_view bytes, std::size_t pos)
{
    while (pos < bytes.size() && bytes[pos] != '\r' && bytes[pos] != '\n')
        ++pos;
    return pos;
}

// Index just past the line end at `pos`: CR LF, a lone CR or a lone LF.
std::size_t skipLineEnd(std::string_view bytes, std::size_t pos)
{
    if (pos >= bytes.size())
        return pos;
    if (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n')
        return pos + 2;
    return pos + 1;
}

CrfReadResult CrfReading::read(std::string_view bytes)
{
    std::size_t lineNumber = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t end = lineEnd(bytes, pos);
        ++lineNumber;
        const LineResult result = processLine(bytes.substr(pos, end - pos));
        if (result != LineResult::Continue) {
            const auto outcome = result == LineResult::Broken ? CrfReadResult::Outcome::Broken
                                                              : CrfReadResult::Outcome::DataError;
            return {outcome, lineNumber, m_codesRead};
        }
        pos = skipLineEnd(bytes, end);
    }
    return {CrfReadResult::Outcome::Complete, 0, m_codesRead};
}

LineResult CrfReading::processLine(std::string_view rawLine)
{
    CrfLine::removeBlanks(rawLine, m_compact);
    const std::string_view line = m_compact;
    if (line.empty())
        return LineResult::Continue;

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
    return processCodeListLine(rawLine);
}

// A line inside a code list block. Within the codes or attributes section
// a line is the section's end keyword or a data line ending with ";";
// anything else means the file is broken.
LineResult CrfReading::processCodeListLine(std::string_view rawLine)
{
    const std::string_view line = m_compact;
    if (beginsWithKeyword(line, "NAME"))
        return nameLine(rawLine);
    if (beginsWithKeyword(line, "CODES"))
        return codesColumnList();
    if (m_codes) {
        if (beginsWithKeyword(line, "ENDCODES")) {
            m_codes = false;
            return LineResult::Continue;
        }
        return line.back() == ';' ? codeLine(rawLine) : LineResult::Broken;
    }
    if (beginsWithKeyword(line, "ATTRIBUTES"))
        return attributesColumnList();
    if (!m_attributes)
        return LineResult::Continue;
    if (beginsWithKeyword(line, "ENDATTRIBUTES")) {
        m_attributes = false;
        return LineResult::Continue;
    }
    return line.back() == ';' ? attributeLine(rawLine) : LineResult::Broken;
}

LineResult CrfReading::nameLine(std::string_view rawLine)
{
    const std::optional<std::string_view> name = CrfLine::nameValue(rawLine);
    if (!name)
        return LineResult::Broken;
    m_value.assign(*name);
    m_sink.nameRead(m_value);
    return LineResult::Continue;
}

LineResult CrfReading::codesColumnList()
{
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

LineResult CrfReading::codeLine(std::string_view rawLine)
{
    CrfLine::splitDataLine(rawLine, m_fields);
    if (m_fields.size() != m_codeColumns.fieldCount)
        return LineResult::DataError;
    m_code.clear();
    m_shortcut.clear();
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const CrfLine::DataField &field = m_fields[i];
        if (i == m_codeColumns.code) {
            if (!field.quoted)
                return LineResult::DataError;
            m_code.assign(field.value());
        } else if (i == m_codeColumns.shortcut) {
            // The shortcut is written without quotes, so its blanks and
            // tabs never survive a save; they are dropped, quoted or not.
            m_shortcut = CodeRules::shortcutFromFile(field.raw);
        }
    }
    m_sink.codeRead(m_code, m_shortcut);
    ++m_codesRead;
    return LineResult::Continue;
}

LineResult CrfReading::attributesColumnList()
{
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

LineResult CrfReading::attributeLine(std::string_view rawLine)
{
    CrfLine::splitDataLine(rawLine, m_fields);
    if (m_fields.size() != m_attributeColumns.fieldCount)
        return LineResult::DataError;
    m_code.clear();
    m_value.clear();
    std::string_view attributeName;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const CrfLine::DataField &field = m_fields[i];
        const bool examined = i == m_attributeColumns.code || i == m_attributeColumns.defaultValue
            || i == m_attributeColumns.name;
        if (examined && !field.quoted)
            return LineResult::DataError;
        if (i == m_attributeColumns.code)
            m_code.assign(field.value());
        else if (i == m_attributeColumns.defaultValue)
            m_value.assign(field.value());
        else if (i == m_attributeColumns.name)
            attributeName = field.value();
    }
    const std::optional<int> k = attributeNumber(attributeName);
    if (k)
        m_sink.defaultRead(m_code, *k, m_value);
    return LineResult::Continue;
}

} // namespace

std::string CrfReadResult::message() const
{
    switch (outcome) {
    case Outcome::Complete:
        return {};
    case Outcome::Broken:
        return CrfMessages::Broken;
    case Outcome::DataError:
        return CrfMessages::DataError;
    }
    return {};
}

CrfReadResult readCrf(std::string_view bytes, CrfReadSink &sink)
{
    return CrfReading(sink).read(bytes);
}

void CodeListSink::nameRead(const std::string &name)
{
    m_list.name = name;
}

void CodeListSink::codeRead(const std::string &code, const std::string &shortcut)
{
    m_list.appendCode(code, shortcut);
}

void CodeListSink::defaultRead(const std::string &code, int k, const std::string &value)
{
    m_list.setDefault(code, k, value);
}
