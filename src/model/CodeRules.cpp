#include "CodeRules.h"

#include <algorithm>

namespace CodeRules {

std::size_t FirstOccurrences::add(const std::string &code, std::size_t position)
{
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

} // namespace CodeRules
