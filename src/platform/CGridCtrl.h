#pragma once

// The table control of the editor: an editable table whose first row and
// first column can be fixed (header row, row-number column), with per-cell
// text, colours, font, read-only state and cell type, in-place editing, and
// the end-of-edit step through which its owner validates the current cell
// before the table acts on a click, a scroll or a resize.
//
// Rows and columns are counted the way the owner sees them: with one fixed
// row, row 0 is the header row and data rows start at 1; likewise column 0 is
// the fixed column. Texts are byte strings in the system's 8-bit encoding; a
// cell whose text the user did not change gives back its exact bytes.
//
// PUBLIC CONTRACT: the view is written against the public part of this
// header. Private members may be added freely.

#include "GridTypes.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class CGridCell;
class GridRowSource;
class QScrollBar;

class CGridCtrl : public QWidget
{
    Q_OBJECT

public:
    // Cell state bits.
    static constexpr unsigned StateReadOnly = GridCellState::ReadOnly;

    // The owner's answer to the end-of-edit step on a cell: true accepts,
    // false turns the step down.
    using EndEditHandler = std::function<bool(GridCellId cell)>;

    explicit CGridCtrl(QWidget *parent = nullptr);
    ~CGridCtrl() override;

    // --- structure -------------------------------------------------------
    int rowCount() const;
    int columnCount() const;
    // New rows and columns get fresh empty cells; existing cells keep theirs.
    void setRowCount(int rows);
    void setColumnCount(int columns);
    int fixedRowCount() const;
    int fixedColumnCount() const;
    // The first row / column becomes a header that cannot be edited (0 or 1).
    void setFixedRowCount(int rows);
    void setFixedColumnCount(int columns);
    // No rows, no columns, no fixed rows or columns, no current cell.
    // An open editor is closed without storing its text.
    void deleteAllItems();

    // Rows whose cells the table reads from `source` (GridRowSource.h) until
    // one of their cells is written; the source must outlive its rows.
    void setRowSource(const GridRowSource *source);
    void appendSourcedRows(int count, int height);
    bool isRowSourced(int row) const;
    // Removes a row; the rows below move up. An editor open on it is closed
    // without storing its text.
    void removeRow(int row);
    // Two rows change places, with their cells, heights, selection and the
    // current cell.
    void swapRows(int first, int second);
    // The row at `from` goes to `to`, with its cells, height, selection and
    // the current cell; the rows between move by one place. One step,
    // however far the row goes.
    void moveRow(int from, int to);

    // --- cells -----------------------------------------------------------
    // A cell that does not exist reads as "".
    std::string cellText(int row, int column) const;
    void setCellText(int row, int column, const std::string &text);
    // Text, background and text colour in one step.
    void setCell(int row, int column, const std::string &text, const QColor &background,
                 const QColor &foreground);
    void setCellFont(int row, int column, const QFont &font);
    unsigned cellState(int row, int column) const;
    void setCellState(int row, int column, unsigned state);
    // Replaces the cell's type; the cell keeps its text, colours, font and state.
    template<class Cell>
    void setCellType(int row, int column) { replaceCell(row, column, std::make_unique<Cell>()); }

    // Widths and heights in pixels; scroll bars follow.
    void setColumnWidth(int column, int pixels);
    // The control's width at which every column shows its own width; when
    // the control is wider, its last column takes the extra width (shown
    // only: columnWidth keeps the column's own). 0, the default: off.
    void setWidthBase(int pixels);
    // The name screen readers give the table (the control and its table
    // view, which has the focus).
    void setTableName(const QString &name);
    void setRowHeight(int row, int pixels);
    int columnWidth(int column) const;
    int rowHeight(int row) const;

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
    void setCurrentCell(int row, int column);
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
    // The user changed the text of a cell (typed and ended the editor,
    // Delete, a drop); emitted after the text is stored.
    void cellEdited(int row, int column);
    // The end-of-edit step on a cell was answered: emitted after the
    // owner's handler, with its answer.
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
    void replaceCell(int row, int column, std::unique_ptr<CGridCell> cell);

    class Private;
    std::unique_ptr<Private> d;
};
