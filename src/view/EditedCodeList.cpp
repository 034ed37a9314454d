/*
 * Keeps the edited list and changes it in a fixed order: texts are checked first, so a refusal
 * sends no signal and touches no field; where records come, go or change places, followers are
 * warned; then the records change and announce() reports it. Root titles and encoding are already
 * up to date by that report. A new name or path touches no records and has its own signal.
 */
#include "EditedCodeList.h"

#include "TextCodec.h"

#include <utility>

namespace {

std::optional<TextRefusal> refusal(CodeRules::TextField field, const std::string &text)
{
    const CodeRules::TextFault fault = CodeRules::fileFault(field, text);
    if (fault == CodeRules::TextFault::None)
        return std::nullopt;
    return TextRefusal{field, CodeRules::faultMessage(fault)};
}

std::optional<TextRefusal> codeRefusal(const std::string &code, const std::string &shortcut)
{
    if (auto refused = refusal(CodeRules::TextField::Code, code))
        return refused;
    return refusal(CodeRules::TextField::Shortcut, shortcut);
}

}

EditedCodeList::EditedCodeList(QObject *parent) : QObject(parent)
{
    setEncoding(ListEncoding::forNewList());
}

void EditedCodeList::setEncoding(const ListEncoding &encoding)
{
    // The stored encoding and the one TextCodec converts with have to change together, or screen
    // text would follow the encoding of an earlier list.
    m_encoding = encoding;
    TextCodec::setListEncoding(encoding);
}

std::optional<TextRefusal> EditedCodeList::startNew(const std::string &name, const std::string &author)
{
    if (auto refused = refusal(CodeRules::TextField::Name, name))
        return refused;
    emit aboutToReset();
    m_list.clearCodes();
    m_list.name = name;
    m_list.author = author;
    m_list.filePath.clear();
    setEncoding(ListEncoding::forNewList());
    m_rootTitles = {name};
    announce(CodeListChange::replacement(), false);
    return std::nullopt;
}

CrfLoadResult EditedCodeList::load(const std::string &path)
{
    // The warning goes in as a callback for the loader to make. When the file does not open, the
    // titles, the encoding and the modified flag stay as they were.
    CrfLoadResult result = loadCrfFile(path, m_list, [this] { emit aboutToReset(); });
    if (!result.opened)
        return result;
    setEncoding(ListEncoding::detect(m_list));
    m_rootTitles = result.names;
    // Codes need a top-level node to stand under, so a file with codes but no names gets one
    // title, the list's own name.
    if (m_rootTitles.empty() && m_list.count() > 0)
        m_rootTitles.push_back(m_list.name);
    announce(CodeListChange::replacement(), false);
    return result;
}

std::optional<TextRefusal> EditedCodeList::restore(CodeList list, std::optional<ListEncoding> encoding)
{
    if (const auto fault = CodeRules::firstFileFault(list))
        return TextRefusal{fault->field, CodeRules::faultMessage(fault->fault)};
    emit aboutToReset();
    // Has to come before the move below: detect() is an argument of value_or, so it reads the list
    // even when an encoding was passed in.
    setEncoding(encoding.value_or(ListEncoding::detect(list)));
    m_list = std::move(list);
    m_rootTitles.clear();
    if (!m_list.name.empty() || m_list.count() > 0)
        m_rootTitles.push_back(m_list.name);
    announce(CodeListChange::replacement());
    return std::nullopt;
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

std::optional<TextRefusal> EditedCodeList::appendCode(const std::string &code, const std::string &shortcut)
{
    if (auto refused = codeRefusal(code, shortcut))
        return refused;
    // The root is announced in full before the code, so that followers have the parent node when
    // the insertion arrives.
    if (m_rootTitles.empty()) {
        emit rootAboutToBeAdded();
        m_rootTitles.push_back(m_list.name);
        emit rootAdded();
    }
    // Taken before the append, the count is the new code's index: with three codes in the list it
    // is 3.
    const std::size_t index = m_list.count();
    emit codeAboutToBeInserted(index);
    m_list.appendCode(code, shortcut);
    announce(CodeListChange::insertion(index));
    return std::nullopt;
}

std::optional<TextRefusal> EditedCodeList::updateCode(std::size_t index, const std::string &code,
                                                      const std::string &shortcut)
{
    const CodeData &record = m_list.recordAt(index);
    // Unchanged texts end here, ahead of the check, so confirming a record as it stands is not
    // refused and does not mark the list modified.
    if (record.Code == code && record.Shortcut == shortcut)
        return std::nullopt;
    if (auto refused = codeRefusal(code, shortcut))
        return refused;
    announce(m_list.updateCode(index, code, shortcut));
    return std::nullopt;
}

std::optional<TextRefusal> EditedCodeList::setDefault(std::size_t index, int k, const std::string &value)
{
    if (auto refused = refusal(CodeRules::TextField::Default, value))
        return refused;
    if (!m_list.setDefaultAt(index, k, value))
        return std::nullopt;
    announce(CodeListChange::update(index));
    return std::nullopt;
}

void EditedCodeList::removeCode(std::size_t index)
{
    emit codeAboutToBeRemoved(index);
    announce(m_list.removeCode(index));
}

void EditedCodeList::moveCode(std::size_t from, std::size_t to)
{
    // Tested before the signal, because a follower told of a coming move also expects the change
    // that completes it.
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

std::optional<TextRefusal> EditedCodeList::setName(const std::string &name)
{
    // The first title can differ from the list's name. With titles A and B and the name B, setting
    // B again goes on: the first title becomes B and nameChanged is sent, while the modified flag
    // keeps its value.
    const bool shown = m_rootTitles.empty() || m_rootTitles.front() == name;
    if (name == m_list.name && shown)
        return std::nullopt;
    if (auto refused = refusal(CodeRules::TextField::Name, name))
        return refused;
    const bool flagChanges = name != m_list.name && !m_modified;
    if (name != m_list.name)
        m_modified = true;
    m_list.name = name;
    if (!m_rootTitles.empty())
        m_rootTitles.front() = name;
    emit nameChanged();
    if (flagChanges)
        emit modifiedChanged();
    return std::nullopt;
}
