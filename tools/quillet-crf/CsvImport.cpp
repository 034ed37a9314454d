#include "CsvImport.h"

#include "CsvColumns.h"
#include "CsvReader.h"

#include <CodeList.h>
#include <CodeRules.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

// A text in double quotes for a message, its line breaks shown as \r and \n
// so that the message stays on one line.
std::string quoted(std::string_view text)
{
    std::string result = "\"";
    for (const char c : text) {
        if (c == '\r')
            result += "\\r";
        else if (c == '\n')
            result += "\\n";
        else
            result += c;
    }
    return result + '"';
}

CsvImportRefusal refusal(std::size_t line, std::string reason)
{
    return CsvImportRefusal{line, std::move(reason)};
}

// Maps each header field to its column, or refuses the header.
std::optional<CsvImportRefusal> readHeader(const CsvRecord &header, std::vector<std::size_t> &columnOfField)
{
    std::array<bool, CsvColumns::Count> seen{};
    for (const std::string &name : header.fields) {
        const auto found = std::find(CsvColumns::Names.begin(), CsvColumns::Names.end(), name);
        if (found == CsvColumns::Names.end())
            return refusal(header.line, "unknown column " + quoted(name));
        const auto column = static_cast<std::size_t>(found - CsvColumns::Names.begin());
        if (seen[column])
            return refusal(header.line, "column " + quoted(name) + " named twice");
        seen[column] = true;
        columnOfField.push_back(column);
    }
    return std::nullopt;
}

} // namespace

std::optional<CsvImportRefusal> importCsv(std::string_view text, CodeList &list)
{
    CsvReader reader(text);
    CsvRecord record;

    if (!reader.next(record)) {
        if (reader.error())
            return refusal(reader.error()->line, reader.error()->reason);
        return refusal(1, "no header line");
    }
    std::vector<std::size_t> columnOfField;
    if (auto refused = readHeader(record, columnOfField))
        return refused;

    CodeRules::FirstOccurrences codeLines;
    std::array<std::string, CsvColumns::Count> values;
    while (reader.next(record)) {
        if (record.fields.size() > columnOfField.size())
            return refusal(record.line, "row has " + std::to_string(record.fields.size())
                                            + " fields, the header " + std::to_string(columnOfField.size()));

        for (std::string &value : values)
            value.clear();
        for (std::size_t i = 0; i < record.fields.size(); ++i) {
            const std::size_t column = columnOfField[i];
            if (record.fields[i].find_first_of("\r\n") != std::string::npos)
                return refusal(record.line, "value in column " + quoted(CsvColumns::Names[column])
                                                + " holds a line break (CR or LF)");
            values[column] = std::move(record.fields[i]);
        }

        const std::string &code = values[CsvColumns::CodeColumn];
        const std::string &shortcut = values[CsvColumns::ShortcutColumn];
        if (code.empty())
            return refusal(record.line, "empty code");
        if (!CodeRules::isTypedShortcut(shortcut))
            return refusal(record.line, "shortcut " + quoted(shortcut) + " is not empty or one or two digits");
        const std::size_t earlier = codeLines.add(code, record.line);
        if (earlier != CodeRules::FirstOccurrences::npos)
            return refusal(record.line, "code " + quoted(code) + " already in line " + std::to_string(earlier));

        list.appendCode(code, shortcut);
        for (std::size_t column = CsvColumns::FirstInfoColumn; column < CsvColumns::Count; ++column)
            list.setDefault(code, CsvColumns::attributeOf(column), values[column]);
    }
    if (reader.error())
        return refusal(reader.error()->line, reader.error()->reason);
    return std::nullopt;
}
