#pragma once

// Texts a user types: short words, digits, blanks, commas, quotes, letters
// beyond ASCII, nothing at all, and codes the list already has (the way to
// a repeated code).

#include <random>
#include <string>
#include <vector>

class RandomTexts
{
public:
    explicit RandomTexts(std::mt19937_64 &random) : m_random(random) {}

    // A text in UTF-8; `codes` are the codes the user can see.
    std::string next(const std::vector<std::string> &codes = {});

private:
    std::size_t pick(std::size_t choices);
    std::string word(const char *alphabet, std::size_t minLength, std::size_t maxLength);

    std::mt19937_64 &m_random;
};
