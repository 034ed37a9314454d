#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// `quillet --help` and `quillet --version` answer on standard output and
// end, without starting the editor. Returns the exit status when
// `arguments` (the program's, its own name first) ask for either: 0, or 1
// when the answer could not be written (said on `err`). Returns nothing
// when the editor is to start.
std::optional<int> answerInformationRequest(const std::vector<std::string> &arguments, std::ostream &out,
                                            std::ostream &err);
