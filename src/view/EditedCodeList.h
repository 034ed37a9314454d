#pragma once

// The code list being edited, and the one place where it changes: codes are
// appended, changed, removed and moved, the name is changed and the whole
// list is replaced only through this object, which announces every change.
// The code tree and the code table follow these announcements; neither keeps
// codes of its own.

#include "CodeList.h"
#include "CrfLoader.h"

#include <QObject>

#include <cstddef>
#include <string>

class EditedCodeList : public QObject
{
    Q_OBJECT

public:
    explicit EditedCodeList(QObject *parent = nullptr);

    const CodeList &list() const { return m_list; }
    std::size_t count() const { return m_list.count(); }
    const CodeData &recordAt(std::size_t index) const { return m_list.recordAt(index); }

    // Whether the list has changes that are not saved.
    bool isModified() const { return m_modified; }
    void setModified(bool modified);

    // --- the whole list ------------------------------------------------------
    // A new, empty list with this name and author and no file.
    void startNew(const std::string &name, const std::string &author);
    // Loads a ".crf" file in place of the codes (loadCrfFile). When the file
    // cannot be opened nothing changes and nothing is announced.
    CrfLoadResult load(const std::string &path);
    void setFilePath(const std::string &path);
    // Unsaved work brought back (a recovery journal's list): it replaces the
    // list and is modified.
    void restore(CodeList list);

    // --- single changes ----------------------------------------------------------
    std::size_t appendCode(const std::string &code, const std::string &shortcut);
    void updateCode(std::size_t index, const std::string &code, const std::string &shortcut);
    void setDefault(const std::string &code, int k, const std::string &value);
    void removeCode(std::size_t index);
    // The code at index changes places with the next one.
    void swapWithNext(std::size_t index);
    void setName(const std::string &name);

signals:
    // Each change comes as a pair: before it, once nothing has changed yet,
    // and after it.
    void codeAboutToBeInserted(std::size_t index);
    void codeInserted(std::size_t index);
    void codeAboutToBeRemoved(std::size_t index);
    void codeRemoved(std::size_t index);
    void codeAboutToMove(std::size_t from, std::size_t to);
    void codeMoved(std::size_t from, std::size_t to);
    void aboutToReset();
    void reset();
    // Code, shortcut or a default value of one record changed.
    void codeChanged(std::size_t index);
    void nameChanged();
    // setModified and setFilePath changed them.
    void modifiedChanged();
    void filePathChanged();

private:
    CodeList m_list;
    bool m_modified = false;
};
