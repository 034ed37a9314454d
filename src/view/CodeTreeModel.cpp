/*
 * Presents the code list as a tree without storing nodes: an index's row and internal id are
 * enough to find its text, parent and children in the list. Each change of the list comes in two
 * halves. A signal sent beforehand starts the matching Qt notification, and the list's changed
 * signal ends it in afterChange, so the two must come in pairs. Between them m_changing is set,
 * and persistent indexes that Qt cannot adjust are moved by hand.
 */
#include "CodeTreeModel.h"

#include "CodeRules.h"
#include "EditedCodeList.h"
#include "TextCodec.h"

#include <utility>

CodeTreeModel::CodeTreeModel(const EditedCodeList &codes, QObject *parent)
    : QAbstractItemModel(parent), m_codes(codes)
{
    // Set before each begin call, because views already react to the signals which that call
    // sends.
    const auto changing = [this] { m_changing = true; };
    connect(&codes, &EditedCodeList::aboutToReset, this, [this, changing] {
        changing();
        beginResetModel();
    });
    connect(&codes, &EditedCodeList::changed, this, &CodeTreeModel::afterChange);
    // Adding a root title has its own closing signal, so it neither passes through afterChange nor
    // sets m_changing.
    connect(&codes, &EditedCodeList::rootAboutToBeAdded, this, [this] {
        beginInsertRows(QModelIndex(), 0, 0);
    });
    connect(&codes, &EditedCodeList::rootAdded, this, [this] { endInsertRows(); });
    connect(&codes, &EditedCodeList::codeAboutToBeInserted, this, [this, changing](std::size_t code) {
        changing();
        beginInsertRows(rootIndex(), int(code), int(code));
    });
    connect(&codes, &EditedCodeList::codeAboutToBeRemoved, this, [this, changing](std::size_t code) {
        changing();
        beginRemoveRows(rootIndex(), int(code), int(code));
    });
    connect(&codes, &EditedCodeList::codeAboutToMove, this, [this, changing](std::size_t from, std::size_t to) {
        // Qt names the place before which the row goes, in the old order.
        const int before = int(to > from ? to + 1 : to);
        changing();
        beginMoveRows(rootIndex(), int(from), int(from), rootIndex(), before);
    });
    connect(&codes, &EditedCodeList::codesAboutToBeSorted, this, [this, changing] {
        changing();
        emit layoutAboutToBeChanged();
    });

    // The list may have a name change while it has no root title, and then there is no node to
    // repaint.
    connect(&codes, &EditedCodeList::nameChanged, this, [this] {
        const QModelIndex root = rootIndex();
        if (root.isValid())
            emit dataChanged(root, root, {Qt::DisplayRole, Qt::EditRole, Qt::UserRole});
    });
}

