/*
 * Puts a fuzzed text into one field of a three-record list and holds the verdict of
 * CodeRules::firstFileFault against a real write and read of that list. checkTextRule picks the
 * field, checkText builds the list, and checkList makes the comparison. An empty result means that
 * the rule and the round trip agree.
 */
#include "TextRuleProperties.h"

#include "CodeListComparison.h"

#include <CodeList.h>
#include <CrfReadResult.h>
#include <CrfStreamReader.h>
#include <CrfWriter.h>

namespace TextRuleProperties {

namespace {

const char *fieldName(CodeRules::TextField field)
{
    switch (field) {
    case CodeRules::TextField::Code:
        return "code";
    case CodeRules::TextField::Shortcut:
        return "shortcut";
    case CodeRules::TextField::Default:
        return "default value";
    case CodeRules::TextField::Name:
        return "name";
    }
    return "?";
}

} // namespace

std::optional<std::string> checkList(const CodeList &list)
{
    const std::optional<CodeRules::ListTextFault> fault = CodeRules::firstFileFault(list);
    const std::string written = writeCrf(list);
    CodeList read;
    CodeListStreamSink sink(read);
    const CrfReadResult result = CrfStreamReader(sink).finish(written);
    const std::optional<std::string> difference = firstDifference(list, read);
    const bool same = result.complete() && !difference;
    if (fault) {
        // For a refused list, either a complaint from the reader or a difference in what was read
        // bears the rule out; only both being absent breaks the property.
        if (same)
            return std::string("the rule refuses a ") + fieldName(fault->field) + " (\""
                + CodeRules::faultMessage(fault->fault) + "\") that the file carries back unchanged";
        return std::nullopt;
    }
    if (!result.complete())
        return "a list the rule takes does not read back cleanly: \"" + result.message() + "\" at line "
            + std::to_string(result.line);
    if (difference)
        return "a list the rule takes reads back differently: " + *difference;
    if (writeCrf(read) != written)
        return "a list the rule takes, read back and written again, gives other bytes";
    return std::nullopt;
}

std::optional<std::string> checkText(CodeRules::TextField field, std::string_view text)
{
    CodeList list;
    list.name = field == CodeRules::TextField::Name ? std::string(text) : "List";
    const std::string code = field == CodeRules::TextField::Code ? std::string(text) : "Middle";
    // Codes around the middle one that differ from it.
    const std::string before = code == "First" ? "First1" : "First";
    // With the text "Last" as the code, the three codes are "First", "Last" and "Last1", so none
    // repeats, as checkList requires.
    const std::string after = code == "Last" ? "Last1" : "Last";
    list.appendCode(before, "1");
    list.appendCode(code, field == CodeRules::TextField::Shortcut ? text : "2");
    list.appendCode(after, "3");
    for (int k = 1; k <= CodeData::AttributeCount; ++k) {
        // Filled defaults on both sides of the middle record let a text that spills into a
        // neighbour show up as a difference.
        list.setDefaultAt(0, k, "before");
        list.setDefaultAt(1, k, field == CodeRules::TextField::Default ? text : "");
        list.setDefaultAt(2, k, "after");
    }
    return checkList(list);
}

std::optional<std::string> checkTextRule(std::string_view bytes)
{
    if (bytes.empty())
        return std::nullopt;
    constexpr CodeRules::TextField Fields[] = {CodeRules::TextField::Code, CodeRules::TextField::Shortcut,
                                               CodeRules::TextField::Default, CodeRules::TextField::Name};
    // The cast keeps the index in range: as a signed char, byte 0xFF would give -1 % 4 = -1, but
    // as 255 it gives 3, the name.
    const CodeRules::TextField field = Fields[static_cast<unsigned char>(bytes.front()) % 4];
    return checkText(field, bytes.substr(1));
}

} // namespace TextRuleProperties
