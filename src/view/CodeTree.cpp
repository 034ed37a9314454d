/*
 * Fills a QTreeWidget with a root node, code nodes and their attribute nodes, and keeps each
 * node's text as bytes that are decoded when the widget asks for data. New code nodes go straight
 * under the root, or wait in a pending list while a batch is open. Pending nodes belong to this
 * class until a flush hands them to the root, so work that looks nodes up by position flushes
 * first. The widget's current-item signal drives the expanding and collapsing.
 */
#include "CodeTree.h"

#include "TextCodec.h"

#include <QHeaderView>
#include <QStyleFactory>
#include <QTreeWidget>

#include <utility>

namespace {

constexpr int AttributeCount = 8;

// A node of the code tree. Its text and image live in the node itself
// rather than in the item's role table, which keeps large trees small.
class Node : public QTreeWidgetItem
{
public:
    // UserType is the mark by which nodeBytes recognizes a Node before its static_cast, so no
    // other item class in this tree may use that type.
    explicit Node(QIcon icon) : QTreeWidgetItem(UserType), m_icon(std::move(icon))
    {
        setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }

    virtual std::string bytes() const = 0;

    // Column 0 answers these four roles from the node itself, so values the base class stored for
    // them would never show. Other roles and columns go to the base class.
    QVariant data(int column, int role) const override
    {
        if (column == 0) {
            switch (role) {
            case Qt::DisplayRole:
                return TextCodec::toDisplay(bytes());
            case Qt::EditRole:
                return TextCodec::toScreen(bytes());
            case Qt::DecorationRole:
                return m_icon;
            case Qt::UserRole: {
                const std::string text = bytes();
                return QByteArray(text.data(), qsizetype(text.size()));
            }
            default:
                break;
            }
        }
        return QTreeWidgetItem::data(column, role);
    }

private:
    QIcon m_icon;
};

// The root node or a code node: any text, kept as bytes.
class TextNode : public Node
{
public:
    TextNode(std::string bytes, QIcon icon) : Node(std::move(icon)), m_bytes(std::move(bytes)) {}

    std::string bytes() const override { return m_bytes; }

    // The base class's setData is bypassed here, so the view learns of the new text only through
    // emitDataChanged.
    void setBytes(std::string bytes)
    {
        m_bytes = std::move(bytes);
        emitDataChanged();
    }

    // Screen text is encoded back to bytes, while UserRole takes bytes as they are. Both end in
    // setBytes, so m_bytes stays the one copy of the text.
    void setData(int column, int role, const QVariant &value) override
    {
        if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole)) {
            setBytes(TextCodec::fromScreen(value.toString()));
            return;
        }
        if (column == 0 && role == Qt::UserRole) {
            const QByteArray bytes = value.toByteArray();
            setBytes(std::string(bytes.constData(), std::size_t(bytes.size())));
            return;
        }
        QTreeWidgetItem::setData(column, role, value);
    }

private:
    std::string m_bytes;
};

// Attribute node k, "Info k"; its text never changes.
class AttributeNode : public Node
{
public:
    AttributeNode(int k, QIcon icon) : Node(std::move(icon)), m_k(k) {}

    std::string bytes() const override { return "Info " + std::to_string(m_k); }

private:
    int m_k;
};

// A node counts as its own ancestor here. With a null `other` the answer is false.
bool isSelfOrAncestorOf(const QTreeWidgetItem *node, const QTreeWidgetItem *other)
{
    for (; other; other = other->parent()) {
        if (other == node)
            return true;
    }
    return false;
}

}

// The widget is the parent, so this object is deleted with it.
CodeTree::CodeTree(QTreeWidget *tree) : QObject(tree), m_tree(tree) {}

void CodeTree::configure(const TreeImages::Set &images)
{
    // Nodes take their icon when they are created, so the images have to be set before nodes are
    // added; later ones do not reach existing nodes.
    m_images = images;
    m_tree->setColumnCount(1);
    m_tree->setHeaderHidden(true);
    m_tree->header()->setStretchLastSection(true);
    m_tree->setIconSize(QSize(16, 16));
    m_tree->setUniformRowHeights(true);
    // Buttons at nodes with children, lines at the root.
    m_tree->setRootIsDecorated(true);
    m_tree->setItemsExpandable(true);
    m_tree->setExpandsOnDoubleClick(true);
    // Lines between nodes: the classic style draws them, with its plus and
    // minus buttons.
    if (QStyle *lines = QStyleFactory::create(QStringLiteral("Windows"))) {
        // setStyle does not take ownership, so the tree is made the style's parent to have it
        // deleted along with the tree.
        lines->setParent(m_tree);
        m_tree->setStyle(lines);
    }
    m_tree->setDragEnabled(false);
    m_tree->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CodeTree::singleExpand);
}

