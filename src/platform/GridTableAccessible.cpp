/*
 * Presents a QTableView to screen readers as a table whose children are numbered row by row,
 * headers included, followed by the widgets shown in its viewport. Numbers and places convert into
 * each other by arithmetic on the current row and column counts, so child(), childIndexOf() and
 * indexOfChild() must keep to the same formula. child() makes a cell's interface on first request
 * and registers it with QAccessible; m_children keeps the ids by child number until a mismatch, a
 * model change or destruction drops them.
 */
#include "GridTableAccessible.h"

#include "GridCellAccessible.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

GridTableAccessible::GridTableAccessible(QTableView *view) : QAccessibleWidget(view, QAccessible::Table) {}

GridTableAccessible::~GridTableAccessible()
{
    // QAccessible holds registered interfaces until they are deleted by id, so without this the
    // cells would outlive their table.
    forgetChildren();
}

QTableView *GridTableAccessible::view() const
{
    return static_cast<QTableView *>(widget());
}

int GridTableAccessible::rowCount() const
{
    const QTableView *table = view();
    // Without a view or model both counts are 0, which leaves the corner as the only cell.
    return table && table->model() ? table->model()->rowCount(table->rootIndex()) : 0;
}

int GridTableAccessible::columnCount() const
{
    const QTableView *table = view();
    return table && table->model() ? table->model()->columnCount(table->rootIndex()) : 0;
}

int GridTableAccessible::childColumns() const
{
    return columnCount() + 1;
}

int GridTableAccessible::cellCount() const
{
    // Five rows of three columns give 6 * 4 = 24 cells, so the first widget inside is child 24.
    return (rowCount() + 1) * childColumns();
}

int GridTableAccessible::childCount() const
{
    return cellCount() + int(widgetsInside().size());
}

QList<QWidget *> GridTableAccessible::widgetsInside() const
{
    QList<QWidget *> shown;
    const auto inside = view()->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *widget : inside)
        if (widget->isVisible())
            shown << widget;
    return shown;
}

// The + 1 in each direction makes room for the headers. With three columns, cell (1, 2) is child 2
// * 4 + 2 + 1 = 11.
int GridTableAccessible::childIndexOf(int row, int column) const
{
    return (row + 1) * childColumns() + column + 1;
}

QAccessibleInterface *GridTableAccessible::child(int index) const
{
    if (index < 0)
        return nullptr;
    // Widgets are looked up afresh and stay out of m_children, since their numbers shift whenever
    // one is shown or hidden.
    if (index >= cellCount()) {
        const QList<QWidget *> widgets = widgetsInside();
        const int at = index - cellCount();
        return at < widgets.size() ? QAccessible::queryAccessibleInterface(widgets.at(at)) : nullptr;
    }
    // Reverses childIndexOf(), with -1 standing for a header: with three columns, child 11 is row
    // 11 / 4 - 1 = 1, column 11 % 4 - 1 = 2, and child 0 gives -1 for both.
    const int row = index / childColumns() - 1;
    const int column = index % childColumns() - 1;
    if (const auto known = m_children.constFind(index); known != m_children.constEnd()) {
        // Qt reports changes of rows and columns only while a screen reader
        // listens, so a child made before may stand for another place now.
        auto *cell = static_cast<GridCellAccessible *>(QAccessible::accessibleInterface(known.value()));
        // If a fourth column arrives, child 11 changes from cell (1, 2) to cell (1, 0), so the
        // number alone does not prove a match.
        if (cell && cell->row() == row && cell->column() == column)
            return cell;
        QAccessible::deleteAccessibleInterface(known.value());
        m_children.erase(known);
    }

    QTableView *table = view();
    GridCellAccessible *cell;
    if (row < 0 && column < 0)
        cell = new GridCellAccessible(table, GridCellAccessible::Kind::Corner, 0);
    else if (row < 0)
        cell = new GridCellAccessible(table, GridCellAccessible::Kind::ColumnHeader, column);
    else if (column < 0)
        cell = new GridCellAccessible(table, GridCellAccessible::Kind::RowHeader, row);
    else
        cell = new GridCellAccessible(table, row, column);
    m_children.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

int GridTableAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    if (QObject *object = child->object(); object && object->isWidgetType()) {
        const int at = int(widgetsInside().indexOf(static_cast<QWidget *>(object)));
        return at < 0 ? -1 : cellCount() + at;
    }
    const auto *cell = dynamic_cast<const GridCellAccessible *>(child);
    if (!cell || cell->view() != view())
        return -1;
    // Relies on headers reporting -1 for the direction they lack: the corner comes out as 0 and,
    // with three columns, the header of row 1 as 2 * 4 = 8.
    return (cell->row() + 1) * childColumns() + cell->column() + 1;
}

