#pragma once

// What screen readers see of the table control's table: a table whose
// children are, row by row, the corner cell and the fixed row's cells, then
// each row's fixed cell and its scrolling cells. The order is the one Qt's
// item views use when they report the focused cell, so a focus event names
// the right child. Unlike Qt's own table interface, the corner cell is a
// column header with the text of cell (0, 0) ("No." in the editor's tables),
// and a widget shown inside the table (the cell editor) is a child too, after
// the cells, so a screen reader finds the focused editor in its table.

#include <QAccessibleWidget>
#include <QHash>

class GridCellAccessible;
class QTableView;

class GridTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit GridTableAccessible(QTableView *view);
    ~GridTableAccessible() override;

    // QAccessibleInterface
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessible::Role role() const override { return QAccessible::Table; }
    void *interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableInterface
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int columnCount() const override;
    int rowCount() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedCellCount() const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    // Selection stays with the user's keys and clicks, which run the
    // end-of-edit step first.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

    // Child number of a scrolling cell.
    int childIndexOf(int row, int column) const;

private:
    QTableView *view() const;
    int childColumns() const;
    int cellCount() const;
    QList<QWidget *> widgetsInside() const;
    void forgetChildren();

    mutable QHash<int, QAccessible::Id> m_children;
};
