#pragma once

#include <iosfwd>

// Runs quillet-crf with its arguments: parses them, runs the command named
// and returns the exit status (see ExitStatus.h). Help, version and the
// commands' results go to `out`, errors to `err`.
int runCommandLine(int argc, const char *const *argv, std::ostream &out, std::ostream &err);
