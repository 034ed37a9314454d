#pragma once

#include <CodeList.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Large and hostile inputs for the readers, the tool and the editor, made
// the same way on every run.
namespace HostileInputs {

inline constexpr std::size_t FiftyMegabytes = 50u * 1024 * 1024;
inline constexpr std::size_t TenMegabytes = 10u * 1024 * 1024;
inline constexpr std::size_t ManyCodes = 100000;

// `size` bytes from a Mersenne Twister with the given seed.
std::string randomBytes(std::size_t size, std::uint32_t seed);

// The first four lines of a code list block, up to its CODES column list
// in the writer's layout; the next line is line 5.
std::string codesSectionStart(const std::string &name);

// A list of `count` codes "C0000001"... with shortcuts and one default each.
CodeList manyCodes(std::size_t count);

// `size` bytes of a text that holds commas, semicolons, blanks, tabs and
// 8-bit bytes but no double quote, CR or LF.
std::string longValue(std::size_t size);

// A test name made from a case description: its letters and digits, each
// word starting with a capital ("code of 50 MB" gives "CodeOf50MB").
std::string caseTestName(const char *description);

} // namespace HostileInputs
