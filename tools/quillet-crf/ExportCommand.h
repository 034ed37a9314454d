#pragma once

#include <iosfwd>
#include <optional>
#include <string>

// quillet-crf export FILE.crf [-o OUT.csv] [--delimiter D]: the codes read
// from the file (all read before a stop, too) as CSV with `delimiter` between
// the fields, written to OUT.csv, replacing it only once every byte is
// written, or else to `out`. Returns the exit status.
int runExport(const std::string &path, const std::optional<std::string> &outputPath, char delimiter,
              std::ostream &out, std::ostream &err);
