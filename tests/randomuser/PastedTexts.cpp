#include "PastedTexts.h"

#include <iterator>

namespace {

const char *const Pieces[] = {
    "oak", "OAK", "7", "12", " ", "\t", ";", ",", "\"", "\",", "\" ,", "x\",y", "\"q\"",
    "\r\n", "\n", "\r",                                    // a copied cell ends with CR LF
    "\xC3\xBC", "\xC3\x9F", "\xE2\x82\xAC",               // ü ß €: Windows-1252 holds them
    "\xCE\xA9", "\xD1\x89", "\xC4\x8F", "\xE4\xB8\xAD",  // Ω щ ď 中: it does not
    "\xF0\x9F\x8C\xB3",                                   // a tree, beyond the 16-bit range
};

}

std::string pastedText(std::mt19937_64 &random)
{
    std::uniform_int_distribution<std::size_t> length(1, 5);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(Pieces) - 1);
    std::string text;
    for (std::size_t n = length(random); n > 0; --n)
        text += Pieces[piece(random)];
    return text;
}
