#pragma once

#include <string>

// One code of a code list: the code itself, its two-digit shortcut and the
// default values of its eight attributes ("Info 1" to "Info 8").
// Every text is a byte string in the system's 8-bit encoding, kept exactly.
struct CodeData
{
    std::string Code;
    std::string Shortcut;
    std::string Default1;
    std::string Default2;
    std::string Default3;
    std::string Default4;
    std::string Default5;
    std::string Default6;
    std::string Default7;
    std::string Default8;

    static constexpr int AttributeCount = 8;

    // Default value of attribute k, 1 <= k <= 8.
    const std::string &defaultValue(int k) const;
    std::string &defaultValue(int k);

    friend bool operator==(const CodeData &, const CodeData &) = default;
};
