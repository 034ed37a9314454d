#pragma once

// Exit statuses of quillet-crf.
namespace ExitStatus {
// The whole file was read; every output was written.
inline constexpr int Clean = 0;
// Reading stopped at an error, import refused its CSV, or an output could not be written.
inline constexpr int Failed = 1;
// An input file cannot be opened, or the arguments are wrong.
inline constexpr int Unusable = 2;
} // namespace ExitStatus