// Takes screen coordinates and maps them into each part of the view in turn: cells, column header,
// row header, corner. A point beyond the last row or column gives nullptr.
QAccessibleInterface *GridTableAccessible::childAt(int x, int y) const
{
    const QTableView *table = view();
    const QPoint global(x, y);
    const auto inside = [&global](const QWidget *widget) {
        return widget && widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(global));
    };
    if (inside(table->viewport())) {
        const QModelIndex at = table->indexAt(table->viewport()->mapFromGlobal(global));
        return at.isValid() ? cellAt(at.row(), at.column()) : nullptr;
    }
    if (inside(table->horizontalHeader())) {
        const int column = table->horizontalHeader()->logicalIndexAt(table->horizontalHeader()->mapFromGlobal(global));
        return column >= 0 ? child(column + 1) : nullptr;
    }
    if (inside(table->verticalHeader())) {
        const int row = table->verticalHeader()->logicalIndexAt(table->verticalHeader()->mapFromGlobal(global));
        return row >= 0 ? child((row + 1) * childColumns()) : nullptr;
    }
    // The corner has no header section; it is the button that QTableView keeps as its direct
    // child.
    if (inside(table->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly)))
        return child(0);
    return nullptr;
}

void *GridTableAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The pointer travels as void *, so it must first be cast to the table base, which lies at
    // another address than the widget base.
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface *GridTableAccessible::cellAt(int row, int column) const
{
    // Checked here because child() would take a column past the end for a place in the next row:
    // with three columns, (1, 3) becomes 12, the header of row 2.
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return nullptr;
    return child(childIndexOf(row, column));
}

QString GridTableAccessible::columnDescription(int column) const
{
    return view()->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

QString GridTableAccessible::rowDescription(int row) const
{
    return view()->model()->headerData(row, Qt::Vertical, Qt::DisplayRole).toString();
}

int GridTableAccessible::selectedCellCount() const
{
    return view()->selectionModel() ? int(view()->selectionModel()->selectedIndexes().size()) : 0;
}

int GridTableAccessible::selectedColumnCount() const
{
    return int(selectedColumns().size());
}

int GridTableAccessible::selectedRowCount() const
{
    return int(selectedRows().size());
}

QList<QAccessibleInterface *> GridTableAccessible::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    if (!view()->selectionModel())
        return cells;
    QModelIndexList indexes = view()->selectionModel()->selectedIndexes();
    // The selection model lists indexes range by range; sorting puts them in row order, then
    // column order.
    std::sort(indexes.begin(), indexes.end());
    for (const QModelIndex &index : indexes)
        if (QAccessibleInterface *cell = cellAt(index.row(), index.column()))
            cells << cell;
    return cells;
}

QList<int> GridTableAccessible::selectedColumns() const
{
    QList<int> columns;
    if (!view()->selectionModel())
        return columns;
    // Counts a column only when all its rows are selected; the 0 merely picks the row of the
    // returned indexes.
    for (const QModelIndex &index : view()->selectionModel()->selectedColumns(0))
        columns << index.column();
    std::sort(columns.begin(), columns.end());
    return columns;
}

QList<int> GridTableAccessible::selectedRows() const
{
    QList<int> rows;
    if (!view()->selectionModel())
        return rows;
    for (const QModelIndex &index : view()->selectionModel()->selectedRows(0))
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool GridTableAccessible::isColumnSelected(int column) const
{
    return view()->selectionModel() && view()->selectionModel()->isColumnSelected(column);
}

bool GridTableAccessible::isRowSelected(int row) const
{
    return view()->selectionModel() && view()->selectionModel()->isRowSelected(row);
}

void GridTableAccessible::modelChange(QAccessibleTableModelChangeEvent *)
{
    // Children stand for places, not for items, so after rows or columns come
    // and go the ones past the end are dropped; all are made again on demand.
    forgetChildren();
}

void GridTableAccessible::forgetChildren()
{
    for (const QAccessible::Id id : std::as_const(m_children))
        QAccessible::deleteAccessibleInterface(id);
    // The ids are dead now; keeping them would make child() look up deleted interfaces.
    m_children.clear();
}
