#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class CodeList;

// Why a CSV text was refused, and the line where the offending record starts.
struct CsvImportRefusal
{
    std::size_t line = 0;
    std::string reason;
};

// Appends the codes of a CSV text to `list`, in row order.
//
// The fields are separated by a comma, a semicolon or a tab:
// - the one given as `delimiter`;
// - else the one a first line "sep=X" names (X one byte; that line, after
//   the byte-order mark if there is one, is skipped either way);
// - else the one the header holds outside double quotes: the comma when it
//   holds none of the three, the one it holds when it holds one, and when it
//   holds several, the one that splits it into known column names.
//
// The first record is the header. Its fields name the columns, each one of
// "Code", "Shortcut", "Info1" to "Info8" (exact, in any order, each at most
// once); a column that is not named gives empty values. Every later record
// is one code. The text is refused for:
// - a "sep=" line naming another byte than the comma, semicolon or tab;
// - a header that holds several delimiters and is split into known column
//   names by none of them, or by more than one;
// - no header line, an unknown or repeated column name;
// - a row with more fields than the header (fewer: the rest are empty);
// - a value holding CR or LF;
// - an empty code (an empty line is a row with one empty field, and so an
//   empty code where the header names the Code column first);
// - a code that an earlier row already has (exact comparison);
// - a shortcut that is not empty or one or two digits 0-9;
// - malformed CSV (see CsvReader).
// The first refusal in text order is returned; `list` must then be dropped.
std::optional<CsvImportRefusal> importCsv(std::string_view text, CodeList &list,
                                          std::optional<char> delimiter = std::nullopt);