void CodeTreeModel::setImages(const TreeImages::Set &images)
{
    m_images = images;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

// Collects all old and new indexes first and hands them to Qt in one call, so that an index
// already moved is not taken for another one's old place. An attribute keeps its row and only its
// id changes: if code 5 becomes code 4, the id goes from 7 to 6.
void CodeTreeModel::moveNodeIndexes(const CodeListChange &change, bool codeNodesToo)
{
    const QModelIndexList indexes = persistentIndexList();
    QModelIndexList from;
    QModelIndexList to;
    for (const QModelIndex &index : indexes) {
        // Top-level nodes have an id below both others and are left out, as a change of the codes
        // does not move them.
        const bool attribute = index.internalId() >= FirstAttributeId;
        if (!attribute && !(codeNodesToo && index.internalId() == CodeId))
            continue;
        const std::size_t oldCode = attribute ? std::size_t(index.internalId() - FirstAttributeId)
                                              : std::size_t(index.row());
        const std::size_t code = change.indexAfter(oldCode);
        if (code == oldCode)
            continue;
        from << index;
        // Mapping to an invalid index makes Qt invalidate the persistent index, so nobody keeps
        // pointing at a code that is gone.
        if (code == NotFound)
            to << QModelIndex();
        else if (attribute)
            to << createIndex(index.row(), 0, FirstAttributeId + code);
        else
            to << createIndex(int(code), 0, CodeId);
    }
    if (!from.isEmpty())
        changePersistentIndexList(from, to);
}

void CodeTreeModel::afterChange(const CodeListChange &change)
{
    using Kind = CodeListChange::Kind;
    switch (change.kind) {
    case Kind::None:
        return;
    case Kind::Replace:
        // A reset invalidates all persistent indexes, so there are none left to move.
        endResetModel();
        break;
    case Kind::Insert:
        // Qt shifts the persistent indexes of the code nodes itself in the end call, here and for
        // Remove and Move. Only the attribute ids are left to correct.
        endInsertRows();
        moveNodeIndexes(change, false);
        break;
    case Kind::Remove:
        endRemoveRows();
        moveNodeIndexes(change, false);
        break;
    case Kind::Move:
        endMoveRows();
        moveNodeIndexes(change, false);
        break;
    case Kind::Sort:
        // For a layout change Qt shifts nothing itself, so code nodes are moved too, and this must
        // be done before layoutChanged tells the views to use their indexes again.
        moveNodeIndexes(change, true);
        emit layoutChanged();
        break;
    // Texts changed in place: no rows were announced, so there is nothing to end.
    case Kind::Update:
        break;
    }
    // Cleared only after the end calls, since views may still move their current node during
    // those.
    m_changing = false;
    // Nodes whose code changed show it.
    for (std::size_t code : change.changed) {
        const QModelIndex node = codeIndex(code);
        emit dataChanged(node, node, {Qt::DisplayRole, Qt::EditRole, Qt::UserRole});
    }
}

// An invalid index, or one of another model, is None. The methods below treat a parent of that
// kind as the invisible root above the top level.
CodeTreeModel::NodeKind CodeTreeModel::kind(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return NodeKind::None;
    switch (index.internalId()) {
    case TopLevelId:
        return NodeKind::Root;
    case CodeId:
        return NodeKind::Code;
    default:
        return NodeKind::Attribute;
    }
}

QModelIndex CodeTreeModel::rootIndex() const
{
    return m_codes.rootTitles().empty() ? QModelIndex() : createIndex(0, 0, TopLevelId);
}

QModelIndex CodeTreeModel::codeIndex(std::size_t code) const
{
    // Without a root title a code has no parent to hang under, so it has no node either, even if
    // the list holds codes.
    return code < m_codes.count() && !m_codes.rootTitles().empty() ? createIndex(int(code), 0, CodeId) : QModelIndex();
}

std::size_t CodeTreeModel::codeOf(const QModelIndex &index) const
{
    switch (kind(index)) {
    case NodeKind::Code:
        return std::size_t(index.row());
    case NodeKind::Attribute:
        // The row of an attribute only says which of the labels it is; the code is in the id, so
        // id 7 belongs to code 5.
        return std::size_t(index.internalId() - FirstAttributeId);
    default:
        return NotFound;
    }
}

// Rows are used as positions in the list without a further check, so the index must match the
// list's present state.
std::string CodeTreeModel::bytes(const QModelIndex &index) const
{
    switch (kind(index)) {
    case NodeKind::Root:
        return m_codes.rootTitles()[std::size_t(index.row())];
    case NodeKind::Code:
        return m_codes.recordAt(std::size_t(index.row())).Code;
    case NodeKind::Attribute:
        return CodeRules::attributeLabel(index.row() + 1);
    case NodeKind::None:
        break;
    }
    return {};
}

QModelIndex CodeTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    // rowCount gives 0 for an attribute node, so this test also turns away children asked of one.
    if (row < 0 || column != 0 || row >= rowCount(parent))
        return QModelIndex();
    switch (kind(parent)) {
    case NodeKind::None:
        return createIndex(row, 0, TopLevelId);
    case NodeKind::Root:
        return createIndex(row, 0, CodeId);
    case NodeKind::Code:
        // The code's row goes into the id because Qt hands parent() only the child index, and the
        // code must be found from that.
        return createIndex(row, 0, FirstAttributeId + quintptr(parent.row()));
    case NodeKind::Attribute:
        break;
    }
    return QModelIndex();
}

// Undoes what index() put into the id: an attribute with id 7 has the code node at row 5 as its
// parent. Top-level nodes have none.
QModelIndex CodeTreeModel::parent(const QModelIndex &index) const
{
    switch (kind(index)) {
    case NodeKind::Code:
        return rootIndex();
    case NodeKind::Attribute:
        return createIndex(int(index.internalId() - FirstAttributeId), 0, CodeId);
    default:
        return QModelIndex();
    }
}

int CodeTreeModel::rowCount(const QModelIndex &parent) const
{
    switch (kind(parent)) {
    case NodeKind::None:
        return int(m_codes.rootTitles().size());
    case NodeKind::Root:
        // Further root titles are shown but stay empty.
        return parent.row() == 0 ? int(m_codes.count()) : 0;
    case NodeKind::Code:
        return CodeRules::AttributeCount;
    case NodeKind::Attribute:
        break;
    }
    return 0;
}

int CodeTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool CodeTreeModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant CodeTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QStringLiteral("Codes");
    return QAbstractItemModel::headerData(section, orientation, role);
}

QVariant CodeTreeModel::data(const QModelIndex &index, int role) const
{
    // The invisible root has no data, so bytes() is asked only for real nodes.
    const NodeKind node = kind(index);
    if (node == NodeKind::None)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return TextCodec::toDisplay(bytes(index));
    case Qt::EditRole:
        return TextCodec::toScreen(bytes(index));
    case Qt::UserRole: {
        const std::string text = bytes(index);
        return QByteArray(text.data(), qsizetype(text.size()));
    }
    case Qt::DecorationRole:
        return m_images[node == NodeKind::Root ? TreeImages::Root
                        : node == NodeKind::Code ? TreeImages::Code
                                                 : TreeImages::Attribute];
    default:
        return {};
    }
}

Qt::ItemFlags CodeTreeModel::flags(const QModelIndex &index) const
{
    if (kind(index) == NodeKind::None)
        return Qt::NoItemFlags;
    // Without the editable and drag flags, views offer neither editing nor dragging of nodes.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}
