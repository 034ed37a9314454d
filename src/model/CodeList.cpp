#include "CodeList.h"

#include <utility>

void CodeList::clearCodes()
{
    m_codes.clear();
    m_firstIndex.clear();
    m_lastFound = npos;
}

void CodeList::reserve(std::size_t count)
{
    m_codes.reserve(count);
    m_firstIndex.reserve(count);
}

std::size_t CodeList::appendCode(std::string_view code, std::string_view shortcut)
{
    // The record is made before the array grows, which may move the texts
    // that `code` and `shortcut` view.
    CodeData record;
    record.Code.assign(code);
    record.Shortcut.assign(shortcut);
    const std::size_t index = m_codes.size();
    m_codes.push_back(std::move(record));
    m_firstIndex.add(m_codes, index);
    return index;
}

void CodeList::updateCode(std::size_t index, std::string_view code, std::string_view shortcut)
{
    CodeData &record = m_codes[index];
    if (record.Code != code) {
        m_lastFound = npos;
        // The old code may now first appear further down the list.
        m_firstIndex.remove(m_codes, index);
        record.Code.assign(code);
        m_firstIndex.add(m_codes, index);
    }
    record.Shortcut.assign(shortcut);
}

bool CodeList::setDefault(std::string_view code, int k, std::string_view value)
{
    if (k < 1 || k > CodeData::AttributeCount)
        return false;
    if (m_lastFound == npos || m_codes[m_lastFound].Code != code)
        m_lastFound = findFirst(code);
    if (m_lastFound == npos)
        return false;
    m_codes[m_lastFound].defaultValue(k).assign(value);
    return true;
}

std::size_t CodeList::findFirst(std::string_view code) const
{
    return m_firstIndex.find(m_codes, code);
}
