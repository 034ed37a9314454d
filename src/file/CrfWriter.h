#pragma once

#include <string>

class CodeList;

// Writes a code list as a ".crf" file, byte for byte in the instrument's
// fixed layout: CR LF line ends, tab indentation, values unchanged.
// The result has 14 + 9n lines for n codes.
std::string writeCrf(const CodeList &list);
