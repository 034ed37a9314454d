#pragma once

#include "FileCalls.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Reads a whole file. Returns nothing when it cannot be opened or read.
std::optional<std::string> readFileBytes(const std::string &path);

// Writes `bytes` to `path` so that a failure never leaves a half-written file
// in place of the previous one: the bytes go to a temporary file beside the
// target, which replaces the target only once everything is written.
// Returns an error description, or nothing on success. No temporary file is
// left behind in either case.
std::optional<std::string> saveFileAtomically(const std::string &path, const std::string &bytes);

std::optional<std::string> saveFileAtomically(const std::string &path, const std::string &bytes,
                                              const FileCalls &calls);

// Hands the bytes of a save to `write` piece by piece, in order. `write`
// returns false once writing has failed; the rest may then be left out.
using SavedPieces = std::function<void(const std::function<bool(std::string_view piece)> &write)>;

// saveFileAtomically for bytes made while they are written, so that they
// are never held whole.
std::optional<std::string> saveFileInPieces(const std::string &path, const SavedPieces &pieces);
std::optional<std::string> saveFileInPieces(const std::string &path, const SavedPieces &pieces,
                                            const FileCalls &calls);

// Reads the open file `fd` to its end, block by block. `take(bytes, atEnd)`
// is handed the bytes it has not taken yet (what it left of the blocks
// before, then the new block) and returns how many of them, from the start,
// it took; the rest is handed to it again in front of the next block (a
// block grows when it leaves all). At the end of the file it is handed
// what is left with `atEnd` set. It returns nothing to stop the reading.
// Returns false on a read error.
using BlockTaker = std::function<std::optional<std::size_t>(std::string_view bytes, bool atEnd)>;
bool readInBlocks(int fd, std::size_t blockSize, const BlockTaker &take);
