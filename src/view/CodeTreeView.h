#pragma once

// The code tree on the screen: lines, buttons, lines at the root, no
// dragging and no editing of nodes, and single-expand (selecting a node
// expands it and collapses the branch of the node selected before).
//
// A left click does not act by itself: the tree reports it (leftPressed) and its
// owner acts first, then the tree selects the node that is there. Enter
// reports the selected node as a click would. A code node and the first root
// node ask for their context menus; a right click names its node, and the
// owner selects it when the menu opens. The keys of the code commands are
// the commands' own (EditorActions).

#include "CodeTreeModel.h"

#include <QTreeView>

#include <cstddef>

class CodeTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit CodeTreeView(CodeTreeModel *model, QWidget *parent = nullptr);

    // Styles and images; the view's set-up when it is first shown.
    void configure(const TreeImages::Set &images);

    // The node at a point of the viewport, as a click there would hit it.
    QModelIndex nodeAt(const QPoint &position) const { return indexAt(position); }
    // Makes the node current and selected, as a click on it does.
    void selectNode(const QModelIndex &node);
    // The node whose table is on screen, drawn in bold: the root for the
    // code table, a code node for its attribute table. It follows its node
    // when codes are inserted, removed or moved.
    void markShownNode(const QModelIndex &node);
    QModelIndex shownNode() const { return m_shownNode; }
    // The record of the selected node when it is a code node, or NotFound.
    std::size_t selectedCode() const;

signals:
    // A left-button press at a point of the viewport, before the tree acts
    // on it.
    void leftPressed(const QPoint &position);
    // Enter on the selected node.
    void entered(const QModelIndex &node);
    void codeMenuRequested(std::size_t code, const QPoint &globalPosition);
    void rootMenuRequested(const QPoint &globalPosition);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;

private:
    bool isOnButton(const QModelIndex &node, const QPoint &position) const;
    void requestCodeMenu(const QModelIndex &node, const QPoint &globalPosition);

    CodeTreeModel *m_model;
    QPersistentModelIndex m_shownNode;
    // The selected node is among the nodes being removed.
    bool m_removingSelected = false;
};
