#pragma once

#include "CodeData.h"
#include "NotFound.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class CodeList;

// The rules about codes, shortcuts and attributes, kept in one place for the
// editor, the ".crf" reader and quillet-crf.
namespace CodeRules {

// --- codes ----------------------------------------------------------------

// Two codes are the same code when their bytes are equal: letter case
// counts, nothing is trimmed, and two empty codes are the same.
inline bool sameCode(std::string_view a, std::string_view b)
{
    return a == b;
}

// The duplicate-code check over `count` positions: whether any position
// other than `self` holds the same code as `code`. `codeAt(i)` gives the code
// at position i (a table row's "Code" cell, a record's code).
template<class CodeAt>
bool isDuplicate(std::string_view code, std::size_t self, std::size_t count, CodeAt &&codeAt)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (i != self && sameCode(codeAt(i), code))
            return true;
    }
    return false;
}

// The duplicate-code check for codes that arrive one after another, each
// with a position (a line number): remembers where each code came first.
class FirstOccurrences
{
public:
    // Notes `code` at `position`. Returns the position where the same code
    // came before, or NotFound when it is new.
    std::size_t add(const std::string &code, std::size_t position);


private:
    std::unordered_map<std::string, std::size_t> m_first;
};

// --- shortcuts ------------------------------------------------------------

// A shortcut holds at most two characters.
inline constexpr std::size_t MaxShortcutLength = 2;

// The shortcut kept of a longer text: its first two bytes.
std::string cutShortcut(std::string_view shortcut);

// A shortcut as read from a file: without blanks, tabs and commas, which a
// shortcut written unquoted cannot keep (a comma would split its line into
// one field too many), and cut to two characters.
std::string shortcutFromFile(std::string_view field);
// The same into `out`, which a reader reuses from line to line.
void shortcutFromFile(std::string_view field, std::string &out);

// Whether `c` may be typed into a shortcut: the digits 0 to 9.
inline constexpr bool isShortcutCharacter(char c)
{
    return c >= '0' && c <= '9';
}

// Whether `shortcut` could have been typed: digits only, at most two.
bool isTypedShortcut(std::string_view shortcut);

// --- attributes -------------------------------------------------------------

// The eight attributes are numbered 1 to 8.
inline constexpr int AttributeCount = CodeData::AttributeCount;

inline constexpr bool isAttributeNumber(int k)
{
    return k >= 1 && k <= AttributeCount;
}

// The name shown on screen: "Info 1" to "Info 8".
std::string attributeLabel(int k);

// The name in files: "Info1" to "Info8".
std::string attributeFileName(int k);

// --- texts a code list file can carry ----------------------------------------

// The texts of a list that its file holds. The author is not written.
enum class TextField { Code, Shortcut, Default, Name };

// Why a file cannot carry a text back as it was, or None when it can.
enum class TextFault {
    None,
    // CR or LF: the reader ends the line there.
    LineBreak,
    // A double quote followed, past any blanks and tabs, by a comma: the
    // reader ends the quoted code or default value there.
    QuoteBeforeComma,
    // A shortcut is written without quotes, and read without its blanks,
    // tabs and commas and cut to two characters.
    ShortcutNotKept,
};

// Whether the ".crf" file can carry `text` in `field`: written and read back,
// it is the same bytes. Codes and default values are written between double
// quotes, and a quoted value ends at the first double quote followed by a
// comma (past blanks and tabs); the name ends at its line's last double
// quote, so only a line break harms it; the shortcut is written bare.
TextFault fileFault(TextField field, std::string_view text);

// The message that refuses a text for `fault` (None: an empty text).
std::string faultMessage(TextFault fault);

// The first text of `list` that its file cannot carry: which field of which
// record (NotFound for the name) and why.
struct ListTextFault
{
    TextField field = TextField::Name;
    std::size_t record = NotFound;
    int attribute = 0;  // 1..8 for a default value
    TextFault fault = TextFault::None;
};
std::optional<ListTextFault> firstFileFault(const CodeList &list);

} // namespace CodeRules
