#pragma once

// The table control of the editor: a table view over a GridTableModel, with a
// header row of column titles and a number column of row numbers around the
// model's cells, in-place editing, dragging and dropping of cell text, and
// the end-of-edit step through which its owner validates the current cell
// before the table acts on a click, a scroll or a resize.
//
// Rows and columns are counted the way the owner sees them: row 0 is the
// header row and data rows start at 1; column 0 is the number column. So the
// model's cell (r, c) is the control's (r + 1, c + 1). Without a model the
// control has no rows and no columns.
//
// PUBLIC CONTRACT: the view is written against the public part of this
// header. Private members may be added freely.

#include "GridTypes.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class GridTableModel;
class QScrollBar;

class CGridCtrl : public QWidget
{
    Q_OBJECT

public:
    // The owner's answer to the end-of-edit step on a cell: true accepts,
    // false turns the step down.
    using EndEditHandler = std::function<bool(GridCellId cell)>;

    explicit CGridCtrl(QWidget *parent = nullptr);
    ~CGridCtrl() override;

    // --- the model -------------------------------------------------------------
    // The table shows `model` (not owned), or nothing. An open editor is
    // closed without storing its text, and no cell is current.
    void setModel(GridTableModel *model);
    GridTableModel *model() const;

    int rowCount() const;
    int columnCount() const;
    // 1 with a model (the header row, the number column), 0 without.
    int fixedRowCount() const;
    int fixedColumnCount() const;

    // A cell that does not exist reads as "". Header cells read as their
    // titles, number cells as their numbers.
    std::string cellText(int row, int column) const;
    bool isCellEditable(int row, int column) const;

    // Widths and heights in pixels; scroll bars follow. Column 0 is the
    // number column, row 0 the header row; every data row has the height
    // set last for rows.
    void setColumnWidth(int column, int pixels);
    void setRowHeights(int pixels);
    int columnWidth(int column) const;
    int rowHeight(int row) const;
    // The control's width at which every column shows its own width; when
    // the control is wider, its last column takes the extra width (shown
    // only: columnWidth keeps the column's own). 0, the default: off.
    void setWidthBase(int pixels);
    // The name screen readers give the table (the control and its table
    // view, which has the focus).
    void setTableName(const QString &name);

    // --- table-wide settings ---------------------------------------------
    // Background of cells that have no colour of their own, and of the area
    // where no cell is.
    void setDefaultCellBackground(const QColor &colour);
    QColor defaultCellBackground() const;
    // Dragging and dropping of cell text.
    void setTextDragAndDrop(bool on);
    // Header click selects the column, row-number click the row, the corner
    // all cells.
    void setFixedCellSelection(bool on);
    // Columns may be dragged down to zero width.
    void setColumnsCollapsible(bool on);

    // --- current cell and editing ----------------------------------------
    GridCellId currentCell() const;  // invalid when there is none
    // Makes a cell current, or none with (-1, -1).
    void setCurrentCell(int row, int column);
    // Scrolls the current cell into view, if there is one; no step runs.
    void showCurrentCell();
    // Opens the cell editor on the cell as a mouse click on the current cell
    // does: the cell becomes current, the editor shows its text with the
    // caret after the last character, nothing selected; arrow keys, Page Up
    // and Page Down stay inside the editor unless Ctrl is held.
    void editCell(int row, int column);
    bool isEditing() const;
    // The open in-place editor, or nullptr.
    QWidget *editor() const;
    // Closes an open editor without storing its text anywhere.
    void discardEditor();

    // The end-of-edit step: with no current cell does nothing and returns
    // true. Otherwise ends an open editor on the current cell as if it had
    // lost the focus (its text is stored; a change is announced with
    // cellEdited), then asks the owner's handler about the current cell and
    // returns its answer (true without a handler). A step asked for while one
    // runs does nothing and returns true.
    void setEndEditHandler(EndEditHandler handler);
    bool runEndEditStep();
    // Whether the step runs because the control is being resized. The
    // window is then in the middle of its layout, which a modal window's
    // event loop must not run inside: the owner shows what it has to say
    // once the resize is over.
    bool isResizing() const;

    // --- for tests and for the owner's layout -----------------------------
    // The widget that shows the cell (viewport, one of the headers or the
    // corner), the cell's rectangle and its centre in that widget's
    // coordinates.
    QWidget *cellSurface(int row, int column) const;
    QRect cellRect(int row, int column) const;
    QPoint cellCentre(int row, int column) const;
    bool isCellVisible(int row, int column) const;
    QScrollBar *verticalScrollBar() const;
    QScrollBar *horizontalScrollBar() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The table shows a model it did not show just before (setModel).
    void modelShown();
    // The user changed the text of a cell (typed and ended the editor,
    // Delete, a drop); emitted after the model took the text.
    void cellEdited(int row, int column);
    // The end-of-edit step on a cell was answered: emitted after the
    // owner's handler, with its answer and the cell's place after it.
    void endEditAnswered(int row, int column, bool accepted);
    // The text the user gave a cell holds a character the list's encoding
    // cannot hold, and nothing was stored: reported by the end-of-edit step
    // that follows an edit (`text` is what the editor held) or by a drop
    // (`text` is null). `reason` names the character.
    void textRefused(int row, int column, const QString &text, const QString &reason);
    // A right-button release over a cell (header cells included), once the
    // end-of-edit step has accepted; `globalPosition` is where the button was
    // released. The Menu key and Shift+F10 ask for the number cell of the
    // current row, at its centre.
    void contextMenuRequested(int row, int column, const QPoint &globalPosition);

private:
    class Private;
    std::unique_ptr<Private> d;
};
