#pragma once

#include "CodeRules.h"
#include "ListEncoding.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <string>

// Converts between the byte strings of the code list and screen text, in the
// encoding of the list being edited. The list's owner tells it that
// encoding (setListEncoding) whenever it changes; until then it is the
// encoding of a new list. Bytes shown and taken back unchanged stay the
// same bytes; a character the encoding cannot hold is refused, never
// replaced.
namespace TextCodec {

void setListEncoding(const ListEncoding &encoding);
const ListEncoding &listEncoding();

QString toScreen(const std::string &bytes);
QString toScreen(const std::string &bytes, const ListEncoding &encoding);

// Screen text turned into the bytes of an encoding.
struct Encoded
{
    std::string bytes;
    // The first character the encoding cannot hold; nothing may be stored.
    std::optional<char32_t> refused;
    // The message refusing it, naming the character and the encoding.
    QString refusal;
};
Encoded encode(const QString &text);
Encoded encode(const QString &text, const ListEncoding &encoding);
// The same for a text that goes into `field` of the list: refused as well
// when the list's file cannot carry it (CodeRules::fileFault).
Encoded encodeField(const QString &text, CodeRules::TextField field, const ListEncoding &encoding);

// Text to paint for a cell or a tree node: the whole text when it is of a
// size a screen can show, else its beginning followed by an ellipsis. Qt
// lays out the whole of a text to paint it, so an unbounded code read from a
// file would make every repaint take seconds.
QString toDisplay(const std::string &bytes);
inline constexpr std::size_t DisplayLimit = 1024;
}
