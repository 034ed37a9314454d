#pragma once

#include <iosfwd>
#include <string>

// quillet-crf check FILE.crf: reads the file as File Open does and prints
// "name: NAME" and "codes: N" on `out`. Returns the exit status.
int runCheck(const std::string &path, std::ostream &out, std::ostream &err);
