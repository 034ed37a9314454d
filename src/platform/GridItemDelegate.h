#pragma once

// Draws the table control's cells from their model's roles and makes their
// editors: a frameless line edit in the cell's font and colours, which takes
// digits only in a numeric cell (CGridCellNumeric). The control opens and
// closes the editors itself (GridController): when an edit ends, and what a
// text refused by the list's encoding does, are its rules.

#include <QStyledItemDelegate>

class QLineEdit;

class GridItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The editor of the cell, empty; `defaultBackground` shows where the
    // cell has no background of its own.
    QLineEdit *createCellEditor(QWidget *parent, const QModelIndex &index, const QColor &defaultBackground) const;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    // The cell's text as the user edits it.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
};
