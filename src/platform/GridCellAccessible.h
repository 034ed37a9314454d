#pragma once

// What screen readers see of one cell of the table control: a scrolling cell,
// a cell of the fixed row or fixed column (the column and row headers), or the
// corner cell where the two meet. Cells have no widget of their own; the
// table's interface (GridTableAccessible) makes and owns them.

#include <QAccessibleInterface>
#include <QModelIndex>
#include <QPointer>

class QTableView;

class GridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    enum class Kind { Cell, ColumnHeader, RowHeader, Corner };

    // A scrolling cell, by its place: a cell stands for whatever is at that
    // place, as the table's child of that number does.
    GridCellAccessible(QTableView *view, int row, int column);
    // A header cell (its section) or the corner (section unused).
    GridCellAccessible(QTableView *view, Kind kind, int section);

    const QTableView *view() const { return m_view; }
    Kind kind() const { return m_kind; }
    // Row and column of the item model: -1 for the fixed row (column headers
    // and corner) and the fixed column (row headers and corner).
    int row() const { return m_row; }
    int column() const { return m_column; }
    QModelIndex index() const;

    // QAccessibleInterface
    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableCellInterface
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    bool isSelected() const override;
    QAccessibleInterface *table() const override;

private:
    QWidget *surface() const;

    QPointer<QTableView> m_view;
    Kind m_kind;
    int m_row;
    int m_column;
};
