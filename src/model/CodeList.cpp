#include "CodeList.h"

void CodeList::clearCodes()
{
    m_codes.clear();
    m_firstIndex.clear();
}

std::size_t CodeList::appendCode(const std::string &code, const std::string &shortcut)
{
    CodeData record;
    record.Code = code;
    record.Shortcut = shortcut;
    const std::size_t index = m_codes.size();
    m_codes.push_back(std::move(record));
    m_firstIndex.try_emplace(code, index);
    return index;
}

void CodeList::updateCode(std::size_t index, const std::string &code, const std::string &shortcut)
{
    CodeData &record = m_codes[index];
    if (record.Code != code) {
        // The old code may now first appear further down the list.
        const auto old = m_firstIndex.find(record.Code);
        if (old != m_firstIndex.end() && old->second == index) {
            std::size_t next = npos;
            for (std::size_t i = index + 1; i < m_codes.size(); ++i) {
                if (m_codes[i].Code == record.Code) {
                    next = i;
                    break;
                }
            }
            if (next == npos)
                m_firstIndex.erase(old);
            else
                old->second = next;
        }
        const auto [it, inserted] = m_firstIndex.try_emplace(code, index);
        if (!inserted && it->second > index)
            it->second = index;
        record.Code = code;
    }
    record.Shortcut = shortcut;
}

bool CodeList::setDefault(const std::string &code, int k, const std::string &value)
{
    if (k < 1 || k > CodeData::AttributeCount)
        return false;
    const std::size_t index = findFirst(code);
    if (index == npos)
        return false;
    m_codes[index].defaultValue(k) = value;
    return true;
}

std::size_t CodeList::findFirst(const std::string &code) const
{
    const auto it = m_firstIndex.find(code);
    return it == m_firstIndex.end() ? npos : it->second;
}
