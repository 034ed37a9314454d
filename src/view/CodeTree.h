#pragma once

#include "TreeImages.h"

#include <QObject>

#include <cstddef>
#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

// The code tree's three levels: the root node (the code list's name), one
// code node per code, and under each code node its eight attribute nodes
// "Info 1" to "Info 8". Every node keeps the bytes of its text, returned by
// data(0, Qt::UserRole) as a QByteArray; the tree shows them decoded.
// Comparisons between nodes and codes are made on these bytes.
class CodeTree : public QObject
{
public:
    explicit CodeTree(QTreeWidget *tree);

    // Styles of the tree: lines, buttons, lines at root, no dragging of
    // nodes, no label editing, and single-expand: selecting a node expands
    // it and collapses the branch of the node selected before.
    void configure(const TreeImages::Set &images);

    void clear();
    // A root node at the end of the top level.
    QTreeWidgetItem *addRootNode(const std::string &name);
    // The first top-level node, or nullptr for an empty tree.
    QTreeWidgetItem *rootNode() const;
    // A code node with its eight attribute nodes, as the last child of the
    // root node, or at the top level when the tree has no node at all.
    QTreeWidgetItem *addCodeNode(const std::string &code);
    // Gives the code node of record `index` the text `newCode`. Code nodes
    // stand in record order, so that is the node at `index` when it shows
    // `oldCode`; failing that, the first code node that shows `oldCode`.
    // Returns whether a node was found.
    bool renameCodeNode(std::size_t index, const std::string &oldCode, const std::string &newCode);

    // While a batch is open, new code nodes are collected and inserted under
    // the root node in one step when the batch ends; the tree looks the same
    // afterwards as if they had been added one by one.
    void beginBatch();
    void endBatch();

    static std::string nodeBytes(const QTreeWidgetItem *node);
    static void setNodeBytes(QTreeWidgetItem *node, const std::string &bytes);

private:
    QTreeWidgetItem *newCodeNode(const std::string &code) const;
    void flushBatch();
    void singleExpand(QTreeWidgetItem *current, QTreeWidgetItem *previous);

    QTreeWidget *m_tree;
    TreeImages::Set m_images;
    bool m_batching = false;
    std::vector<QTreeWidgetItem *> m_pending;
};
