#pragma once

#include <optional>
#include <string>
#include <string_view>

// The compact store that `quillet-crf export` reads a file into, against
// the code list that File Open reads it into, for any input at all.
namespace CompactExportProperties {

// - reading `bytes` into the compact store ends the same way, at the same
//   line, as reading them into a code list, with as many codes;
// - the CSV text exported from the store, with a comma, a semicolon and a
//   tab, is byte for byte the text exported from the code list.
// Returns a description of the first property the input breaks, or nothing.
std::optional<std::string> checkCompactExport(std::string_view bytes);

} // namespace CompactExportProperties
