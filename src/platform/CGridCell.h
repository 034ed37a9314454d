#pragma once

// The editor of a plain cell of the table control: a frameless line edit.
// Subclasses change the editor of their kind of cell; the control's delegate
// (GridItemDelegate) picks the kind from the cell's model.
//
// PUBLIC CONTRACT, see CGridCtrl.h.

class QLineEdit;
class QWidget;

class CGridCell
{
public:
    virtual ~CGridCell() = default;

    virtual QLineEdit *createEditor(QWidget *parent) const;
};
