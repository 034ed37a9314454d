#pragma once

#include <CrfReadResult.h>

#include <iosfwd>
#include <optional>
#include <string>

class CodeList;

// Reads a ".crf" file into an empty code list as the editor's File Open does.
// Reports on `err`: "FILE: Open File False!" when the file cannot be opened
// (ExitStatus::Unusable), "FILE:LINE: MESSAGE" when the reading stopped at an
// error (ExitStatus::Failed; what was read before the stop stays in `list`).
// Returns ExitStatus::Clean when the whole file was read.
int readCodeListFile(const std::string &path, CodeList &list, std::ostream &err);

// Reports how reading the ".crf" file at `path` went, as readCodeListFile
// does; nothing stands for a file that could not be opened or read.
// Returns the exit status.
int reportCrfReading(const std::string &path, const std::optional<CrfReadResult> &reading, std::ostream &err);
