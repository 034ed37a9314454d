#pragma once

#include "CsvDelimiter.h"

#include <functional>
#include <string>
#include <string_view>

class CodeList;
class CompactCodeList;

// The codes of a list as CSV text: the header line
// "Code,Shortcut,Info1,...,Info8", then one line per code in list order.
// Values are passed through byte for byte, quoted where RFC 4180 asks for it.
// Another delimiter than the comma (a semicolon or a tab) takes the comma's
// place between the fields and in the quoting rules.
std::string exportCsv(const CodeList &list, char delimiter = CsvDelimiter::Comma);

// The same text handed to `write` in pieces of whole lines, each of a few
// hundred kilobytes at most unless a single line is longer, so that a large
// list is never held twice.
void exportCsv(const CodeList &list, char delimiter, const std::function<void(std::string_view)> &write);

// The same pieces for the codes of a compact store, which export reads a
// file into: the same bytes as for the code list read from that file.
void exportCsv(const CompactCodeList &store, char delimiter, const std::function<void(std::string_view)> &write);
