#pragma once

#include <cstddef>

// The position of what is not there: a code not in the list, a record that
// no row shows, a line that was not read.
inline constexpr std::size_t NotFound = static_cast<std::size_t>(-1);
