#pragma once

// The code tree as an item model over the edited code list: the root node
// (the code list's name), under it one code node per code in list order,
// and under each code node its eight attribute nodes "Info 1" to "Info 8".
// Nodes are not objects: each index is worked out from the code list when
// the tree asks for it, so a list of any size costs the tree nothing but the
// rows on screen.
//
// Data of a node: its text decoded for the screen (Qt::DisplayRole, cut for
// painting; Qt::EditRole whole), its image, and its bytes (Qt::UserRole, a
// QByteArray).

#include "CodeListChange.h"
#include "TreeImages.h"

#include <QAbstractItemModel>

#include <cstddef>
#include <string>
#include <vector>

#include "NotFound.h"

class EditedCodeList;

class CodeTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum class NodeKind { None, Root, Code, Attribute };

    CodeTreeModel(const EditedCodeList &codes, QObject *parent = nullptr);

    void setImages(const TreeImages::Set &images);

    // The top-level nodes are the code list's root titles; codes always hang
    // under the first.

    // Whether the tree is between the two halves of a change of the list:
    // what the tree view does then (a current node moved off a removed one)
    // is no choice of the user's.
    bool isChanging() const { return m_changing; }

    // --- nodes --------------------------------------------------------------
    NodeKind kind(const QModelIndex &index) const;
    QModelIndex rootIndex() const;
    QModelIndex codeIndex(std::size_t code) const;
    // The record a code node or an attribute node belongs to.
    std::size_t codeOf(const QModelIndex &index) const;
    std::string bytes(const QModelIndex &index) const;

    // --- QAbstractItemModel ---------------------------------------------------
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // The one column is "Codes" (what screen readers call it; the tree does
    // not show its header).
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // Internal ids: 0 for a top-level node, 1 for a code node, 2 + c for an
    // attribute node of code c.
    static constexpr quintptr TopLevelId = 0;
    static constexpr quintptr CodeId = 1;
    static constexpr quintptr FirstAttributeId = 2;

    // Ends the change that the list announced before it.
    void afterChange(const CodeListChange &change);
    // Persistent attribute indexes hang on their code's position, which
    // Qt does not update when a code above them moves: they follow the
    // change's indexAfter (NotFound: gone). With `codeNodesToo` the code
    // nodes' persistent indexes are moved as well (a change of layout).
    void moveNodeIndexes(const CodeListChange &change, bool codeNodesToo);

    const EditedCodeList &m_codes;
    TreeImages::Set m_images;
    bool m_changing = false;
};
