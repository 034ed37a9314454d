#include "EditedCodeList.h"

#include <utility>

EditedCodeList::EditedCodeList(QObject *parent) : QObject(parent) {}

void EditedCodeList::startNew(const std::string &name, const std::string &author)
{
    emit aboutToReset();
    m_list.clearCodes();
    m_list.name = name;
    m_list.author = author;
    m_list.filePath.clear();
    m_rootTitles = {name};
    announce(CodeListChange::replacement(), false);
}

CrfLoadResult EditedCodeList::load(const std::string &path)
{
    CrfLoadResult result = loadCrfFile(path, m_list, [this] { emit aboutToReset(); });
    if (!result.opened)
        return result;
    m_rootTitles = result.names;
    if (m_rootTitles.empty() && m_list.count() > 0)
        m_rootTitles.push_back(m_list.name);
    announce(CodeListChange::replacement(), false);
    return result;
}

void EditedCodeList::restore(CodeList list)
{
    emit aboutToReset();
    m_list = std::move(list);
    m_rootTitles.clear();
    if (!m_list.name.empty() || m_list.count() > 0)
        m_rootTitles.push_back(m_list.name);
    announce(CodeListChange::replacement());
}

void EditedCodeList::setModified(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged();
}

void EditedCodeList::announce(const CodeListChange &change, bool modified)
{
    // Followers read the flag as it is after the change.
    const bool flagChanges = modified != m_modified;
    m_modified = modified;
    emit changed(change);
    if (change.kind == CodeListChange::Kind::Replace)
        emit reset();
    if (flagChanges)
        emit modifiedChanged();
}

void EditedCodeList::setFilePath(const std::string &path)
{
    if (path == m_list.filePath)
        return;
    m_list.filePath = path;
    emit filePathChanged();
}

std::size_t EditedCodeList::appendCode(const std::string &code, const std::string &shortcut)
{
    if (m_rootTitles.empty()) {
        emit rootAboutToBeAdded();
        m_rootTitles.push_back(m_list.name);
        emit rootAdded();
    }
    const std::size_t index = m_list.count();
    emit codeAboutToBeInserted(index);
    m_list.appendCode(code, shortcut);
    announce(CodeListChange::insertion(index));
    return index;
}

void EditedCodeList::updateCode(std::size_t index, const std::string &code, const std::string &shortcut)
{
    const CodeData &record = m_list.recordAt(index);
    if (record.Code == code && record.Shortcut == shortcut)
        return;
    announce(m_list.updateCode(index, code, shortcut));
}

void EditedCodeList::setDefault(std::size_t index, int k, const std::string &value)
{
    if (!m_list.setDefaultAt(index, k, value))
        return;
    announce(CodeListChange::update(index));
}

void EditedCodeList::removeCode(std::size_t index)
{
    emit codeAboutToBeRemoved(index);
    announce(m_list.removeCode(index));
}

void EditedCodeList::moveCode(std::size_t from, std::size_t to)
{
    if (from == to || from >= count() || to >= count())
        return;
    emit codeAboutToMove(from, to);
    announce(m_list.moveCode(from, to));
}

void EditedCodeList::sortByCode()
{
    emit codesAboutToBeSorted();
    announce(m_list.sortByCode());
}

void EditedCodeList::setName(const std::string &name)
{
    const bool shown = m_rootTitles.empty() || m_rootTitles.front() == name;
    if (name == m_list.name && shown)
        return;
    const bool flagChanges = name != m_list.name && !m_modified;
    if (name != m_list.name)
        m_modified = true;
    m_list.name = name;
    if (!m_rootTitles.empty())
        m_rootTitles.front() = name;
    emit nameChanged();
    if (flagChanges)
        emit modifiedChanged();
}
