#pragma once

#include <optional>
#include <string>

class CodeList;

// The first difference between two code lists' names and records, in words,
// or nothing when they are the same.
std::optional<std::string> firstDifference(const CodeList &expected, const CodeList &actual);
