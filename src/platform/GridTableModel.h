#pragma once

// What the table control shows: a Qt table model whose cells hold byte
// strings in the list's encoding. The control adds the header row and the
// number column around it: the model's header data gives the column titles
// (horizontal) and the row numbers (vertical), cornerTitle() the text where
// the two meet. Colours and fonts are data roles; a cell the user may not
// change has no Qt::ItemIsEditable flag.
//
// The control never writes a cell but through setCellBytes(), when the user
// gives it a text: typed into its editor, emptied by Delete, or dropped.

#include <QAbstractTableModel>

#include <string>

class GridTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    virtual QString cornerTitle() const = 0;
    // The exact bytes of a cell.
    virtual std::string cellBytes(const QModelIndex &index) const = 0;
    // The user gave the cell this text; false when it did not change.
    virtual bool setCellBytes(const QModelIndex &index, const std::string &bytes) = 0;
    // Whether the cell's editor takes the digits 0 to 9 only.
    virtual bool isNumeric(const QModelIndex &index) const;

    // Display and edit roles from cellBytes(), in the list's encoding; the
    // text alignment of cells and headers. Other roles: cellData().
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    virtual QVariant cellData(const QModelIndex &index, int role) const;
};
