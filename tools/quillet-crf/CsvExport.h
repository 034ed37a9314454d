#pragma once

#include <functional>
#include <string>
#include <string_view>

class CodeList;

// The codes of a list as CSV text: the header line
// "Code,Shortcut,Info1,...,Info8", then one line per code in list order.
// Values are passed through byte for byte, quoted where RFC 4180 asks for it.
std::string exportCsv(const CodeList &list);

// The same text handed to `write` in pieces of whole lines, each of a few
// hundred kilobytes at most unless a single line is longer, so that a large
// list is never held twice.
void exportCsv(const CodeList &list, const std::function<void(std::string_view)> &write);
