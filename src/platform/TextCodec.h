#pragma once

#include <QString>

#include <cstddef>
#include <string>

// Converts between the byte strings of the code list and screen text, using
// the system's 8-bit encoding (UTF-8 on Linux).
namespace TextCodec {
QString toScreen(const std::string &bytes);
std::string fromScreen(const QString &text);

// Text to paint for a cell or a tree node: the whole text when it is of a
// size a screen can show, else its beginning followed by an ellipsis. Qt
// lays out the whole of a text to paint it, so an unbounded code read from a
// file would make every repaint take seconds.
QString toDisplay(const std::string &bytes);
inline constexpr std::size_t DisplayLimit = 1024;
}
