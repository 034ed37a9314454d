#pragma once

#include <cstddef>
#include <string>

class CodeList;

// Writes a code list as a ".crf" file, byte for byte in the instrument's
// fixed layout: CR LF line ends, tab indentation, values unchanged.
// The result has 14 + 9n lines for n codes.
std::string writeCrf(const CodeList &list);

// The bytes one code adds to a written file besides its texts (code,
// shortcut, defaults): its code line and its eight attribute lines. No
// written file of n codes is smaller than n times this.
std::size_t crfBytesPerCode();
