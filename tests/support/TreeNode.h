/*
 * Pairs a tree view with one index of its model: text, children and flags are read from the model,
 * while selection and expansion are asked of the view. Nodes start from the static functions and
 * lead to others through child and parent. A node whose index is invalid tests false.
 */
#pragma once

// A node of a tree view, reached through its item model as a user sees it:
// its text, its children, whether it is open.

#include <QAbstractItemModel>
#include <QIcon>
#include <QPersistentModelIndex>
#include <QTreeView>

#include <string>

class TreeNode
{
public:
    TreeNode() = default;
    TreeNode(QTreeView *tree, const QModelIndex &index) : m_tree(tree), m_index(index) {}

    static int topLevelCount(const QTreeView &tree) { return tree.model()->rowCount(); }
    static TreeNode topLevel(QTreeView &tree, int i) { return {&tree, tree.model()->index(i, 0)}; }
    static TreeNode current(QTreeView &tree) { return {&tree, tree.currentIndex()}; }

    // Pointer-like use, as node->child(0).
    const TreeNode *operator->() const { return this; }
    explicit operator bool() const { return m_index.isValid(); }
    // The views are not compared, so two invalid nodes are equal.
    friend bool operator==(const TreeNode &a, const TreeNode &b) { return a.m_index == b.m_index; }

    QModelIndex index() const { return m_index; }
    int childCount() const { return m_index.isValid() ? m_index.model()->rowCount(m_index) : 0; }
    // Needs a valid node, since an invalid index has no model to ask; childCount checks for that,
    // this does not.
    TreeNode child(int i) const { return {m_tree, m_index.model()->index(i, 0, m_index)}; }
    TreeNode parent() const { return {m_tree, m_index.parent()}; }
    QString text(int = 0) const { return m_index.data(Qt::DisplayRole).toString(); }
    QVariant data(int, int role) const { return m_index.data(role); }
    Qt::ItemFlags flags() const { return m_index.flags(); }
    QIcon icon(int = 0) const { return m_index.data(Qt::DecorationRole).value<QIcon>(); }
    bool isSelected() const { return m_tree->selectionModel()->isSelected(m_index); }
    bool isExpanded() const { return m_tree->isExpanded(m_index); }
    void setExpanded(bool expanded) const { m_tree->setExpanded(m_index, expanded); }
    // The node's bytes.
    std::string bytes() const
    {
        const QByteArray data = m_index.data(Qt::UserRole).toByteArray();
        // The size is passed along so that a zero byte in the data does not end the string early.
        return std::string(data.constData(), std::size_t(data.size()));
    }

private:
    QTreeView *m_tree = nullptr;
    // Persistent, so the node follows its row when rows before it come or go, and turns invalid
    // once its own row is removed.
    QPersistentModelIndex m_index;
};
