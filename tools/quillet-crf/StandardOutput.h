#pragma once

#include <iosfwd>

// Ends a command's output on `out` (standard output): flushes it, and when
// any of it could not be written (a full disk, a closed output), says so on
// `err` ("standard output: cannot be written") and returns
// ExitStatus::Failed in place of `status`.
int finishStandardOutput(std::ostream &out, std::ostream &err, int status);
