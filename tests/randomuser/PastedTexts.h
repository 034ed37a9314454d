#pragma once

// Texts a user pastes: what a spreadsheet or another program puts on the
// clipboard, with line breaks, tabs, quotes followed by commas, semicolons
// and characters beyond ASCII, some of which no Western code page holds.

#include <random>
#include <string>

// A text in UTF-8.
std::string pastedText(std::mt19937_64 &random);
