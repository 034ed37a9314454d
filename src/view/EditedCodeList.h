#pragma once

// The code list being edited, and the one place where it changes: codes are
// appended, changed, removed, moved and sorted, the name is changed and the
// whole list is replaced only through this object, which announces every
// change. The code tree and the code table follow these announcements;
// neither keeps codes of its own.

#include "CodeList.h"
#include "CodeListChange.h"
#include "CrfLoader.h"

#include <QObject>

#include <cstddef>
#include <string>
#include <vector>

class EditedCodeList : public QObject
{
    Q_OBJECT

public:
    explicit EditedCodeList(QObject *parent = nullptr);

    const CodeList &list() const { return m_list; }
    std::size_t count() const { return m_list.count(); }
    const CodeData &recordAt(std::size_t index) const { return m_list.recordAt(index); }

    // The titles of the tree's top-level nodes: normally one, the list's
    // name; none before a list is made or after reading a file without a
    // NAME line and without codes; one per NAME line of a file that has
    // several. The first follows the list's name, and is added with that
    // name when a code arrives while there is none.
    const std::vector<std::string> &rootTitles() const { return m_rootTitles; }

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
    void setDefault(std::size_t index, int k, const std::string &value);
    void removeCode(std::size_t index);
    // The code at `from` moves to `to`.
    void moveCode(std::size_t from, std::size_t to);
    // The codes in order of their bytes; repeated codes keep their order.
    void sortByCode();
    // Changes the name; the first top-level node shows it again either way.
    void setName(const std::string &name);

signals:
    // A change of the records is announced before it, once nothing has
    // changed yet, and after it with its change record (CodeListChange.h):
    // what went where and whose values changed. Followers map the indexes
    // they keep with CodeListChange::indexAfter.
    void rootAboutToBeAdded();
    void rootAdded();
    void codeAboutToBeInserted(std::size_t index);
    void codeAboutToBeRemoved(std::size_t index);
    void codeAboutToMove(std::size_t from, std::size_t to);
    void codesAboutToBeSorted();
    void aboutToReset();
    // After every change of the records: inserted, updated, removed, moved,
    // sorted, and (kind Replace, right before reset()) a whole new list.
    void changed(const CodeListChange &change);
    // The list was replaced: a new one, a file loaded, work restored.
    void reset();
    void nameChanged();
    // setModified and setFilePath changed them.
    void modifiedChanged();
    void filePathChanged();

private:
    // The one way every change of the records is announced: the modified
    // flag takes its new value, the change record goes out (for a replaced
    // list followed by reset()), and modifiedChanged when the flag changed.
    void announce(const CodeListChange &change, bool modified = true);

    CodeList m_list;
    std::vector<std::string> m_rootTitles;
    bool m_modified = false;
};
