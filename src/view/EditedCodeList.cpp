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
    m_modified = false;
    emit reset();
}

CrfLoadResult EditedCodeList::load(const std::string &path)
{
    CrfLoadResult result = loadCrfFile(path, m_list, [this] { emit aboutToReset(); });
    if (!result.opened)
        return result;
    m_rootTitles = result.names;
    if (m_rootTitles.empty() && m_list.count() > 0)
        m_rootTitles.push_back(m_list.name);
    m_modified = false;
    emit reset();
    return result;
}

void EditedCodeList::restore(CodeList list)
{
    emit aboutToReset();
    m_list = std::move(list);
    m_rootTitles.clear();
    if (!m_list.name.empty() || m_list.count() > 0)
        m_rootTitles.push_back(m_list.name);
    m_modified = true;
    emit reset();
}

void EditedCodeList::setModified(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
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
    m_modified = true;
    emit codeInserted(index);
    return index;
}

void EditedCodeList::updateCode(std::size_t index, const std::string &code, const std::string &shortcut)
{
    const CodeData &record = m_list.recordAt(index);
    if (record.Code == code && record.Shortcut == shortcut)
        return;
    m_list.updateCode(index, code, shortcut);
    m_modified = true;
    emit codeChanged(index);
}

void EditedCodeList::setDefault(std::size_t index, int k, const std::string &value)
{
    if (!m_list.setDefaultAt(index, k, value))
        return;
    m_modified = true;
    emit codeChanged(index);
}

void EditedCodeList::removeCode(std::size_t index)
{
    emit codeAboutToBeRemoved(index);
    m_list.removeCode(index);
    m_modified = true;
    emit codeRemoved(index);
}

void EditedCodeList::moveCode(std::size_t from, std::size_t to)
{
    if (from == to || from >= count() || to >= count())
        return;
    emit codeAboutToMove(from, to);
    m_list.moveCode(from, to);
    m_modified = true;
    emit codeMoved(from, to);
}

void EditedCodeList::sortByCode()
{
    emit codesAboutToBeSorted();
    const std::vector<std::size_t> newIndex = m_list.sortByCode();
    m_modified = true;
    emit codesSorted(newIndex);
}

void EditedCodeList::setName(const std::string &name)
{
    const bool shown = m_rootTitles.empty() || m_rootTitles.front() == name;
    if (name == m_list.name && shown)
        return;
    if (name != m_list.name)
        m_modified = true;
    m_list.name = name;
    if (!m_rootTitles.empty())
        m_rootTitles.front() = name;
    emit nameChanged();
}
