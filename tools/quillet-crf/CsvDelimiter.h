#pragma once

#include <array>
#include <string_view>

// The field delimiters that quillet-crf reads and writes: the comma of
// RFC 4180, the semicolon that spreadsheets write where the decimal
// separator is a comma, and the tab of cells copied out of a spreadsheet.
namespace CsvDelimiter {

inline constexpr char Comma = ',';
inline constexpr char Semicolon = ';';
inline constexpr char Tab = '\t';

// In the order in which they are tried and named.
inline constexpr std::array<char, 3> All = {Comma, Semicolon, Tab};

inline constexpr bool isKnown(char c)
{
    return c == Comma || c == Semicolon || c == Tab;
}

// "comma", "semicolon" or "tab"; empty for any other byte.
inline constexpr std::string_view nameOf(char delimiter)
{
    switch (delimiter) {
    case Comma:
        return "comma";
    case Semicolon:
        return "semicolon";
    case Tab:
        return "tab";
    default:
        return {};
    }
}

} // namespace CsvDelimiter
