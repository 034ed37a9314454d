/*
 * Turns random numbers into input texts. next rolls once for the kind of text, then builds it with
 * word and pick. Each draw advances the caller's generator, which is held by reference and must
 * outlive the object.
 */
#include "RandomTexts.h"

#include <cstring>
#include <iterator>

namespace {

const char *const Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
const char *const LettersAndDigits = "ABCDEFGHKMNPRSTXYZabcdkmnrstxz0123456789";
const char *const Digits = "0123456789";

// Pieces that the file format or the table treat specially.
const char *const Awkward[] = {" ", "  ", "a b", " x", "y ", ",", "a,b", "\"", "\"q\"", "'", ";", "a;b"};
// Letters beyond ASCII, one to three bytes in UTF-8.
const char *const Foreign[] = {"\xC3\xA9", "\xC3\x9F", "\xC3\xBC", "\xC3\xB8", "\xD0\x96", "\xE4\xB8\xAD", "\xE2\x82\xAC"};

}

// Gives 0 to choices - 1. choices must be at least 1, since 0 - 1 wraps to the largest
// std::size_t.
std::size_t RandomTexts::pick(std::size_t choices)
{
    return std::uniform_int_distribution<std::size_t>(0, choices - 1)(m_random);
}

std::string RandomTexts::word(const char *alphabet, std::size_t minLength, std::size_t maxLength)
{
    const std::size_t size = std::strlen(alphabet);
    std::string text;
    // Both lengths are included: for 1 and 4 this is 1 + pick(4), so 1 to 4 characters.
    for (std::size_t n = minLength + pick(maxLength - minLength + 1); n > 0; --n)
        text += alphabet[pick(size)];
    return text;
}

std::string RandomTexts::next(const std::vector<std::string> &codes)
{
    const std::size_t roll = pick(100);
    // The limits add up, so their order matters: 22 in 100 texts repeat a code, the next 23 are
    // short words. With no codes, rolls below 22 fall through and make words as well, 45 in 100.
    if (roll < 22 && !codes.empty())
        return codes[pick(codes.size())];
    if (roll < 45)
        return word(LettersAndDigits, 1, 5);
    if (roll < 60)
        return word(Digits, 1, 4);
    if (roll < 68)
        return Awkward[pick(std::size(Awkward))];
    if (roll < 78)
        return word(Letters, 0, 2) + Foreign[pick(std::size(Foreign))] + word(Letters, 0, 1);
    if (roll < 86)
        return std::string();
    // Mixed: a word with an awkward or foreign piece inside.
    std::string text = word(Letters, 1, 3);
    text += pick(2) ? Awkward[pick(std::size(Awkward))] : Foreign[pick(std::size(Foreign))];
    return text + word(LettersAndDigits, 0, 2);
}
