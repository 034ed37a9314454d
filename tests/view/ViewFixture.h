#pragma once

// A real editor view on the offscreen platform, driven through its widgets:
// mouse clicks on cells and nodes, typed text and key presses.

#include "CGridCtrl.h"
#include "CQuilletView.h"
#include "FakeUserInteraction.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include "TreeNode.h"

#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class ViewFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

public:
    CGridCtrl &grid() const { return *view->grid(); }
    QTreeView &tree() const { return *view->tree(); }
    const CodeList &list() const { return view->codeList(); }

    // File New answered with OK.
    void newList(const std::string &name, const std::string &author = "me");

    // --- the table ---------------------------------------------------------
    void clickCell(int row, int column, Qt::MouseButton button = Qt::LeftButton);
    // Opens the editor on the cell the way a user does: click it, and click
    // it again once it is current.
    QLineEdit *openEditor(int row, int column);
    // Types into the open editor; `replace` first selects its whole text.
    void type(const std::string &text, bool replace = true);
    // Types on the current cell, which starts an edit with the first
    // character, as a user does without clicking.
    void typeOnCurrent(const std::string &text);
    // openEditor + type.
    void typeInCell(int row, int column, const std::string &text);
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    QLineEdit *editor() const;
    std::string cell(int row, int column) const { return grid().cellText(row, column); }
    std::vector<std::string> column(int column) const;

    // --- the tree ----------------------------------------------------------
    TreeNode root() const { return TreeNode::topLevel(tree(), 0); }
    TreeNode codeNode(int index) const { return root()->child(index); }
    int topLevelCount() const { return TreeNode::topLevelCount(tree()); }
    // Clicks the node's label; its parents are expanded first so that it can
    // be seen, as a user would do.
    void clickNode(const TreeNode &node);
    // Clicks the node's expand button.
    void clickExpandButton(const TreeNode &node);
    // "name", then per code node "  code" with its attribute nodes as
    // "    Info 1" ... on lines of their own.
    std::vector<std::string> treeShape() const;
    static std::string bytes(const TreeNode &node) { return node.bytes(); }

    // --- the model ---------------------------------------------------------
    // Code and shortcut of every record, as "code|shortcut".
    std::vector<std::string> records() const;

    // --- files -------------------------------------------------------------
    QString path(const QString &name) const { return temp.filePath(name); }
    void writeFile(const QString &name, const std::string &bytes) const;
    std::string readFile(const QString &name) const;

    // The user enters codes one after another into the code table, each
    // ended by a click on the next code's cell; the last is committed by a
    // click on the root node.
    void enterCodes(const std::vector<std::pair<std::string, std::string>> &codes);
    // Opens a file "list.crf" named "L" of these codes, each with shortcut
    // "1", "2", ... and default 1 "d<code>".
    void openCodes(const std::vector<std::string> &codes);

    FakeUserInteraction ui;
    std::unique_ptr<CQuilletView> view;
    QTemporaryDir temp;
};
