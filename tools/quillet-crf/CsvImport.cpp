/*
 * Parses CSV text into a code list and stops at the first problem with a refusal that holds a line
 * and a reason; nullopt means the whole text was accepted. importCsv settles the delimiter, maps
 * the header's fields to columns, then checks and appends row after row. One CsvReader carries the
 * position through these steps, so their order matters. Rows accepted before a refusal stay in the
 * list.
 */
#include "CsvImport.h"

#include "CsvColumns.h"
#include "CsvDelimiter.h"
#include "CsvReader.h"
#include "MessageText.h"

#include <CodeList.h>
#include <CodeRules.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

const auto quoted = quotedForMessage;

CsvImportRefusal refusal(std::size_t line, std::string reason)
{
    return CsvImportRefusal{line, std::move(reason)};
}

// Maps each header field to its column, or refuses the header.
std::optional<CsvImportRefusal> readHeader(const CsvRecord &header, std::vector<std::size_t> &columnOfField)
{
    std::array<bool, CsvColumns::Count> seen{};
    for (const std::string &name : header.fields) {
        // The match is exact, so `code` or a name with a space before it is unknown.
        const auto found = std::find(CsvColumns::Names.begin(), CsvColumns::Names.end(), name);
        if (found == CsvColumns::Names.end())
            return refusal(header.line, "unknown column " + quoted(name));
        const auto column = static_cast<std::size_t>(found - CsvColumns::Names.begin());
        if (seen[column])
            return refusal(header.line, "column " + quoted(name) + " named twice");
        seen[column] = true;
        // The header `Info1,Code` gives {2, 0}: the first field of each row goes to column 2, the
        // second to column 0.
        columnOfField.push_back(column);
    }
    return std::nullopt;
}

// Sets on `reader`, which stands before the header, the delimiter that the
// header holds outside double quotes; when it holds several, the one that
// splits it into known column names, or else refuses it.
std::optional<CsvImportRefusal> chooseDelimiter(CsvReader &reader)
{
    std::vector<char> held;
    for (const char delimiter : CsvDelimiter::All) {
        if (reader.nextRecordHolds(delimiter))
            held.push_back(delimiter);
    }
    // A lone delimiter is not tried against the column names; a wrong name is left for importCsv
    // to report through readHeader.
    if (held.size() <= 1) {
        reader.setDelimiter(held.empty() ? CsvDelimiter::Comma : held.front());
        return std::nullopt;
    }

    std::vector<char> fitting;
    for (const char delimiter : held) {
        // Each trial reads from a copy, so `reader` still stands before the header when importCsv
        // reads it.
        CsvReader trial = reader;
        trial.setDelimiter(delimiter);
        CsvRecord header;
        std::vector<std::size_t> columnOfField;
        if (trial.next(header) && !readHeader(header, columnOfField))
            fitting.push_back(delimiter);
    }
    if (fitting.size() == 1) {
        reader.setDelimiter(fitting.front());
        return std::nullopt;
    }
    // For `Code,Info1;Info2` the comma leaves the field `Info1;Info2` and the semicolon
    // `Code,Info1`, both unknown, so nothing fits and the message lists comma and semicolon as
    // tried.
    std::string tried;
    for (const char delimiter : held)
        tried += (tried.empty() ? "" : ", ") + std::string(CsvDelimiter::nameOf(delimiter));
    return refusal(reader.line(), std::string(fitting.empty() ? "no delimiter" : "more than one delimiter")
                                      + " splits the header into known column names (tried " + tried + ")");
}

} // namespace

