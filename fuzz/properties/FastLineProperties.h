#pragma once

#include <optional>
#include <string>
#include <string_view>

// Properties of the fast splitting of ".crf" data lines and of the reading
// that keeps nothing, for any input at all. Each check returns a
// description of the first property the input breaks, or nothing.
namespace FastLineProperties {

// - every line of `bytes` (split at CR and LF), and `bytes` taken as one
//   line, is split by each kernel of the fast path into the fields that
//   CrfLine::splitDataLine gives, or left to it;
// - the reader, with each kernel active, ends the same way with the same
//   code list as with the fast path off;
// - the counting sink that `quillet-crf check` reads through ends the same
//   way, with the same name and number of codes, as reading into a list.
std::optional<std::string> checkFastReading(std::string_view bytes);

} // namespace FastLineProperties
