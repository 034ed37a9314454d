#include "EditedCodeList.h"

#include "CodeRules.h"

#include <utility>

EditedCodeList::EditedCodeList(QObject *parent) : QObject(parent) {}

void EditedCodeList::startNew(const std::string &name, const std::string &author)
{
    emit aboutToReset();
    m_list.clearCodes();
    m_list.name = name;
    m_list.author = author;
    m_list.filePath.clear();
    m_modified = false;
    emit reset();
}

CrfLoadResult EditedCodeList::load(const std::string &path)
{
    CrfLoadResult result = loadCrfFile(path, m_list, [this] { emit aboutToReset(); });
    if (!result.opened)
        return result;
    m_modified = false;
    emit reset();
    return result;
}

void EditedCodeList::restore(CodeList list)
{
    emit aboutToReset();
    m_list = std::move(list);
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

void EditedCodeList::setDefault(const std::string &code, int k, const std::string &value)
{
    const std::size_t index = m_list.findFirst(code);
    if (index == CodeList::npos || !CodeRules::isAttributeNumber(k)
        || m_list.recordAt(index).defaultValue(k) == value)
        return;
    m_list.setDefault(code, k, value);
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

void EditedCodeList::swapWithNext(std::size_t index)
{
    emit codeAboutToMove(index, index + 1);
    m_list.swapWithNext(index);
    m_modified = true;
    emit codeMoved(index, index + 1);
}

void EditedCodeList::setName(const std::string &name)
{
    if (name != m_list.name)
        m_modified = true;
    m_list.name = name;
    emit nameChanged();
}
