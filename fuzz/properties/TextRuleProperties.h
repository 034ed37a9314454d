#pragma once

#include <CodeRules.h>

#include <optional>
#include <string>
#include <string_view>

class CodeList;

// The rule for what a ".crf" file can carry (CodeRules::fileFault), checked
// against the writer and the reader themselves. Each check returns a
// description of the first broken property, or nothing.
namespace TextRuleProperties {

// A list whose texts all pass the rule is written and read back cleanly to
// the same name and records, byte for byte, and writing it again gives the
// same bytes. A list with a text the rule refuses does not come back the
// same. `list` must hold no repeated code.
std::optional<std::string> checkList(const CodeList &list);

// checkList on a list of three codes holding `text` in `field` of its
// middle record (or as its name).
std::optional<std::string> checkText(CodeRules::TextField field, std::string_view text);

// The fuzz target's input: the first byte picks the field, the rest is the
// text; an empty input checks nothing.
std::optional<std::string> checkTextRule(std::string_view bytes);

} // namespace TextRuleProperties
