#pragma once

// The working part of CGridCtrl: holds the model, the table view with its
// headers and corner cell, and the open in-place editor, and carries out the
// control's rules: the end-of-edit step and the moments it runs at, editing,
// and the announcement of cells the user changed.

#include "CGridCtrl.h"
#include "GridEvents.h"
#include "GridModel.h"

#include <QColor>
#include <QObject>

#include <QPersistentModelIndex>

#include <memory>
#include <optional>
#include <string>
#include <utility>

class CGridCell;
class CInPlaceEdit;
class GridCornerCell;
class GridHeaderView;
class GridTableView;
class QLineEdit;

class GridController : public QObject, public GridEvents
{
    Q_OBJECT

public:
    explicit GridController(CGridCtrl *owner);
    ~GridController() override;

    GridModel *model() const { return m_model; }
    GridTableView *view() const { return m_view; }

    // --- structure -------------------------------------------------------
    void setRowCount(int rows);
    void setColumnCount(int columns);
    void appendSourcedRows(int count, int height);
    void removeRow(int row);
    void swapRows(int first, int second);
    void moveRow(int from, int to);
    void setFixedRowCount(int rows);
    void setFixedColumnCount(int columns);
    void deleteAllItems();

    // --- cells -------------------------------------------------------------
    // Writes through `change` to the cell and shows the result.
    template<class Change>
    void changeCell(int row, int column, Change change);
    void replaceCell(int row, int column, std::unique_ptr<CGridCell> cell);
    void setColumnWidth(int column, int pixels);
    // The control's width at which every column shows its own width; when
    // the control is wider, the last column shows the difference too. 0: off.
    void setWidthBase(int pixels);
    void setRowHeight(int row, int pixels);

    // --- settings ------------------------------------------------------------
    void setDefaultCellBackground(const QColor &colour);
    QColor defaultCellBackground() const { return m_defaultBackground; }
    void setTextDragAndDrop(bool on);
    void setFixedCellSelection(bool on);
    void setColumnsCollapsible(bool on);

    // --- current cell, editing, the end-of-edit step ---------------------------
    GridCellId currentCell() const;
    void setCurrentCell(int row, int column);
    void editCell(int row, int column);
    QWidget *editor() const;
    void discardEditor();
    void setEndEditHandler(CGridCtrl::EndEditHandler handler) { m_endEditHandler = std::move(handler); }
    bool runEndEditStep();
    // The owner widget was resized: the step runs, then the table is laid out.
    void ownerResized();
    bool isResizing() const { return m_resizing; }

    // --- for tests ---------------------------------------------------------------
    QWidget *cellSurface(int row, int column) const;
    QRect cellRect(int row, int column) const;
    // The cell at `position` of `surface`, or an invalid id.
    GridCellId cellAt(QWidget *surface, const QPoint &position) const;

    // --- GridEvents ----------------------------------------------------------------
    bool cellPressed() override;
    void rightButtonReleased(QWidget *surface, const QPoint &position) override;
    void menuKeyPressed() override;
    bool userStep() override;
    bool isOwnScroll() const override;
    bool isEditing() const override;
    void startEdit(const QModelIndex &index, EditStart how, const QString &typed) override;
    void clearCell(const QModelIndex &index) override;
    bool dropText(const QModelIndex &index, const TextCodec::Encoded &dropped) override;
    void cellsMoved() override;
    int fixedColumnWidth() const override;
    void resizeFixedColumn(int pixels) override;

private:
    // Extra width the column shows beyond its own (see setWidthBase).
    int extraWidth(int column) const;
    int shownColumnWidth(int column) const;
    void showLastColumnWidth();

    // Scrolls and layouts while it lives are the table's own: no step.
    class OwnScroll;

    void openEditor(QLineEdit *lineEdit, const QModelIndex &index, bool arrowsLeave);
    // Ends the open editor as on focus loss: stores a changed text.
    void commitEditor();
    void closeEditor(bool store);
    void leaveEditor(int key, Qt::KeyboardModifiers modifiers);
    void storeByUser(const GridCellId &cell, const std::string &bytes);
    void syncHeaders();
    void syncRowHeights(int firstRow);
    void updateHeaderVisibility(bool force = false);
    void applyPalette(QLineEdit *lineEdit, const CGridCell &cell) const;

    bool eventFilter(QObject *watched, QEvent *event) override;

    CGridCtrl *m_owner;
    GridModel *m_model;
    GridTableView *m_view;
    GridHeaderView *m_horizontalHeader;
    GridHeaderView *m_verticalHeader;
    GridCornerCell *m_corner = nullptr;
    CInPlaceEdit *m_edit = nullptr;
    // An edit whose text the list's encoding cannot hold, kept for the
    // end-of-edit step to report.
    struct RefusedText
    {
        QPersistentModelIndex index;
        QString text;
        QString reason;
    };
    std::optional<RefusedText> m_refused;
    QColor m_defaultBackground{255, 255, 224};
    int m_ownScroll = 0;
    bool m_inStep = false;
    CGridCtrl::EndEditHandler m_endEditHandler;
    bool m_resetting = false;
    bool m_resizing = false;
    int m_widthBase = 0;
};

template<class Change>
void GridController::changeCell(int row, int column, Change change)
{
    if (CGridCell *cell = m_model->writableCell(row, column)) {
        change(*cell);
        m_model->cellChanged(row, column);
    }
}
