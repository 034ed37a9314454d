#pragma once

#include "CrfReadResult.h"

#include <optional>

#include <functional>
#include <string>
#include <vector>

class CodeList;
class CrfStreamSink;

// What loading a ".crf" file gave.
struct CrfLoadResult
{
    // Whether the file could be opened and read at all. When it could not,
    // nothing else is set and the code list is as it was.
    bool opened = false;
    // How the reading ended ("File is broken!", ...), with its line.
    CrfReadResult reading;
    // The values of the file's NAME lines, in file order. The code list's
    // name is the last of them; a file without one keeps the previous name.
    std::vector<std::string> names;

    bool complete() const { return opened && reading.complete(); }
};

// Loads the ".crf" file at `path` into `list` as File Open does: the codes
// are replaced by the file's, in file order, with their default values; a
// NAME line replaces the name; the author stays. The list keeps what was
// read before a stop. Its file path becomes `path` when the whole file was
// read, and empty otherwise, so that a list read only in part is never
// saved over its file unasked. The codes are read beside the list, which is
// replaced only once the file has been read: `beforeReplacing`, when given,
// is called just before, and not at all when the file cannot be read.
CrfLoadResult loadCrfFile(const std::string &path, CodeList &list,
                          const std::function<void()> &beforeReplacing = {});

// Reads the ".crf" file at `path` through `sink`, block by block, keeping
// no more of it than the line a block ends in. Nothing when the file cannot
// be opened or read.
std::optional<CrfReadResult> streamCrfFile(const std::string &path, CrfStreamSink &sink);
