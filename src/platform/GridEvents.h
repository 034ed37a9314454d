#pragma once

// What the parts of the table control (the table view, its headers and the
// corner cell) ask of the control as a whole when the user acts on them.

#include "TextCodec.h"

#include <QModelIndex>
#include <QPoint>
#include <QString>

#include <string>

class GridTableModel;

class GridEvents
{
public:
    enum class EditStart {
        Click,  // as a mouse click on the current cell: caret after the text, arrows stay inside
        Typed   // by typing on the current cell: the typed text replaces the cell's, arrows leave
    };

    virtual ~GridEvents() = default;

    // The model the table shows, or nullptr.
    virtual GridTableModel *model() const = 0;

    // A left-button press on a cell, header cells included: the table takes
    // the focus (which ends an open editor) and the end-of-edit step runs.
    // False: the step was turned down and the press is to be dropped.
    virtual bool cellPressed() = 0;
    // A right-button release over the table at `position` of `surface` (the
    // table's viewport, a header's viewport or the corner): the end-of-edit
    // step runs, then the owner may show a context menu for the cell there.
    virtual void rightButtonReleased(QWidget *surface, const QPoint &position) = 0;
    // The Menu key or Shift+F10 on the table: as a right click on the number
    // cell of the current row.
    virtual void menuKeyPressed() = 0;
    // The user is about to scroll the table or move its current cell: the
    // end-of-edit step runs, unless it is running already or the table is
    // scrolling on its own account. Returns the answer (true when accepted or
    // when the step did not run).
    virtual bool userStep() = 0;
    // Whether the table scrolls on its own account just now (the owner's calls,
    // changes of the model, laying the table out, the end-of-edit step in
    // progress): no step for such scrolls.
    virtual bool isOwnScroll() const = 0;
    // Scrolls between these two calls are the table's own (they nest).
    virtual void beginOwnScroll() = 0;
    virtual void endOwnScroll() = 0;

    virtual bool isEditing() const = 0;
    virtual void startEdit(const QModelIndex &index, EditStart how, const QString &typed) = 0;
    // The Delete key on the current cell.
    virtual void clearCell(const QModelIndex &index) = 0;
    // Text dragged from a cell (or elsewhere) is dropped on the cell. False
    // when the drop is refused, a text the list's encoding cannot hold too.
    virtual bool dropText(const QModelIndex &index, const TextCodec::Encoded &dropped) = 0;
    // The cells moved on the screen (scroll, resize, new layout).
    virtual void cellsMoved() = 0;
    // The width of the fixed column, and a new one dragged at the corner
    // cell's border.
    virtual int fixedColumnWidth() const = 0;
    virtual void resizeFixedColumn(int pixels) = 0;
};
