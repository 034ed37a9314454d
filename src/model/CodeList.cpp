#include "CodeList.h"

#include "CodeRules.h"

#include <algorithm>
#include <numeric>
#include <utility>

void CodeList::clearCodes()
{
    m_codes.clear();
    m_firstIndex.clear();
    m_lastFound = NotFound;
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
    record.Code = code;
    record.Shortcut = shortcut;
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

CodeListChange CodeList::updateCode(std::size_t index, std::string_view code, std::string_view shortcut)
{
    CodeData &record = m_codes[index];
    if (record.Code != code) {
        m_lastFound = NotFound;
        // The old code may now first appear further down the list.
        m_firstIndex.remove(m_codes, index);
        record.Code = code;
        m_firstIndex.add(m_codes, index);
    }
    record.Shortcut = shortcut;
    return CodeListChange::update(index);
}

namespace {

// Returns whether the values of either record changed (they differed).
bool swapDefaults(CodeData &a, CodeData &b)
{
    bool differ = false;
    for (int k = 1; k <= CodeData::AttributeCount; ++k) {
        differ = differ || a.defaultValue(k) != b.defaultValue(k);
        std::swap(a.defaultValue(k), b.defaultValue(k));
    }
    return differ;
}

} // namespace

void CodeList::handDefaults(std::string_view code, std::size_t oldFirst, CodeListChange &change)
{
    const std::size_t first = findFirst(code);
    if (first != NotFound && oldFirst != NotFound && first != oldFirst
        && swapDefaults(m_codes[first], m_codes[oldFirst])) {
        change.addChanged(first);
        change.addChanged(oldFirst);
    }
}

CodeListChange CodeList::removeCode(std::size_t index)
{
    CodeListChange change = CodeListChange::removal(index);
    m_lastFound = NotFound;
    const bool wasFirst = findFirst(m_codes[index].Code) == index;
    // A later record of the same code becomes its first, then every
    // position after the removed record moves up by one.
    m_firstIndex.remove(m_codes, index);
    CodeData removed = std::move(m_codes[index]);
    m_codes.erase(m_codes.begin() + static_cast<std::ptrdiff_t>(index));
    m_firstIndex.recordRemoved(index);
    if (const std::size_t first = wasFirst ? findFirst(removed.Code) : NotFound;
        first != NotFound && swapDefaults(m_codes[first], removed))
        change.addChanged(first);
    return change;
}

CodeListChange CodeList::swapWithNext(std::size_t index)
{
    CodeListChange change = CodeListChange::move(index, index + 1);
    m_lastFound = NotFound;
    m_firstIndex.remove(m_codes, index);
    m_firstIndex.remove(m_codes, index + 1);
    std::swap(m_codes[index], m_codes[index + 1]);
    m_firstIndex.add(m_codes, index);
    m_firstIndex.add(m_codes, index + 1);
    // Two records of one code: the one that is first now takes the defaults.
    if (m_codes[index].Code == m_codes[index + 1].Code && swapDefaults(m_codes[index], m_codes[index + 1])) {
        change.addChanged(index);
        change.addChanged(index + 1);
    }
    return change;
}

CodeListChange CodeList::moveCode(std::size_t from, std::size_t to)
{
    if (from == to || from >= m_codes.size() || to >= m_codes.size())
        return {};
    if (from + 1 == to || to + 1 == from) {
        CodeListChange change = swapWithNext(std::min(from, to));
        // The same exchange of places, said the way it was asked for.
        change.from = from;
        change.to = to;
        return change;
    }
    CodeListChange change = CodeListChange::move(from, to);
    m_lastFound = NotFound;
    const std::string code = m_codes[from].Code;
    const std::size_t oldFirst = findFirst(code);
    const auto at = m_codes.begin();
    if (from < to)
        std::rotate(at + std::ptrdiff_t(from), at + std::ptrdiff_t(from) + 1, at + std::ptrdiff_t(to) + 1);
    else
        std::rotate(at + std::ptrdiff_t(to), at + std::ptrdiff_t(from), at + std::ptrdiff_t(from) + 1);
    m_firstIndex.clear();
    handDefaults(code, change.indexAfter(oldFirst), change);
    return change;
}

CodeListChange CodeList::sortByCode()
{
    std::vector<std::size_t> order(m_codes.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // std::string compares its bytes as unsigned values.
    std::stable_sort(order.begin(), order.end(),
                     [this](std::size_t a, std::size_t b) { return m_codes[a].Code < m_codes[b].Code; });
    std::vector<CodeData> sorted;
    sorted.reserve(m_codes.size());
    std::vector<std::size_t> newIndex(m_codes.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        newIndex[order[i]] = i;
        sorted.push_back(std::move(m_codes[order[i]]));
    }
    m_codes = std::move(sorted);
    m_firstIndex.clear();
    m_lastFound = NotFound;
    return CodeListChange::sort(std::move(newIndex));
}

bool CodeList::setDefaultAt(std::size_t index, int k, std::string_view value)
{
    if (index >= m_codes.size() || !CodeRules::isAttributeNumber(k) || m_codes[index].defaultValue(k) == value)
        return false;
    m_codes[index].defaultValue(k) = value;
    return true;
}

bool CodeList::setDefault(std::string_view code, int k, std::string_view value)
{
    if (!CodeRules::isAttributeNumber(k))
        return false;
    if (m_lastFound == NotFound || m_codes[m_lastFound].Code != code)
        m_lastFound = findFirstAfter(m_lastFound, code);
    if (m_lastFound == NotFound)
        return false;
    m_codes[m_lastFound].defaultValue(k) = value;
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
    const std::size_t next = previous == NotFound ? 0 : previous + 1;
    const bool codesDiffer = m_firstIndex.size(m_codes) == m_codes.size();
    if (codesDiffer && next < m_codes.size() && m_codes[next].Code == code)
        return next;
    return findFirst(code);
}
