#pragma once

#include <iosfwd>
#include <optional>
#include <string>

// quillet-crf import IN.csv -o OUT.crf [--name NAME] [--delimiter D]: writes
// the codes of the CSV file as the editor's Save writes them, with NAME as
// the code list name, its fields separated by `delimiter` or, without one,
// as importCsv finds. A refused CSV ("IN.csv:LINE: REASON" on `err`) writes
// nothing; OUT.crf is replaced only once every byte is written. Returns the
// exit status.
int runImport(const std::string &inputPath, const std::string &outputPath, const std::string &name,
              std::optional<char> delimiter, std::ostream &err);
