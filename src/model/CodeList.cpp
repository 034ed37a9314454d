#include "CodeList.h"

#include <utility>

namespace {

// Sets `text` to `value`. A longer text than `text` has room for gets a
// buffer of its own length, not the doubled room that growing gives: a
// list read from a file holds each text as it came.
void assignText(std::string &text, std::string_view value)
{
    if (value.size() > text.capacity())
        text = std::string(value);
    else
        text.assign(value);
}

} // namespace

void CodeList::clearCodes()
{
    m_codes.clear();
    m_firstIndex.clear();
    m_lastFound = npos;
}

void CodeList::reserve(std::size_t count)
{
    m_codes.reserve(count);
}

std::size_t CodeList::appendCode(std::string_view code, std::string_view shortcut)
{
    // The record is made before the array grows, which may move the texts
    // that `code` and `shortcut` view.
    CodeData record;
    assignText(record.Code, code);
    assignText(record.Shortcut, shortcut);
    const std::size_t index = m_codes.size();
    m_codes.push_back(std::move(record));
    return index;
}

std::size_t CodeList::appendRecord(CodeData record)
{
    const std::size_t index = m_codes.size();
    m_codes.push_back(std::move(record));
    return index;
}

void CodeList::updateCode(std::size_t index, std::string_view code, std::string_view shortcut)
{
    CodeData &record = m_codes[index];
    if (record.Code != code) {
        m_lastFound = npos;
        // The old code may now first appear further down the list.
        m_firstIndex.remove(m_codes, index);
        assignText(record.Code, code);
        m_firstIndex.add(m_codes, index);
    }
    assignText(record.Shortcut, shortcut);
}

void CodeList::removeCode(std::size_t index)
{
    m_lastFound = npos;
    // A later record of the same code becomes its first, then every
    // position after the removed record moves up by one.
    m_firstIndex.remove(m_codes, index);
    m_codes.erase(m_codes.begin() + static_cast<std::ptrdiff_t>(index));
    m_firstIndex.recordRemoved(index);
}

void CodeList::swapWithNext(std::size_t index)
{
    m_lastFound = npos;
    m_firstIndex.remove(m_codes, index);
    m_firstIndex.remove(m_codes, index + 1);
    std::swap(m_codes[index], m_codes[index + 1]);
    m_firstIndex.add(m_codes, index);
    m_firstIndex.add(m_codes, index + 1);
}

bool CodeList::setDefault(std::string_view code, int k, std::string_view value)
{
    if (k < 1 || k > CodeData::AttributeCount)
        return false;
    if (m_lastFound == npos || m_codes[m_lastFound].Code != code)
        m_lastFound = findFirstAfter(m_lastFound, code);
    if (m_lastFound == npos)
        return false;
    assignText(m_codes[m_lastFound].defaultValue(k), value);
    return true;
}

std::size_t CodeList::findFirst(std::string_view code) const
{
    return m_firstIndex.find(m_codes, code);
}

// When no two records share a code, a record that holds `code` is its first,
// so the record after `previous` needs only a comparison: a file's attribute
// lines name the codes in list order.
std::size_t CodeList::findFirstAfter(std::size_t previous, std::string_view code) const
{
    const std::size_t next = previous == npos ? 0 : previous + 1;
    const bool codesDiffer = m_firstIndex.size(m_codes) == m_codes.size();
    if (codesDiffer && next < m_codes.size() && m_codes[next].Code == code)
        return next;
    return findFirst(code);
}
