#pragma once

#include <optional>
#include <string>
#include <string_view>

// Properties that the readers of Quillet's inputs keep for any input at all.
// Each check returns a description of the first property the input breaks,
// or nothing. The fuzz targets abort on a description; the robustness tests
// run the same checks over the seed corpus and every input a fuzzer found.
namespace ReaderProperties {

// The ".crf" reader:
// - it reports as many codes as reached the code list, never more than the
//   file has lines, and stops (if it stops) at one of the file's lines;
// - reading the bytes in pieces, as a file read in blocks gives them, ends
//   the same way with the same list as reading them whole;
// - a file it reads cleanly, written again by the writer, reads back
//   cleanly to the same name and codes, and writing that gives the same
//   bytes (14 + 9n lines for n codes);
// - such a code list, exported as CSV with a comma, a semicolon or a tab,
//   is taken by import with all three or with none, and gives the same
//   codes when taken.
std::optional<std::string> checkCrfReader(std::string_view bytes);

// The CSV import of quillet-crf, with the delimiter it finds and with each
// of the comma, semicolon and tab forced:
// - it refuses at one of the text's lines, with a reason, or takes at most
//   one code per line of the text;
// - a text it takes with the delimiter found, exported again as CSV,
//   imports to the same codes, and exporting those gives the same text;
//   exported with a semicolon or a tab, it imports to the same codes too;
// - the same codes are taken with one of the delimiters forced;
// - codes taken with a delimiter forced, exported with it and imported with
//   it forced, are the same codes;
// - the codes it takes, written as a ".crf" file, read back cleanly to the
//   same codes.
std::optional<std::string> checkCsvImport(std::string_view bytes);

// The recovery journal's reader, on any bytes:
// - a journal it can restore from has its readable part within the bytes,
//   and drops a tail exactly when bytes follow that part;
// - the readable part alone reads as the same list, records and status,
//   with nothing dropped;
// - the list it restores, written as a fresh journal, reads back the same.
std::optional<std::string> checkRecoveryJournal(std::string_view bytes);

} // namespace ReaderProperties
