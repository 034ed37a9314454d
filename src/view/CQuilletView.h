#pragma once

// The editor: the code tree at the left, the table at the right, and the
// code list they show. The view lays out the form and wires the parts
// together: the document (the code list and the file commands), the tree,
// the table and the commands that edit the list. Its commands pass on to
// the part that carries them out.
//
// PUBLIC CONTRACT: the application shell and the tests are written against
// the public part of this header. Private members may be added freely.

#include "CodeList.h"
#include "EditedCodeList.h"
#include "EditorActions.h"
#include "FileIo.h"

#include <QModelIndex>
#include <QWidget>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

class CGridCtrl;
class CodeCommands;
class CodeTable;
class CodeTreeModel;
class CodeTreeView;
class CQuilletDoc;
class EditedCodeList;
class QTreeView;
class UserInteraction;

class CQuilletView : public QWidget
{
    Q_OBJECT

public:
    enum TableMode { CodeTable = 0, AttributeTable = 1 };

    CQuilletView(UserInteraction &ui, QWidget *parent = nullptr);
    ~CQuilletView() override;

    // Set-up when the view is first shown: table font, tree images, table
    // settings. The frame calls it once after creating the view.
    void OnInitialUpdate();

    // Commands.
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnCodeName();

    // Editing the list: each runs the table's end-of-edit step first and
    // does nothing when it is turned down. Deleting asks first.
    void deleteCode(std::size_t index);
    // Moves the code one place up (step -1) or down (step 1).
    void moveCode(std::size_t index, int step);

    // Opens a file as File Open does after its dialog (the command line uses
    // this). Returns false when the file could not be opened.
    bool openFile(const QString &path);

    // Shows unsaved work brought back after a crash as the edited list: as
    // after Open, but modified, and Save writes to the list's file path.
    // `encoding` is the list's, when its journal names one. A list with a
    // text its file could not carry is refused, and nothing changes.
    std::optional<TextRefusal> showRestoredList(CodeList list, std::optional<ListEncoding> encoding = std::nullopt);

    // Whether the code list has changes that are not saved.
    bool isModified() const;
    // Asks "Save changes to ...?" when the code list is modified; Yes saves.
    // Returns true when the caller may go on (discarding the code list).
    bool saveModified();

    // Commits code and shortcut as the table does for row `row`: into the
    // record the row shows (row r shows record r - 1), or a new record.
    void CommitCodeRow(int row, const std::string &code, const std::string &shortcut);

    // State, for the shell and the tests.
    CQuilletDoc *document() const { return m_doc; }
    const CodeList &codeList() const;
    const EditedCodeList &editedList() const;
    TableMode tableMode() const;
    // The code of the last attribute table shown.
    const std::string &currentCode() const;
    CGridCtrl *grid() const { return m_grid; }
    // The editor's commands: the menu bar, the menus and the keys use them.
    EditorActions *actions() const { return m_actions; }
    QTreeView *tree() const;

    // Test seam: the system calls a save makes (empty members: the real ones).
    void setSaveFileCalls(FileCalls calls);

    // The form's size.
    QSize sizeHint() const override;

private:
    void OnTreeClick(const QPoint &position);
    // A click on a node, or Enter on it: the table shows what it stands for.
    void showNode(const QModelIndex &node);
    // Marks the node whose table is on screen (`node`, or the one the table
    // stands for) and names the table for screen readers.
    void markShownTable(const QModelIndex &node = QModelIndex());
    void shrinkFrameToForm();
    // Where the code commands' keys find their code.
    EditorActions::CurrentCode codeWithTheFocus() const;
    // The tree's selected node and the table's current cell, scrolled into
    // view.
    void keepCurrentInView();

    CQuilletDoc *m_doc = nullptr;
    CGridCtrl *m_grid = nullptr;
    CodeTreeView *m_tree = nullptr;
    CodeTreeModel *m_treeModel = nullptr;
    ::CodeTable *m_table = nullptr;
    CodeCommands *m_commands = nullptr;
    EditorActions *m_actions = nullptr;
    // The code table's current record and column while the codes are sorted.
};
