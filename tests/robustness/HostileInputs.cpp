/*
 * Builds test inputs and test names from the arguments alone, so a test can call a builder again
 * to get its expected value instead of keeping a copy.
 */
#include "HostileInputs.h"

#include <cctype>
#include <cstdio>
#include <random>
#include <string_view>

namespace HostileInputs {

std::string randomBytes(std::size_t size, std::uint32_t seed)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; i += 4) {
        std::uint32_t word = generator();
        // Takes each word's low byte first by shifting, whatever the machine's byte order. The
        // check against size cuts the last word: size 6 uses four bytes, then two.
        for (std::size_t j = i; j < i + 4 && j < size; ++j, word >>= 8)
            bytes[j] = static_cast<char>(word & 0xFF);
    }
    return bytes;
}

std::string codesSectionStart(const std::string &name)
{
    return "DEFINITIONS\r\n\tCODELIST\r\n\t\tNAME\t\"" + name + "\"\r\n\t\tCODES(Code, Name, OBJTYPE, Shortcut)\r\n";
}

CodeList manyCodes(std::size_t count)
{
    CodeList list;
    list.name = "Many";
    char code[32];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(code, sizeof code, "C%07zu", i);
        list.appendCode(code, std::to_string(i % 100));
        // The attribute number runs from 1 to 8 and starts again: code 9 gets attribute 2.
        list.setDefault(code, 1 + static_cast<int>(i % 8), "value " + std::to_string(i));
    }
    return list;
}

std::string longValue(std::size_t size)
{
    constexpr std::string_view Pattern = "abc, def;\tgh\xE9\xFF ";
    std::string value;
    value.reserve(size);
    while (value.size() + Pattern.size() <= size)
        value += Pattern;
    // Fills what a whole 15-byte pattern would overrun: size 40 gives two patterns and ten 'z'.
    value.append(size - value.size(), 'z');
    return value;
}

std::string caseTestName(const char *description)
{
    std::string name;
    bool wordStart = true;
    for (const char *c = description; *c; ++c) {
        // std::isalnum is undefined for a negative char.
        const auto byte = static_cast<unsigned char>(*c);
        if (!std::isalnum(byte)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(byte)) : *c;
        wordStart = false;
    }
    return name;
}

} // namespace HostileInputs
