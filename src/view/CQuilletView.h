#pragma once

// The editor: the code tree at the left, the table at the right, and the
// code list they show.
//
// PUBLIC CONTRACT: the application shell and the tests are written against
// the public part of this header. Private members may be added freely.

#include "CodeList.h"
#include "FileIo.h"

#include <QFont>
#include <QWidget>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

class CGridCtrl;
class CodeTableRows;
class CodeTreeModel;
class CodeTreeView;
class EditedCodeList;
class QTreeView;
class UserInteraction;
struct GridNotification;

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
    void showRestoredList(CodeList list);

    // Whether the code list has changes that are not saved.
    bool isModified() const;
    // Asks "Save changes to ...?" when the code list is modified; Yes saves.
    // Returns true when the caller may go on (discarding the code list).
    bool saveModified();

    // Table operations.
    void SetHeaderCell(const std::string &text, int column);
    void AppendTableRow(const std::string &first, const std::string &second, bool nameReadOnly);
    void RebuildTable(const std::string &code);
    void CommitCodeRow(int row, const std::string &code, const std::string &shortcut);

    // State, for the shell and the tests.
    const CodeList &codeList() const;
    const EditedCodeList &editedList() const { return *m_codes; }
    TableMode tableMode() const { return m_tableMode; }
    const std::string &currentCode() const { return m_currentCode; }
    CGridCtrl *grid() const { return m_grid; }
    QTreeView *tree() const;

    // Test seam: the system calls a save makes (empty members: the real ones).
    void setSaveFileCalls(SaveFileCalls calls) { m_saveFileCalls = std::move(calls); }

    // The form's size: 411 x 200 dialog units.
    QSize sizeHint() const override;

private:
    // Notification handlers of the table control and the code tree.
    void OnGridEndLabelEdit(const GridNotification &notification, int *result);
    void OnGridEndEdit(const GridNotification &notification, int *result);
    void OnTreeClick(const QPoint &position);
    // A click on a node, or Enter on it: the table shows what it stands for.
    void showNode(const QModelIndex &node);
    // Marks the node whose table is on screen and names the table for
    // screen readers.
    void markShownTable(const QModelIndex &node);

    // Whether a "Code" cell of another row than `row` shows `code`.
    bool isDuplicateCode(const std::string &code, int row) const;
    // Turns down the code in row `row`: the message, then the editor open
    // again on the row's "Code" cell.
    void rejectCode(int row);
    void shrinkFrameToForm();

    // The table following the code list.
    void followRemovedCode(std::size_t index);
    void followMovedCode(std::size_t from, std::size_t to);
    void renumberStoredRows(int fromRow);
    void renumberStoredRow(int row);
    // The record the attribute table shows, or npos.
    std::size_t shownRecord() const;

    // Context menus of a code node and of a code-table row's number cell.
    void showCodeMenu(std::size_t index, const QPoint &globalPosition, bool withKeys);
    void onTableMenu(int row, int column, const QPoint &globalPosition);

    // File commands; each returns whether the code list was saved.
    bool save();
    bool saveAs();
    bool saveTo(const QString &path);
    // Where the file choosers start.
    QString chooserFolder() const;

    UserInteraction &m_ui;
    TableMode m_tableMode = CodeTable;
    bool m_attributesOfRemovedCode = false;
    EditedCodeList *m_codes = nullptr;
    std::string m_currentCode;
    CGridCtrl *m_grid = nullptr;
    CodeTreeView *m_tree = nullptr;
    CodeTreeModel *m_treeModel = nullptr;
    std::unique_ptr<CodeTableRows> m_tableRows;
    QFont m_tableFont;
    SaveFileCalls m_saveFileCalls;
    // The folder of the last file chosen in this session.
    QString m_lastFolder;
};
