#pragma once

#include <optional>
#include <string>

// Reads a whole file. Returns nothing when it cannot be opened or read.
std::optional<std::string> readFileBytes(const std::string &path);

// Writes `bytes` to `path` so that a failure never leaves a half-written file
// in place of the previous one: the bytes go to a temporary file beside the
// target, which replaces the target only once everything is written.
// Returns an error description, or nothing on success. No temporary file is
// left behind in either case.
std::optional<std::string> saveFileAtomically(const std::string &path, const std::string &bytes);
