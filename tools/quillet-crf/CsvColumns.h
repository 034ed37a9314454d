#pragma once

#include <CodeData.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The columns of a code list in CSV form, in the order export writes them:
// the code, its shortcut and the default values of Info1 to Info8.
namespace CsvColumns {

inline constexpr std::size_t Count = 10;

inline constexpr std::array<std::string_view, Count> Names = {
    "Code", "Shortcut", "Info1", "Info2", "Info3", "Info4", "Info5", "Info6", "Info7", "Info8",
};

inline constexpr std::size_t CodeColumn = 0;
inline constexpr std::size_t ShortcutColumn = 1;

// Attribute number (1..8) of a column at or after FirstInfoColumn.
inline constexpr std::size_t FirstInfoColumn = 2;
inline constexpr int attributeOf(std::size_t column)
{
    return static_cast<int>(column - FirstInfoColumn) + 1;
}

// The record's value in a column.
inline std::string_view valueOf(const CodeData &record, std::size_t column)
{
    if (column == CodeColumn)
        return record.Code;
    if (column == ShortcutColumn)
        return record.Shortcut;
    return record.defaultValue(attributeOf(column));
}

} // namespace CsvColumns
