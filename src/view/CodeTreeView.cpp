#include "CodeTreeView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleFactory>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>

namespace {

bool isSelfOrAncestorOf(const QModelIndex &node, QModelIndex other)
{
    for (; other.isValid(); other = other.parent()) {
        if (other == node)
            return true;
    }
    return false;
}

// Draws the node whose table is on screen in bold.
class ShownNodeDelegate : public QStyledItemDelegate
{
public:
    explicit ShownNodeDelegate(CodeTreeView *tree) : QStyledItemDelegate(tree), m_tree(tree) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.isValid() && index == m_tree->shownNode())
            option->font.setBold(true);
    }

private:
    CodeTreeView *m_tree;
};

} // namespace

CodeTreeView::CodeTreeView(CodeTreeModel *model, QWidget *parent) : QTreeView(parent), m_model(model)
{
    setModel(model);
    setAccessibleName(QStringLiteral("Codes"));
    setItemDelegate(new ShownNodeDelegate(this));
    // The node that takes the place of a removed selected node is selected,
    // and opens as a selected node does.
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &parent, int first) {
        if (!std::exchange(m_removingSelected, false))
            return;
        const int rows = m_model->rowCount(parent);
        const QModelIndex node = rows == 0 ? parent : m_model->index(std::min(first, rows - 1), 0, parent);
        if (!node.isValid())
            return;
        selectNode(node);
        expand(node);
    });
}

void CodeTreeView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    m_removingSelected = false;
    for (QModelIndex node = currentIndex(); node.isValid(); node = node.parent()) {
        if (node.parent() == parent && node.row() >= start && node.row() <= end) {
            m_removingSelected = true;
            break;
        }
    }
    QTreeView::rowsAboutToBeRemoved(parent, start, end);
}

void CodeTreeView::markShownNode(const QModelIndex &node)
{
    if (node == m_shownNode)
        return;
    const QModelIndex before = m_shownNode;
    m_shownNode = node;
    if (before.isValid())
        update(before);
    if (node.isValid())
        update(node);
}

void CodeTreeView::configure(const TreeImages::Set &images)
{
    m_model->setImages(images);
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setIconSize(QSize(16, 16));
    setUniformRowHeights(true);
    // Buttons at nodes with children, lines at the root.
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setExpandsOnDoubleClick(true);
    // Lines between nodes: the classic style draws them, with its plus and
    // minus buttons.
    if (QStyle *lines = QStyleFactory::create(QStringLiteral("Windows"))) {
        lines->setParent(this);
        setStyle(lines);
    }
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void CodeTreeView::selectNode(const QModelIndex &node)
{
    if (!node.isValid())
        return;
    selectionModel()->setCurrentIndex(node, QItemSelectionModel::ClearAndSelect);
}

// Single-expand: the branch of the node selected before closes, up to the
// first node that also leads to the new one, and the new node opens.
void CodeTreeView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    if (!current.isValid() || m_model->isChanging())
        return;
    for (QModelIndex node = previous; node.isValid() && !isSelfOrAncestorOf(node, current); node = node.parent())
        collapse(node);
    expand(current);
}

bool CodeTreeView::isOnButton(const QModelIndex &node, const QPoint &position) const
{
    if (!node.isValid() || !m_model->hasChildren(node))
        return false;
    const QRect rect = visualRect(node);
    return position.x() < rect.left() && position.x() >= rect.left() - indentation();
}

void CodeTreeView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // The context menu names its node itself; the node is selected
        // when its menu opens.
        event->accept();
        return;
    }
    const QPoint position = event->position().toPoint();
    emit leftPressed(position);
    const QModelIndex node = indexAt(position);
    if (!node.isValid())
        return;
    // Selecting a node opens it; a click on the button of the node that is
    // selected already opens or closes it.
    const bool wasCurrent = node == currentIndex();
    selectNode(node);
    if (wasCurrent && isOnButton(node, position))
        setExpanded(node, !isExpanded(node));
    event->accept();
}

void CodeTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The first click of the pair has done what a click does.
    const QModelIndex node = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && node.isValid() && !isOnButton(node, event->position().toPoint())
        && expandsOnDoubleClick())
        setExpanded(node, !isExpanded(node));
    event->accept();
}

void CodeTreeView::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void CodeTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    // The context menu comes with the release of the right button, as the
    // table's does.
    if (event->button() == Qt::RightButton)
        requestCodeMenu(indexAt(event->position().toPoint()), event->globalPosition().toPoint());
    event->accept();
}

void CodeTreeView::requestCodeMenu(const QModelIndex &node, const QPoint &globalPosition)
{
    if (m_model->kind(node) == CodeTreeModel::NodeKind::Code)
        emit codeMenuRequested(m_model->codeOf(node), globalPosition);
    else if (node.isValid() && node == m_model->rootIndex())
        emit rootMenuRequested(globalPosition);
}

std::size_t CodeTreeView::selectedCode() const
{
    const QModelIndex node = currentIndex();
    return m_model->kind(node) == CodeTreeModel::NodeKind::Code ? m_model->codeOf(node) : NotFound;
}

void CodeTreeView::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers == Qt::NoModifier && currentIndex().isValid()) {
            emit entered(currentIndex());
            event->accept();
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        // The move keys belong to the move commands; where there is no code
        // to move they do nothing, and do not move the selection either.
        if (modifiers == Qt::AltModifier) {
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QTreeView::keyPressEvent(event);
}

void CodeTreeView::contextMenuEvent(QContextMenuEvent *event)
{
    // The mouse's menu comes with the button's release; the keyboard's is
    // the selected node's.
    if (event->reason() != QContextMenuEvent::Mouse) {
        const QModelIndex node = currentIndex();
        requestCodeMenu(node, viewport()->mapToGlobal(visualRect(node).center()));
    }
    event->accept();
}
