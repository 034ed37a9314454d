#pragma once

// The editor's invariants, checked after every action of the randomized
// user (and, for saves, at every question the editor asks):
//   1  the code tree shows the code list: under the root node, which shows
//      the list's name, one node per code in list order, each with the
//      eight nodes "Info 1" to "Info 8"; further top-level nodes have none;
//   2  the table shows the code list where nothing was typed (TableLedger);
//   3  editing never gives the list a second copy of a code; repeats come
//      only from a file;
//   4  a save writes exactly the list (SavedFiles);
//   5  after a rebuild no cell is current until the user picks one
//      (TableLedger);
//   6  nothing crashes, asserts or leaks (the sanitizer build checks this);
//   7  a list with changes since it was opened, made or saved is not
//      replaced by New or Open without the question whether to save;
//   8, 9  texts keep their bytes, and typed text is stored as typed
//      (TextInvariants).
//  10  the table shows the record of the node in bold: the code table with
//      the root in bold, the attribute table of the bold code node's code.

#include "RandomUserInteraction.h"
#include "SavedFiles.h"
#include "TableLedger.h"
#include "TextInvariants.h"
#include "Violation.h"

#include "CodeData.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class EditorDriver;

class InvariantChecker
{
public:
    explicit InvariantChecker(EditorDriver &driver);
    ~InvariantChecker();

    void beginAction();
    // Every invariant after the action; the violations found, if any.
    std::vector<Violation> endAction();
    std::size_t savesFound() const { return m_saves; }

private:
    struct ListContent
    {
        std::string name;
        std::vector<CodeData> records;
        friend bool operator==(const ListContent &, const ListContent &) = default;
    };

    ListContent currentContent() const;
    void lookForSaves();
    void answered(const RandomUserInteraction::Reply &reply);
    void checkTree();
    void checkRepeats();
    void checkBoldNode();

    EditorDriver &m_driver;
    std::unique_ptr<TableLedger> m_ledger;
    SavedFiles m_saved;
    std::vector<Violation> m_found;
    // Invariant 3: how often each code came in the list after the last action.
    std::map<std::string, std::size_t> m_copies;
    // Invariant 7: the list as last opened, made or saved.
    ListContent m_unchanged;
    std::unique_ptr<TextInvariants> m_texts;
    bool m_listReplaced = false;
    bool m_askedToSave = false;
    std::size_t m_saves = 0;
};
