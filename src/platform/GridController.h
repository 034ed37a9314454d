#pragma once

// The working part of CGridCtrl: holds the table view with its headers,
// corner cell and delegate, and the open in-place editor, and carries out
// the control's rules: the end-of-edit step and the moments it runs at,
// editing, and the announcement of cells the user changed.

#include "CGridCtrl.h"
#include "GridEvents.h"

#include <QColor>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>

#include <optional>
#include <string>
#include <vector>

class CInPlaceEdit;
class GridCornerCell;
class GridHeaderView;
class GridItemDelegate;
class GridTableModel;
class GridTableView;
class QLineEdit;

class GridController : public QObject, public GridEvents
{
    Q_OBJECT

public:
    explicit GridController(CGridCtrl *owner);
    ~GridController() override;

    GridTableModel *model() const override { return m_model; }
    GridTableView *view() const { return m_view; }

    void setModel(GridTableModel *model);
    int rowCount() const;
    int columnCount() const;
    std::string cellText(int row, int column) const;
    bool isEditable(int row, int column) const;

    // --- sizes -------------------------------------------------------------
    void setColumnWidth(int column, int pixels);
    int columnWidth(int column) const;
    void setRowHeights(int pixels);
    int rowHeight(int row) const;
    // The control's width at which every column shows its own width; when
    // the control is wider, the last column shows the difference too. 0: off.
    void setWidthBase(int pixels);

    // --- settings ------------------------------------------------------------
    void setDefaultCellBackground(const QColor &colour);
    QColor defaultCellBackground() const { return m_defaultBackground; }
    void setTextDragAndDrop(bool on);
    void setFixedCellSelection(bool on);
    void setColumnsCollapsible(bool on);

    // --- current cell, editing, the end-of-edit step ---------------------------
    GridCellId currentCell() const;
    void setCurrentCell(int row, int column);
    void showCurrentCell();
    void editCell(int row, int column);
    QWidget *editor() const;
    void discardEditor();
    void setEndEditHandler(CGridCtrl::EndEditHandler handler) { m_endEditHandler = std::move(handler); }
    bool runEndEditStep();
    // The owner widget was resized: the step runs, then the table is laid out.
    void ownerResized();
    bool isResizing() const { return m_resizing; }

    // --- between the owner's cells and the model's indexes ----------------------
    QModelIndex indexFor(int row, int column) const;
    GridCellId cellFor(const QModelIndex &index) const;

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
    void beginOwnScroll() override { ++m_ownScroll; }
    void endOwnScroll() override { --m_ownScroll; }
    bool isEditing() const override;
    void startEdit(const QModelIndex &index, EditStart how, const QString &typed) override;
    void clearCell(const QModelIndex &index) override;
    bool dropText(const QModelIndex &index, const TextCodec::Encoded &dropped) override;
    void cellsMoved() override;
    int fixedColumnWidth() const override;
    void resizeFixedColumn(int pixels) override;

private:
    // Scrolls and layouts while it lives are the table's own: no step.
    class OwnScroll;

    void followModelChanges(GridTableModel *model);
    bool contains(int row, int column) const;
    // Extra width the column shows beyond its own (see setWidthBase).
    int extraWidth(int column) const;
    // Every column at its own width, the last one with its extra width.
    void showColumnWidths();
    void updateHeaders();

    QLineEdit *createEditor(const QModelIndex &index, QWidget *parent) const;
    void openEditor(QLineEdit *lineEdit, const QModelIndex &index, bool arrowsLeave);
    // Ends the open editor as on focus loss: stores a changed text.
    void commitEditor();
    void closeEditor(bool store);
    void leaveEditor(int key, Qt::KeyboardModifiers modifiers);
    void storeByUser(const QModelIndex &index, const std::string &bytes);

    bool eventFilter(QObject *watched, QEvent *event) override;

    CGridCtrl *m_owner;
    QPointer<GridTableModel> m_model;
    GridTableView *m_view;
    GridHeaderView *m_horizontalHeader;
    GridHeaderView *m_verticalHeader;
    GridItemDelegate *m_delegate;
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
    CGridCtrl::EndEditHandler m_endEditHandler;
    // Own widths of the columns (index 1 on; 0 is unused) and of the number
    // column.
    std::vector<int> m_columnWidths;
    int m_numberColumnWidth = 0;
    int m_headerHeight = 0;
    int m_widthBase = 0;
    // Re-entrancy: the table's own scrolls (a counter), changes of the
    // model in progress, the step running, the step running for a resize.
    int m_ownScroll = 0;
    int m_modelChanges = 0;
    bool m_inStep = false;
    bool m_resizing = false;
};
