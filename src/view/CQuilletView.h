#pragma once

// The editor: the code tree at the left, the table at the right, and the
// code list they show.
//
// PUBLIC CONTRACT: the application shell and the tests are written against
// the public part of this header. Private members may be added freely.

#include "CodeList.h"
#include "FileIo.h"
#include "TreeImages.h"

#include <QFont>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

class CGridCtrl;
class CodeTree;
class QTreeWidget;
class QTreeWidgetItem;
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

    // Opens a file as File Open does after its dialog (the command line uses
    // this). Returns false when the file could not be opened.
    bool openFile(const QString &path);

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
    const CodeList &codeList() const { return m_list; }
    TableMode tableMode() const { return m_tableMode; }
    const std::string &currentCode() const { return m_currentCode; }
    CGridCtrl *grid() const { return m_grid; }
    QTreeWidget *tree() const { return m_tree; }

    // Test seam: the system calls a save makes (empty members: the real ones).
    void setSaveFileCalls(SaveFileCalls calls) { m_saveFileCalls = std::move(calls); }

    // The form's size: 411 x 200 dialog units.
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class FileReadSink;
    friend class FileReadSink;

    // Notification handlers of the table control and the code tree.
    void OnGridEndLabelEdit(const GridNotification &notification, int *result);
    void OnGridEndEdit(const GridNotification &notification, int *result);
    void OnTreeClick(const QPoint &position);

    // Whether a "Code" cell of another row than `row` shows `code`.
    bool isDuplicateCode(const std::string &code, int row) const;
    // Turns down the code in row `row`: the message, then the editor open
    // again on the row's "Code" cell.
    void rejectCode(int row);
    // Adds the root node with the code list's name when the tree is empty,
    // so that codes never become top-level nodes or children of another code.
    void ensureRootNode();
    // Index of the record that code-table row `row` shows, or npos for a
    // row that has not been committed yet.
    std::size_t recordOfRow(int row) const;
    void shrinkFrameToForm();

    // File commands; each returns whether the code list was saved.
    bool save();
    bool saveAs();
    bool saveTo(const QString &path);
    void setModified(bool modified) { m_modified = modified; }

    UserInteraction &m_ui;
    TableMode m_tableMode = CodeTable;
    CodeList m_list;
    std::string m_currentCode;
    bool m_modified = false;
    CGridCtrl *m_grid = nullptr;
    QTreeWidget *m_tree = nullptr;
    CodeTree *m_codeTree = nullptr;
    QFont m_tableFont;
    TreeImages::Set m_treeImages;
    SaveFileCalls m_saveFileCalls;
    // For each code-table row, the record it shows (npos: none yet).
    std::vector<std::size_t> m_rowRecords;
};