// Closes upward from the old node and stops at the first node that also leads to the new one.
// Going from "Info 3" of one code to another code closes "Info 3" and its code, but not the root.
// When the current node is null, as after the last node goes, the whole old branch closes and
// nothing opens.
void CodeTree::singleExpand(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    for (QTreeWidgetItem *node = previous; node && !isSelfOrAncestorOf(node, current); node = node->parent())
        node->setExpanded(false);
    if (current)
        current->setExpanded(true);
}

void CodeTree::clear()
{
    // Pending nodes are not in the widget yet, so its clear() would miss them. Deleting a code
    // node deletes its attribute nodes too. An open batch stays open.
    for (QTreeWidgetItem *node : m_pending)
        delete node;
    m_pending.clear();
    m_tree->clear();
}

QTreeWidgetItem *CodeTree::addRootNode(const std::string &name)
{
    auto *node = new TextNode(name, m_images[TreeImages::Root]);
    m_tree->addTopLevelItem(node);
    return node;
}

QTreeWidgetItem *CodeTree::rootNode() const
{
    return m_tree->topLevelItemCount() > 0 ? m_tree->topLevelItem(0) : nullptr;
}

// The attributes are attached before the code node enters the tree, so the view sees one insertion
// rather than nine. The caller owns the node until it is added.
QTreeWidgetItem *CodeTree::newCodeNode(const std::string &code) const
{
    auto *node = new TextNode(code, m_images[TreeImages::Code]);
    QList<QTreeWidgetItem *> attributes;
    attributes.reserve(AttributeCount);
    for (int k = 1; k <= AttributeCount; ++k)
        attributes.append(new AttributeNode(k, m_images[TreeImages::Attribute]));
    node->addChildren(attributes);
    return node;
}

// The returned node has no parent while it waits in a batch; it gets one at the flush.
QTreeWidgetItem *CodeTree::addCodeNode(const std::string &code)
{
    QTreeWidgetItem *node = newCodeNode(code);
    QTreeWidgetItem *root = rootNode();
    if (!root) {
        flushBatch();
        m_tree->addTopLevelItem(node);
    } else if (m_batching) {
        m_pending.push_back(node);
    } else {
        root->addChild(node);
    }
    return node;
}

bool CodeTree::renameCodeNode(std::size_t index, const std::string &oldCode, const std::string &newCode)
{
    // Nodes still pending are not yet children of the root and would be missed by both searches.
    flushBatch();
    QTreeWidgetItem *root = rootNode();
    if (!root)
        return false;
    // With a repeated code, the first node of that code belongs to another
    // record; renaming it would leave the tree out of record order.
    if (index < std::size_t(root->childCount())) {
        QTreeWidgetItem *node = root->child(int(index));
        if (nodeBytes(node) == oldCode) {
            setNodeBytes(node, newCode);
            return true;
        }
    }
    for (int i = 0, n = root->childCount(); i < n; ++i) {
        QTreeWidgetItem *node = root->child(i);
        if (nodeBytes(node) == oldCode) {
            setNodeBytes(node, newCode);
            return true;
        }
    }
    return false;
}

void CodeTree::beginBatch()
{
    m_batching = true;
}

void CodeTree::endBatch()
{
    flushBatch();
    m_batching = false;
}

// The root becomes the nodes' owner here, so the list is emptied to keep clear() from deleting
// them a second time. Nodes wait only when a root was found in addCodeNode, so that root must
// still be there.
void CodeTree::flushBatch()
{
    if (m_pending.empty())
        return;
    QList<QTreeWidgetItem *> nodes(m_pending.begin(), m_pending.end());
    m_pending.clear();
    rootNode()->addChildren(nodes);
}

std::string CodeTree::nodeBytes(const QTreeWidgetItem *node)
{
    if (node->type() == QTreeWidgetItem::UserType)
        return static_cast<const Node *>(node)->bytes();
    const QByteArray bytes = node->data(0, Qt::UserRole).toByteArray();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// An attribute node is no TextNode, so its bytes go to the base class's store, which its data()
// does not read: its label stays.
void CodeTree::setNodeBytes(QTreeWidgetItem *node, const std::string &bytes)
{
    if (auto *text = dynamic_cast<TextNode *>(node))
        text->setBytes(bytes);
    else
        node->setData(0, Qt::UserRole, QByteArray(bytes.data(), qsizetype(bytes.size())));
}
