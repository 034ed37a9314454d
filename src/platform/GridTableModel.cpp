/*
 * Answers the text and alignment roles for the table's cells from the bytes a subclass supplies,
 * and passes other roles to cellData().
 */
#include "GridTableModel.h"

#include "TextCodec.h"

bool GridTableModel::isNumeric(const QModelIndex &) const
{
    return false;
}

QVariant GridTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return TextCodec::toDisplay(cellBytes(index));
    case Qt::EditRole:
        return TextCodec::toScreen(cellBytes(index));
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return cellData(index, role);
    }
}

QVariant GridTableModel::cellData(const QModelIndex &, int) const
{
    // An empty value leaves the view to its own default for the role.
    return {};
}
