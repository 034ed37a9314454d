/*
 * Answers a screen reader's questions about one place in the table: a data cell, a column header,
 * a row header or the corner. The object stores just the view, a kind and a position, and looks
 * the rest up when asked, so its answers follow the model as it changes. isValid comes first in
 * most answers, because the view may be gone or the model smaller than before. The rectangle and
 * the visible state both build on the widget that paints that kind of cell.
 */
#include "GridCellAccessible.h"

#include "GridTableModel.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QTableView>
#include <QWindow>

namespace {

// QTableView has no accessor for its corner button, so it is searched for. Looking at direct
// children alone keeps out buttons deeper inside the view.
QAbstractButton *cornerButton(const QTableView *view)
{
    return view->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
}

QRect globalRect(const QWidget *widget, const QRect &rect)
{
    return rect.translated(widget->mapToGlobal(QPoint(0, 0)));
}

}

GridCellAccessible::GridCellAccessible(QTableView *view, int row, int column)
    : m_view(view), m_kind(Kind::Cell), m_row(row), m_column(column)
{
}

// Only the coordinate the kind uses is kept: row header 4 has row 4 and column -1, and the corner
// has -1 for both.
GridCellAccessible::GridCellAccessible(QTableView *view, Kind kind, int section)
    : m_view(view), m_kind(kind), m_row(kind == Kind::RowHeader ? section : -1),
      m_column(kind == Kind::ColumnHeader ? section : -1)
{
}

QModelIndex GridCellAccessible::index() const
{
    if (m_kind != Kind::Cell || !m_view || !m_view->model())
        return QModelIndex();
    // Built anew on each call and not stored, since a kept index would go stale when rows are
    // inserted or removed.
    return m_view->model()->index(m_row, m_column, m_view->rootIndex());
}

bool GridCellAccessible::isValid() const
{
    if (!m_view || !m_view->model())
        return false;
    const QAbstractItemModel *model = m_view->model();
    switch (m_kind) {
    case Kind::Cell:
        return index().isValid();
    // A header lasts as long as its section exists: column section 3 needs a model of at least 4
    // columns.
    case Kind::ColumnHeader:
        return m_column < model->columnCount(m_view->rootIndex());
    case Kind::RowHeader:
        return m_row < model->rowCount(m_view->rootIndex());
    case Kind::Corner:
        return true;
    }
    return false;
}

QWindow *GridCellAccessible::window() const
{
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface *GridCellAccessible::parent() const
{
    return table();
}

QAccessibleInterface *GridCellAccessible::table() const
{
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

QString GridCellAccessible::text(QAccessible::Text t) const
{
    // Only the name carries text; a request for a description, value or help gets an empty string.
    if (t != QAccessible::Name || !isValid())
        return QString();
    const QAbstractItemModel *model = m_view->model();
    switch (m_kind) {
    case Kind::Cell:
        return index().data(Qt::DisplayRole).toString();
    case Kind::ColumnHeader:
        return model->headerData(m_column, Qt::Horizontal, Qt::DisplayRole).toString();
    case Kind::RowHeader:
        return model->headerData(m_row, Qt::Vertical, Qt::DisplayRole).toString();
    case Kind::Corner:
        // The corner title is not part of the item model interface, so a model of another class
        // leaves the corner unnamed.
        if (const auto *grid = qobject_cast<const GridTableModel *>(model))
            return grid->cornerTitle();
        return QString();
    }
    return QString();
}

QWidget *GridCellAccessible::surface() const
{
    // Uses m_view unchecked, so callers must have passed isValid first. The result can still be
    // null when the view has no corner button.
    switch (m_kind) {
    case Kind::Cell:
        return m_view->viewport();
    case Kind::ColumnHeader:
        return m_view->horizontalHeader();
    case Kind::RowHeader:
        return m_view->verticalHeader();
    case Kind::Corner:
        return cornerButton(m_view);
    }
    return nullptr;
}

QRect GridCellAccessible::rect() const
{
    if (!isValid())
        return QRect();
    QWidget *on = surface();
    if (!on)
        return QRect();
    switch (m_kind) {
    case Kind::Cell:
        return globalRect(on, m_view->visualRect(index()));
    case Kind::ColumnHeader: {
        // Section positions count from the header's viewport and include its scroll offset, so the
        // rectangle is mapped from that viewport.
        const QHeaderView *header = m_view->horizontalHeader();
        return globalRect(header->viewport(), QRect(header->sectionViewportPosition(m_column), 0,
                                                    header->sectionSize(m_column), header->height()));
    }
    case Kind::RowHeader: {
        const QHeaderView *header = m_view->verticalHeader();
        return globalRect(header->viewport(), QRect(0, header->sectionViewportPosition(m_row),
                                                    header->width(), header->sectionSize(m_row)));
    }
    case Kind::Corner:
        return globalRect(on, on->rect());
    }
    return QRect();
}

QAccessible::Role GridCellAccessible::role() const
{
    switch (m_kind) {
    case Kind::Cell:
        return QAccessible::Cell;
    case Kind::RowHeader:
        return QAccessible::RowHeader;
    case Kind::ColumnHeader:
    case Kind::Corner:
        return QAccessible::ColumnHeader;
    }
    return QAccessible::NoRole;
}

QAccessible::State GridCellAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    QWidget *on = surface();
    // A cell scrolled out of view keeps a rectangle, but one that does not touch its surface; that
    // is how it is told from a visible cell.
    if (!on || !on->isVisible() || !globalRect(on, on->rect()).intersects(rect()))
        state.invisible = true;
    // Headers and the corner report visibility alone; selection, focus and editing belong to data
    // cells.
    if (m_kind != Kind::Cell)
        return state;

    const QModelIndex cell = index();
    const Qt::ItemFlags flags = cell.flags();
    if (flags & Qt::ItemIsSelectable) {
        state.selectable = true;
        state.focusable = true;
        if (m_view->selectionMode() == QAbstractItemView::ExtendedSelection)
            state.extSelectable = true;
    }
    if (flags & Qt::ItemIsEditable)
        state.editable = true;
    state.selected = isSelected();
    // While the cell editor is open it has the focus, and it is the one
    // focused object.
    state.focused = m_view->hasFocus() && m_view->currentIndex() == cell;
    return state;
}

void *GridCellAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Header cells get null here although the class inherits the interface, so their role is all
    // that marks them as table parts.
    if (type == QAccessible::TableCellInterface && m_kind == Kind::Cell)
        return static_cast<QAccessibleTableCellInterface *>(this);
    return nullptr;
}

QList<QAccessibleInterface *> GridCellAccessible::columnHeaderCells() const
{
    QAccessibleInterface *owner = table();
    if (!owner || !isValid())
        return {};
    // Row 0 of the children: the corner, then one header per column.
    return {owner->child(m_column + 1)};
}

QList<QAccessibleInterface *> GridCellAccessible::rowHeaderCells() const
{
    QAccessibleInterface *owner = table();
    if (!owner || !isValid())
        return {};
    // Children are numbered row by row, header row first, with one extra column for the row
    // headers. With 5 model columns a row has 6 children, so the header of model row 2 is child (2
    // + 1) * 6 = 18.
    const int childColumns = m_view->model()->columnCount(m_view->rootIndex()) + 1;
    return {owner->child((m_row + 1) * childColumns)};
}

bool GridCellAccessible::isSelected() const
{
    // A view can be without a selection model, and then nothing is selected.
    return isValid() && m_view->selectionModel() && m_view->selectionModel()->isSelected(index());
}
