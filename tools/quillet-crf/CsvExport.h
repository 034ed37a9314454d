#pragma once

#include <string>

class CodeList;

// The codes of a list as CSV text: the header line
// "Code,Shortcut,Info1,...,Info8", then one line per code in list order.
// Values are passed through byte for byte, quoted where RFC 4180 asks for it.
std::string exportCsv(const CodeList &list);
