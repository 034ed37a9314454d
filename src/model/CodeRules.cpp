/*
 * Tests and normalises the texts of a code list against what its file can hold. firstFileFault
 * walks a list and hands each text to fileFault, which runs a shortcut through shortcutFromFile
 * and compares the result; faultMessage turns the fault found into words for the user. Only
 * FirstOccurrences keeps state between calls.
 */
#include "CodeRules.h"

#include "CodeList.h"

#include <algorithm>

namespace CodeRules {

std::size_t FirstOccurrences::add(const std::string &code, std::size_t position)
{
    // try_emplace leaves an existing entry alone, so later repeats still report the first place:
    // one code added at 3, 7 and 9 returns NotFound, 3 and 3.
    const auto [it, isNew] = m_first.try_emplace(code, position);
    return isNew ? NotFound : it->second;
}

std::string cutShortcut(std::string_view shortcut)
{
    return std::string(shortcut.substr(0, MaxShortcutLength));
}

std::string shortcutFromFile(std::string_view field)
{
    std::string shortcut;
    shortcutFromFile(field, shortcut);
    return shortcut;
}

// `field` must not view `out`, which is cleared before the first byte is read. The field " 1,23"
// gives "12": blank and comma are skipped, and the loop stops at the second kept byte.
void shortcutFromFile(std::string_view field, std::string &out)
{
    out.clear();
    for (const char c : field) {
        if (c == ' ' || c == '\t' || c == ',')
            continue;
        out += c;
        if (out.size() == MaxShortcutLength)
            break;
    }
}

bool isTypedShortcut(std::string_view shortcut)
{
    // An empty shortcut passes, since all_of is true for an empty range.
    return shortcut.size() <= MaxShortcutLength && std::all_of(shortcut.begin(), shortcut.end(), isShortcutCharacter);
}

std::string attributeLabel(int k)
{
    return "Info " + std::to_string(k);
}

std::string attributeFileName(int k)
{
    return "Info" + std::to_string(k);
}

namespace {

bool isBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

bool holdsLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Whether a double quote in `text` is followed, past blanks and tabs, by a
// comma: the reader would take it for the end of the quoted value.
bool holdsClosingQuote(std::string_view text)
{
    // Each quote is tried in turn: in `a" ,b` the quote at 1 is followed by a blank, then the
    // comma at 3, so the answer is true. A quote with only blanks after it does not count.
    for (std::size_t pos = text.find('"'); pos != std::string_view::npos; pos = text.find('"', pos + 1)) {
        std::size_t next = pos + 1;
        while (next < text.size() && isBlankOrTab(text[next]))
            ++next;
        if (next < text.size() && text[next] == ',')
            return true;
    }
    return false;
}

} // namespace

TextFault fileFault(TextField field, std::string_view text)
{
    // Tested first and for every field: shortcutFromFile keeps CR and LF, so a shortcut "1" plus
    // LF would pass the comparison below.
    if (holdsLineBreak(text))
        return TextFault::LineBreak;
    switch (field) {
    case TextField::Code:
    case TextField::Default:
        return holdsClosingQuote(text) ? TextFault::QuoteBeforeComma : TextFault::None;
    case TextField::Shortcut:
        // "1 2" and "123" both read back as "12" and are refused; letters such as "ab" pass here,
        // though isTypedShortcut turns them down.
        return shortcutFromFile(text) == text ? TextFault::None : TextFault::ShortcutNotKept;
    case TextField::Name:
        break;
    }
    return TextFault::None;
}

std::string faultMessage(TextFault fault)
{
    switch (fault) {
    case TextFault::None:
        break;
    case TextFault::LineBreak:
        return "A code list file cannot hold a line break!";
    case TextFault::QuoteBeforeComma:
        return "A code list file cannot hold a double quote followed by a comma!";
    case TextFault::ShortcutNotKept:
        return "A shortcut holds at most two characters, and no blank, tab or comma!";
    }
    return {};
}

std::optional<ListTextFault> firstFileFault(const CodeList &list)
{
    if (const TextFault fault = fileFault(TextField::Name, list.name); fault != TextFault::None)
        return ListTextFault{TextField::Name, NotFound, 0, fault};
    // Records are finished one at a time, so a bad default value in record 0 is reported before a
    // bad code in record 1.
    for (std::size_t i = 0; i < list.count(); ++i) {
        const CodeData &record = list.recordAt(i);
        if (const TextFault fault = fileFault(TextField::Code, record.Code); fault != TextFault::None)
            return ListTextFault{TextField::Code, i, 0, fault};
        if (const TextFault fault = fileFault(TextField::Shortcut, record.Shortcut); fault != TextFault::None)
            return ListTextFault{TextField::Shortcut, i, 0, fault};
        for (int k = 1; k <= AttributeCount; ++k) {
            if (const TextFault fault = fileFault(TextField::Default, record.defaultValue(k));
                fault != TextFault::None)
                return ListTextFault{TextField::Default, i, k, fault};
        }
    }
    return std::nullopt;
}

} // namespace CodeRules
