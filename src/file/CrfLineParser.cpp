#include "CrfLineParser.h"

namespace CrfLine {

namespace {

char asciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::size_t skipBlanks(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    return pos;
}

// `text` less its blanks and tabs at both ends.
std::string_view trimBlanks(std::string_view text)
{
    const std::size_t first = skipBlanks(text, 0);
    std::size_t end = text.size();
    while (end > first && isBlank(text[end - 1]))
        --end;
    return text.substr(first, end - first);
}

// Index just past the first `count` bytes of `text` that are not blanks.
std::size_t skipNonBlanks(std::string_view text, std::size_t count)
{
    std::size_t pos = 0;
    for (; pos < text.size() && count > 0; ++pos) {
        if (!isBlank(text[pos]))
            --count;
    }
    return pos;
}

// The closing quote of a quoted value whose opening quote is at `open`, or
// npos. See splitDataLine.
std::size_t closingQuote(std::string_view fields, std::size_t open)
{
    const char *const data = fields.data();
    for (std::size_t pos = open + 1; pos < fields.size(); ++pos) {
        if (data[pos] != '"')
            continue;
        const std::size_t next = skipBlanks(fields, pos + 1);
        if (next == fields.size() || data[next] == ',')
            return pos;
    }
    return std::string_view::npos;
}

// Reads the field that starts at `pos` and returns the index just past it:
// the comma after it or the end of `fields`. `quotesClose` turns false once
// a quote has not closed: no later one can, since any quote that would
// close it would have closed the first.
std::size_t readField(std::string_view fields, std::size_t pos, DataField &field, bool &quotesClose)
{
    const char *const data = fields.data();
    const std::size_t start = skipBlanks(fields, pos);
    if (quotesClose && start < fields.size() && data[start] == '"') {
        const std::size_t close = closingQuote(fields, start);
        if (close != std::string_view::npos) {
            field.raw = fields.substr(start, close + 1 - start);
            field.quoted = true;
            return skipBlanks(fields, close + 1);
        }
        // A quote that never closes opens no value: the field is unquoted
        // and ends at the next comma like any other.
        quotesClose = false;
    }
    std::size_t end = start;
    while (end < fields.size() && data[end] != ',')
        ++end;
    field.raw = trimBlanks(fields.substr(start, end - start));
    field.quoted = false;
    return end;
}

} // namespace

void removeBlanks(std::string_view line, std::string &out)
{
    out.resize(line.size());
    char *end = out.data();
    for (const char c : line) {
        if (!isBlank(c))
            *end++ = c;
    }
    out.resize(static_cast<std::size_t>(end - out.data()));
}

bool beginsWithKeyword(std::string_view line, std::string_view keyword)
{
    std::size_t pos = 0;
    for (const char k : keyword) {
        pos = skipBlanks(line, pos);
        if (pos == line.size() || asciiUpper(line[pos]) != k)
            return false;
        ++pos;
    }
    return true;
}

std::optional<std::vector<std::string_view>> columnNames(std::string_view compactLine,
                                                         std::string_view keyword)
{
    const std::size_t open = keyword.size();
    if (compactLine.size() <= open + 1 || compactLine[open] != '(' || compactLine.back() != ')')
        return std::nullopt;
    const std::string_view list = compactLine.substr(open + 1, compactLine.size() - open - 2);
    std::vector<std::string_view> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        if (comma == std::string_view::npos) {
            names.push_back(list.substr(start));
            return names;
        }
        names.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
}

std::optional<std::string_view> nameValue(std::string_view rawLine)
{
    constexpr std::size_t KeywordLength = 4; // NAME
    const std::string_view line = trimBlanks(rawLine);
    const std::size_t open = skipBlanks(line, skipNonBlanks(line, KeywordLength));
    if (open >= line.size() || line[open] != '"' || line.back() != '"')
        return std::nullopt;
    const std::size_t close = line.size() - 1;
    if (close == open)
        return std::string_view();
    return line.substr(open + 1, close - open - 1);
}

std::string DataField::plainText() const
{
    if (quoted)
        return std::string(raw);
    std::string text;
    removeBlanks(raw, text);
    return text;
}

void splitDataLine(std::string_view rawLine, std::vector<DataField> &fields)
{
    fields.clear();
    const std::string_view line = trimBlanks(rawLine);
    const std::string_view content = line.substr(0, line.empty() ? 0 : line.size() - 1);
    std::size_t pos = 0;
    bool quotesClose = true;
    for (;;) {
        DataField &field = fields.emplace_back();
        pos = readField(content, pos, field, quotesClose);
        if (pos >= content.size())
            return;
        ++pos; // the comma
    }
}

} // namespace CrfLine
