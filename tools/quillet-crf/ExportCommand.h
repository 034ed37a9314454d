#pragma once

#include <iosfwd>
#include <optional>
#include <string>

// quillet-crf export FILE.crf [-o OUT.csv]: the codes read from the file (all
// read before a stop, too) as CSV, written to OUT.csv, replacing it only once
// every byte is written, or else to `out`. Returns the exit status.
int runExport(const std::string &path, const std::optional<std::string> &outputPath, std::ostream &out,
              std::ostream &err);
