#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The pieces of one ".crf" line that the reader looks at.
//
// Outside quoted values the reader ignores blanks and tabs altogether:
// keywords, column lists and unquoted fields are read from the line with
// them removed. A quoted value keeps every byte between its quotes.
namespace CrfLine {

// Blank (32) and tab (9), the two bytes dropped outside quoted values.
constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Replaces `out` with `line` less its blanks and tabs.
void removeBlanks(std::string_view line, std::string &out);

// Whether `line`, without its blanks and tabs, starts with `keyword`
// (given in upper case), comparing the letters A to Z without regard to
// case. The line may go on after it.
bool beginsWithKeyword(std::string_view line, std::string_view keyword);

// The names of a column list such as "CODES(Code,Name,OBJTYPE,Shortcut)",
// given without blanks: the text between the "(" right after the keyword
// and the final ")", split at every comma. An empty list is one empty name.
// Nothing when the parentheses are not there.
std::optional<std::vector<std::string_view>> columnNames(std::string_view compactLine,
                                                         std::string_view keyword);

// The value of a NAME line, read from the line as written: after the
// keyword comes a double quote, and the line's last byte other than a blank
// or tab is a double quote; the value is everything between the two
// (empty when both are the same quote). Nothing when either is missing.
std::optional<std::string_view> nameValue(std::string_view rawLine);

// One field of a data line.
struct DataField
{
    // The field as written, without the blanks and tabs around it.
    std::string_view raw;
    // Whether `raw` is a closed quoted value.
    bool quoted = false;

    // The text between the quotes of a quoted value.
    std::string_view value() const { return raw.substr(1, raw.size() - 2); }
    // The field without any quote handling, blanks and tabs outside a
    // quoted value removed.
    std::string plainText() const;
};

// Splits a data line, given as written, into its fields. The line's last
// byte other than a blank or tab is its final ";", which is not part of
// any field. Fields are separated by commas outside quoted values.
//
// A quoted value opens at a double quote that begins a field and closes at
// the first later double quote that is followed, past any blanks and tabs,
// by a comma or the end of the fields; every other double quote belongs to
// the value. A double quote that never closes in this way opens no value:
// its field is unquoted and ends at the next comma, as every later field
// of the line then does.
void splitDataLine(std::string_view rawLine, std::vector<DataField> &fields);

} // namespace CrfLine