std::optional<CsvImportRefusal> importCsv(std::string_view text, CodeList &list, std::optional<char> delimiter)
{
    CsvReader reader(text);
    // Taken even when the caller names a delimiter, because the line must not be read as the
    // header; what it names is then ignored.
    const std::optional<char> sepLineDelimiter = reader.takeSepLine();
    if (delimiter) {
        reader.setDelimiter(*delimiter);
    } else if (sepLineDelimiter) {
        if (!CsvDelimiter::isKnown(*sepLineDelimiter))
            return refusal(1, "sep= line names the delimiter " + quoted(std::string(1, *sepLineDelimiter))
                                  + ", not a comma, semicolon or tab");
        reader.setDelimiter(*sepLineDelimiter);
    } else if (auto refused = chooseDelimiter(reader)) {
        // When chooseDelimiter returns nullopt instead, it has already set the delimiter on
        // `reader`.
        return refused;
    }

    CsvRecord record;

    // next returns false both at the end of the text and on an error, and error() tells the two
    // apart, here and after the row loop.
    if (!reader.next(record)) {
        if (reader.error())
            return refusal(reader.error()->line, reader.error()->reason);
        return refusal(reader.line(), "no header line");
    }
    std::vector<std::size_t> columnOfField;
    if (auto refused = readHeader(record, columnOfField))
        return refused;

    CodeRules::FirstOccurrences codeLines;
    std::array<std::string, CsvColumns::Count> values;
    while (reader.next(record)) {
        // This also keeps columnOfField[i] in range below. Under a header of three fields, a row
        // of two is accepted and a row of four refused.
        if (record.fields.size() > columnOfField.size())
            return refusal(record.line, "row has " + std::to_string(record.fields.size())
                                            + " fields, the header " + std::to_string(columnOfField.size()));

        // The strings are reused between rows. Without clearing, a short row would inherit the
        // previous row's text in the columns it leaves out.
        for (std::string &value : values)
            value.clear();
        for (std::size_t i = 0; i < record.fields.size(); ++i) {
            const std::size_t column = columnOfField[i];
            if (record.fields[i].find_first_of("\r\n") != std::string::npos)
                return refusal(record.line, "value in column " + quoted(CsvColumns::Names[column])
                                                + " holds a line break (CR or LF)");
            // Code and values are written between double quotes, which a
            // double quote followed by a comma would end early.
            const CodeRules::TextField field = column == CsvColumns::CodeColumn ? CodeRules::TextField::Code
                : column == CsvColumns::ShortcutColumn                            ? CodeRules::TextField::Shortcut
                                                                                  : CodeRules::TextField::Default;
            // Shortcuts are left out because isTypedShortcut below lets through nothing but digits
            // or an empty text.
            if (field != CodeRules::TextField::Shortcut
                && CodeRules::fileFault(field, record.fields[i]) == CodeRules::TextFault::QuoteBeforeComma)
                return refusal(record.line, "value in column " + quoted(CsvColumns::Names[column])
                                                + " holds a double quote followed by a comma, which a code list "
                                                  "file cannot carry");
            values[column] = std::move(record.fields[i]);
        }

        const std::string &code = values[CsvColumns::CodeColumn];
        const std::string &shortcut = values[CsvColumns::ShortcutColumn];
        if (code.empty())
            return refusal(record.line, "empty code");
        if (!CodeRules::isTypedShortcut(shortcut))
            return refusal(record.line, "shortcut " + quoted(shortcut) + " is not empty or one or two digits");
        // add records the code and returns the line of an earlier one, or NotFound. Defaults are
        // set by code, so a repeated code could not be told from the first.
        const std::size_t earlier = codeLines.add(code, record.line);
        if (earlier != NotFound)
            return refusal(record.line, "code " + quoted(code) + " already in line " + std::to_string(earlier));

        // The code must be in the list before its defaults are set, and it is appended only once
        // the whole row has passed.
        list.appendCode(code, shortcut);
        for (std::size_t column = CsvColumns::FirstInfoColumn; column < CsvColumns::Count; ++column)
            list.setDefault(code, CsvColumns::attributeOf(column), values[column]);
    }
    // A reading error ends the loop just as the end of the text does; without this test a text
    // broken halfway would count as accepted.
    if (reader.error())
        return refusal(reader.error()->line, reader.error()->reason);
    return std::nullopt;
}
