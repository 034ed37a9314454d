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

void CodeList::removeCode(std::size_t index)
{
    const std::string code = m_codes[index].Code;
    m_codes.erase(m_codes.begin() + static_cast<std::ptrdiff_t>(index));
    for (auto it = m_firstIndex.begin(); it != m_firstIndex.end();) {
        if (it->second < index) {
            ++it;
        } else if (it->second > index) {
            --it->second;
            ++it;
        } else {
            it = m_firstIndex.erase(it);
        }
    }
    // The removed record may have been the first of a repeated code.
    if (m_firstIndex.count(code) == 0) {
        for (std::size_t i = index; i < m_codes.size(); ++i) {
            if (m_codes[i].Code == code) {
                m_firstIndex.emplace(code, i);
                break;
            }
        }
    }
}

void CodeList::swapWithNext(std::size_t index)
{
    CodeData &upper = m_codes[index];
    CodeData &lower = m_codes[index + 1];
    if (upper.Code != lower.Code) {
        // Nothing else of either code lies between the two places.
        auto &upperFirst = m_firstIndex[upper.Code];
        if (upperFirst == index)
            upperFirst = index + 1;
        auto &lowerFirst = m_firstIndex[lower.Code];
        if (lowerFirst == index + 1)
            lowerFirst = index;
    }
    std::swap(upper, lower);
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
