#pragma once

// The code list being edited, and the one place where it changes: codes are
// appended, changed, removed, moved and sorted, the name is changed and the
// whole list is replaced only through this object, which announces every
// change. The code tree and the code table follow these announcements;
// neither keeps codes of its own.

#include "CodeList.h"
#include "CodeListChange.h"
#include "CodeRules.h"
#include "CrfLoader.h"
#include "ListEncoding.h"

#include <QObject>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// A text the list would not take: its file could not carry it back as it
// is. `message` says why, for the user.
struct TextRefusal
{
    CodeRules::TextField field;
    std::string message;
};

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

    // The encoding of the list's texts: of a new list the system's, of a
    // list read from a file found from its texts, of a restored list the
    // one its journal names. The screen text conversion follows it.
    const ListEncoding &encoding() const { return m_encoding; }

    // Whether the list has changes that are not saved.
    bool isModified() const { return m_modified; }
    void setModified(bool modified);

    // --- the whole list ------------------------------------------------------
    // A new, empty list with this name and author and no file, in the
    // encoding of new lists. A name its file could not carry is refused,
    // and nothing changes.
    std::optional<TextRefusal> startNew(const std::string &name, const std::string &author);
    // Loads a ".crf" file in place of the codes (loadCrfFile). When the file
    // cannot be opened nothing changes and nothing is announced.
    CrfLoadResult load(const std::string &path);
    void setFilePath(const std::string &path);
    // Unsaved work brought back (a recovery journal's list): it replaces the
    // list and is modified. `encoding` is the list's, or nothing when the
    // journal names none. A list holding a text its file could not carry is
    // refused, and nothing changes.
    std::optional<TextRefusal> restore(CodeList list, std::optional<ListEncoding> encoding = std::nullopt);

    // --- single changes ----------------------------------------------------------
    // Each change of a text refuses one that the list's file could not
    // carry back as it is (CodeRules::fileFault): nothing changes then.
    // A code appended is at index count() - 1.
    std::optional<TextRefusal> appendCode(const std::string &code, const std::string &shortcut);
    std::optional<TextRefusal> updateCode(std::size_t index, const std::string &code, const std::string &shortcut);
    std::optional<TextRefusal> setDefault(std::size_t index, int k, const std::string &value);
    void removeCode(std::size_t index);
    // The code at `from` moves to `to`.
    void moveCode(std::size_t from, std::size_t to);
    // The codes in order of their bytes; repeated codes keep their order.
    void sortByCode();
    // Changes the name; the first top-level node shows it again either way.
    std::optional<TextRefusal> setName(const std::string &name);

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
    void setEncoding(const ListEncoding &encoding);
    // The one way every change of the records is announced: the modified
    // flag takes its new value, the change record goes out (for a replaced
    // list followed by reset()), and modifiedChanged when the flag changed.
    void announce(const CodeListChange &change, bool modified = true);

    CodeList m_list;
    ListEncoding m_encoding;
    std::vector<std::string> m_rootTitles;
    bool m_modified = false;
};
