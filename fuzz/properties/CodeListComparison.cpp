/*
 * Puts the first mismatch between two code lists into words that a failure message can carry.
 * Names are compared first, then the records at the indexes both lists have, and the counts last,
 * so a record missing from the middle usually shows up as differing contents rather than as a
 * shorter list. The difference helpers return nothing for equal values, and the first description
 * ends the comparison.
 */
#include "CodeListComparison.h"

#include <CodeList.h>

#include <algorithm>

namespace {

// A byte string shown with its unprintable bytes as \xNN.
std::string shown(const std::string &text)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string result = "\"";
    for (const char c : text) {
        // Unsigned, since a negative char would index Digits out of range below.
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped as well, so that text holding the four characters \x0A is not
        // taken for a line feed, which is shown that way: 10 >> 4 picks 0 and 10 & 15 picks A.
        if (byte >= 32 && byte < 127 && c != '\\') {
            result += c;
        } else {
            result += "\\x";
            result += Digits[byte >> 4];
            result += Digits[byte & 15];
        }
    }
    return result + '"';
}

std::optional<std::string> fieldDifference(std::size_t index, const char *field, const std::string &expected,
                                           const std::string &actual)
{
    if (expected == actual)
        return std::nullopt;
    return "record " + std::to_string(index) + " " + field + ": expected " + shown(expected) + ", got "
        + shown(actual);
}

std::optional<std::string> recordDifference(std::size_t index, const CodeData &expected, const CodeData &actual)
{
    if (auto difference = fieldDifference(index, "Code", expected.Code, actual.Code))
        return difference;
    if (auto difference = fieldDifference(index, "Shortcut", expected.Shortcut, actual.Shortcut))
        return difference;
    static constexpr const char *Names[] = {"Default1", "Default2", "Default3", "Default4",
                                            "Default5", "Default6", "Default7", "Default8"};
    // defaultValue counts from 1 and Names from 0; Names needs an entry for every k up to
    // AttributeCount.
    for (int k = 1; k <= CodeData::AttributeCount; ++k) {
        if (auto difference = fieldDifference(index, Names[k - 1], expected.defaultValue(k), actual.defaultValue(k)))
            return difference;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> firstDifference(const CodeList &expected, const CodeList &actual)
{
    if (expected.name != actual.name)
        return "name: expected " + shown(expected.name) + ", got " + shown(actual.name);
    const std::size_t common = std::min(expected.count(), actual.count());
    for (std::size_t i = 0; i < common; ++i) {
        if (auto difference = recordDifference(i, expected.recordAt(i), actual.recordAt(i)))
            return difference;
    }
    if (expected.count() != actual.count())
        return "expected " + std::to_string(expected.count()) + " codes, got " + std::to_string(actual.count());
    return std::nullopt;
}
